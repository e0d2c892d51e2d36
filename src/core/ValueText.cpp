/*
 * Turns a report's numbers into text with units. The weather values are tested for presence, so a
 * reading of 0 is still written and only a missing one gives an empty string. WeatherText builds
 * its line from the single-value functions, and Append joins the pieces, so a missing value leaves
 * neither a label nor a doubled blank.
 */
#include "core/ValueText.h"

#include <cmath>
#include <cstdlib>

namespace velk {

namespace {

// A whole number with a fixed count of decimals from a value kept in
// hundredths or tenths ("1013.2" from 10132 with one decimal).
std::string Decimals(int value, int decimals) {
  // decimals must be 1 or 2; another count would still be scaled by 100.
  const int scale = decimals == 1 ? 10 : 100;
  std::string fraction = std::to_string(std::abs(value) % scale);
  // Puts back the zeros to_string leaves out: 1005 hundredths has the fraction 5, padded to "05"
  // for "10.05".
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  // The sign is written apart because -5 / 100 is 0 and would lose it; -5 hundredths gives
  // "-0.05".
  return (value < 0 ? "-" : "") + std::to_string(std::abs(value) / scale) + "." + fraction;
}

void Append(std::string& out, std::string_view piece) {
  if (piece.empty()) return;
  if (!out.empty()) out += ' ';
  out += piece;
}

}  // namespace

int AltitudeMetres(int feet) { return static_cast<int>(std::lround(feet * 0.3048)); }

std::string AltitudeText(int feet) { return std::to_string(feet) + "ft " + std::to_string(AltitudeMetres(feet)) + "m"; }

// The 5.0 keeps the fraction for lround: 71F is 21.67, which gives 22 and not 21.
int Celsius(int fahrenheit) { return static_cast<int>(std::lround((fahrenheit - 32) * 5.0 / 9.0)); }

std::string WindText(const WeatherValues& w) {
  std::string out;
  if (w.windDirection) out = std::to_string(*w.windDirection);
  if (w.windSpeed) Append(out, std::to_string(*w.windSpeed) + "mph");
  return out;
}

std::string GustText(const WeatherValues& w) { return w.gust ? std::to_string(*w.gust) + "mph" : std::string(); }

std::string TemperatureText(const WeatherValues& w) {
  if (!w.temperature) return std::string();
  return std::to_string(*w.temperature) + "F " + std::to_string(Celsius(*w.temperature)) + "C";
}

std::string RainText(int hundredthsOfAnInch) { return Decimals(hundredthsOfAnInch, 2) + "in"; }

std::string HumidityText(const WeatherValues& w) {
  return w.humidity ? std::to_string(*w.humidity) + "%" : std::string();
}

std::string PressureText(const WeatherValues& w) {
  return w.pressure ? Decimals(*w.pressure, 1) + "hPa" : std::string();
}

std::string WeatherText(const WeatherValues& w) {
  std::string out;
  if (const std::string wind = WindText(w); !wind.empty()) Append(out, "wind " + wind);
  if (w.gust) Append(out, "gust " + GustText(w));
  Append(out, TemperatureText(w));
  // Gathered apart so that "rain" is named once for up to three periods.
  std::string rain;
  if (w.rainHour) Append(rain, RainText(*w.rainHour) + "/1h");
  if (w.rain24h) Append(rain, RainText(*w.rain24h) + "/24h");
  if (w.rainMidnight) Append(rain, RainText(*w.rainMidnight) + "/midnight");
  if (!rain.empty()) Append(out, "rain " + rain);
  if (w.humidity) Append(out, "hum " + HumidityText(w));
  Append(out, PressureText(w));
  return out;
}

}  // namespace velk
