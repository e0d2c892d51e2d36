/*
 * Checks the wording of altitudes and weather readings as whole strings, so units, order and
 * spacing are fixed as well as the numbers. Each test walks a table of values and reports the row
 * that differs. The rows are independent of each other.
 */
#include "core/ValueText.h"

#include <gtest/gtest.h>

namespace velk {

// Metres are rounded to the nearest whole one, below zero too: 2 ft is 0.61 m and gives 1, -120 ft
// is -36.58 m and gives -37.
TEST(ValueText, AltitudeInFeetAndMetres) {
  struct Row {
    int feet;
    const char* text;
  };
  const Row rows[] = {
      {0, "0ft 0m"},          {1, "1ft 0m"},           {2, "2ft 1m"},          {1234, "1234ft 376m"},
      {-120, "-120ft -37m"},  {29029, "29029ft 8848m"}, {999999, "999999ft 304800m"},
  };
  for (const Row& r : rows) EXPECT_EQ(AltitudeText(r.feet), r.text) << r.feet;
}

TEST(ValueText, WeatherInUnits) {
  // Starts from an empty reading and sets only what a row names. An unset value adds no text,
  // while a 0 that was set is shown, as in the calm row.
  auto values = [](auto set) {
    WeatherValues w;
    set(w);
    return w;
  };
  struct Row {
    const char* name;
    WeatherValues w;
    const char* text;
  };
  const Row rows[] = {
      {"nothing", WeatherValues{}, ""},
      {"every value", values([](WeatherValues& w) {
         w.windDirection = 220;
         w.windSpeed = 4;
         w.gust = 12;
         w.temperature = 77;
         // Rain counts hundredths of an inch, so 10 prints as 0.10in.
         w.rainHour = 10;
         w.rain24h = 35;
         w.rainMidnight = 120;
         w.humidity = 50;
         w.pressure = 10132;
       }),
       "wind 220 4mph gust 12mph 77F 25C rain 0.10in/1h 0.35in/24h 1.20in/midnight hum 50% 1013.2hPa"},
      {"calm and freezing", values([](WeatherValues& w) {
         w.windDirection = 0;
         w.windSpeed = 0;
         w.temperature = 32;
       }),
       "wind 0 0mph 32F 0C"},
      {"below zero rounds away", values([](WeatherValues& w) { w.temperature = -5; }), "-5F -21C"},
      {"speed without direction", values([](WeatherValues& w) { w.windSpeed = 9; }), "wind 9mph"},
      {"direction without speed", values([](WeatherValues& w) { w.windDirection = 90; }), "wind 90"},
      {"only rain since midnight", values([](WeatherValues& w) { w.rainMidnight = 5; }), "rain 0.05in/midnight"},
      {"a whole inch", values([](WeatherValues& w) { w.rain24h = 100; }), "rain 1.00in/24h"},
      {"pressure in tenths", values([](WeatherValues& w) { w.pressure = 9870; }), "987.0hPa"},
      {"humidity 100", values([](WeatherValues& w) { w.humidity = 100; }), "hum 100%"},
  };
  for (const Row& r : rows) EXPECT_EQ(WeatherText(r.w), r.text) << r.name;
}

}  // namespace velk
