// The weather list: every station whose last report carried weather values
// (with a position, or a weather report without one),
// one line each in the units an operator reads (wind and gust in mph, the
// temperature in Fahrenheit and Celsius, rain in inches, humidity, pressure
// in hPa), paged as the other lists are.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/Basic.h"
#include "core/Prompts.h"
#include "core/ValueText.h"
#include "lists/Lists.h"
#include "stations/Tables.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kText = Colour::White;
constexpr Colour kTitleColour = Colour::LightBlue;
constexpr double kTitleBoxRows = 2.3;
constexpr double kCursorX = 131;

// The columns of a line, heading and values alike.
struct Column {
  const char* heading;
  int width;  // with the blank after it
};
constexpr Column kColumns[] = {
    {"STATION", 10}, {"HEARD", 7}, {"WIND", 11}, {"GUST", 7}, {"TEMP", 10},
    {"1h", 5},       {"24h", 5},   {"midn", 5},  {"HUM", 5},  {"PRESSURE", 10},
};

std::string Rain(const std::optional<int>& hundredths) {
  if (!hundredths) return std::string();
  const std::string inches = RainText(*hundredths);
  return inches.substr(0, inches.size() - 2);  // the heading gives the unit
}

std::string Columns(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size() && i < std::size(kColumns); ++i) {
    line += Pad(Left(cells[i], kColumns[i].width - 1), kColumns[i].width);
  }
  return Left(line, 80);
}

// One line of the list: a station, when its weather was heard, and its
// position entry (for Enter), -1 when it has none.
struct WeatherRow {
  std::string call;
  std::string heard;  // DDHHMM
  WeatherValues weather;
  int entry = -1;
};

// The weather of a station's text when that text is a weather report without
// a position ("_" and an MDHM stamp, then the lettered fields); none otherwise.
std::optional<WeatherValues> PositionlessWeather(std::string_view text) {
  if (text.size() < 9 || text[0] != '_') return std::nullopt;
  for (std::size_t i = 1; i <= 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const WeatherValues w = ReadWeather(text.substr(9));
  if (!w.Any()) return std::nullopt;
  return w;
}

// The stations that sent weather: those whose position entry carries it, in
// table order, then those whose last text is a weather report without a
// position. A station with both is one line, with the later of the two.
std::vector<WeatherRow> WeatherRows(const StationTables& t) {
  std::vector<WeatherRow> rows;
  std::vector<int> rowOfEntry(static_cast<std::size_t>(std::max(t.positSlots, 0)), -1);
  for (int i = 0; i <= t.positCount && i < t.positSlots; ++i) {
    const PositEntry& e = t.Posits[static_cast<std::size_t>(i)];
    if (!e.carried.weather.Any()) continue;
    rowOfEntry[static_cast<std::size_t>(i)] = static_cast<int>(rows.size());
    rows.push_back({e.record.call10, Left(e.record.rxStamp, 6), e.carried.weather, i});
  }
  for (int b = 1; b <= t.beaconCount && b < t.beaconSlots && b < static_cast<int>(t.Beacons.size()); ++b) {
    const BeaconRecord& record = t.Beacons[static_cast<std::size_t>(b)].record;
    const std::optional<WeatherValues> w = PositionlessWeather(record.text);
    if (!w) continue;
    const std::string heard = Left(record.rxStamp, 6);
    const std::optional<int> entry = FindPosit(t, record.call10);
    const int row = entry && *entry < static_cast<int>(rowOfEntry.size()) ? rowOfEntry[static_cast<std::size_t>(*entry)] : -1;
    if (row < 0) {
      rows.push_back({record.call10, heard, *w, entry.value_or(-1)});
    } else if (heard > rows[static_cast<std::size_t>(row)].heard) {
      rows[static_cast<std::size_t>(row)].heard = heard;
      rows[static_cast<std::size_t>(row)].weather = *w;
    }
  }
  return rows;
}

}  // namespace

std::string WeatherListHeading() {
  std::vector<std::string> cells;
  for (const Column& c : kColumns) cells.emplace_back(c.heading);
  return Columns(cells);
}

std::string WeatherListLine(const std::string& call, const std::string& heard, const WeatherValues& w) {
  return Columns({call, heard, WindText(w),
                  GustText(w), TemperatureText(w), Rain(w.rainHour), Rain(w.rain24h), Rain(w.rainMidnight),
                  HumidityText(w), PressureText(w)});
}

void ShowWeatherList(ListsContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  TextScreenPage(s);
  s.screen.Cls();
  s.core.screenMode = ScreenMode::Weather;
  const double rh = s.core.RowHeight();
  s.screen.FillBox(0, 0, 639, static_cast<int>(std::floor(kTitleBoxRows * rh)), kTitleColour);
  s.screen.Print(2, 4, " WEATHER  (the last values each station sent)  ", kText, kTitleColour);
  s.screen.Print(2, 58, " rain in inches ", kText, kTitleColour);
  // While a feed runs beside the radio the last three columns say where each
  // station was last heard, as on the other lists of stations.
  const bool via = s.feed.port != nullptr;
  s.screen.Print(4, 1, via ? Pad(WeatherListHeading(), 77) + "VIA" : WeatherListHeading(), kText);
  std::string dashes;
  for (const Column& c : kColumns) dashes += std::string(static_cast<std::size_t>(c.width - 1), '-') + " ";
  s.screen.Print(5, 1, Left(dashes, 80), kText);
  const std::vector<WeatherRow> lines = WeatherRows(t);
  const int count = static_cast<int>(lines.size());
  int& start = s.lists.weatherPageStart;
  if (start >= count || start < 0) start = 0;
  // A page shows 17 lines and the page keys step 16, as on the positions list.
  if (count > kPageStep + 1) {
    const std::string pages =
        "Pg" + PrintNum(start / kPageStep + 1) + "of" + PrintNum((count - 1 + kPageStep - 1) / kPageStep);
    s.screen.Print(5, std::min(71, 81 - static_cast<int>(pages.size())), pages, kText);
  }
  int row = kFirstListRow;
  for (int k = start; k < count && row <= kLastListRow; ++k, ++row) {
    const WeatherRow& r = lines[static_cast<std::size_t>(k)];
    const std::string line = Pad(WeatherListLine(r.call, r.heard, r.weather), 80);
    s.screen.Print(row, 1, via ? WithHeardOnMark(s.links.heard, line, r.call) : line, kText);
  }
  if (count == 0) s.screen.Print(kFirstListRow, 1, "No station has sent weather yet.", kText);
  s.lists.pageEnd = std::min(start + kPageStep, count);
  const int rows = s.core.textRows;
  s.screen.Print(rows - 1, 1, " Enter: the station on the map, hooked    PgUp PgDn: pages    Space: the map", kText);
  s.lists.listCursorX = kCursorX;
  ResetListCursor(s);
}

int WeatherEntryUnderCursor(ListsContext s) {
  if (s.core.screenMode != ScreenMode::Weather) return -1;
  const int line = CursorEntry(s);
  const std::vector<WeatherRow> rows = WeatherRows(s.tables);
  if (line < 0 || line >= static_cast<int>(rows.size()) || line > s.lists.weatherPageStart + kPageStep) return -1;
  return rows[static_cast<std::size_t>(line)].entry;
}

}  // namespace velk
