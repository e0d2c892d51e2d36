// The values a report carries, in the units an operator reads: altitude in
// feet and metres, weather in mph, degrees Fahrenheit and Celsius, inches of
// rain, percent and hPa. The hooked station's lines, the positions list and
// the weather list write them with these; nothing here reads a table.
#pragma once

#include <string>

#include "core/PositRecord.h"

namespace velk {

// "1234ft 376m": feet as sent, metres rounded.
std::string AltitudeText(int feet);
// Whole metres of an altitude in feet.
int AltitudeMetres(int feet);
// Whole degrees Celsius of a temperature in Fahrenheit.
int Celsius(int fahrenheit);

// One value each, "" when the report does not carry it.
std::string WindText(const WeatherValues& w);         // "220 12mph", "220", "12mph"
std::string GustText(const WeatherValues& w);         // "18mph"
std::string TemperatureText(const WeatherValues& w);  // "77F 25C"
std::string RainText(int hundredthsOfAnInch);         // "0.10in"
std::string HumidityText(const WeatherValues& w);     // "50%"
std::string PressureText(const WeatherValues& w);     // "1013.2hPa"

// Every weather value the report carries on one line, named and in units
// ("wind 220 12mph gust 18mph 77F 25C rain 0.10in/1h ..."), "" for none.
std::string WeatherText(const WeatherValues& w);

}  // namespace velk
