// Backups of the station's picture of the network: the writer and reader of
// the backup file, the FILE menu's Save, Load and Append, the start-up
// reload and the network master's periodic save.
#include "files/Backup.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "files/Backup.h"
#include "files/DosShell.h"
#include "files/History.h"
#include "files/Logs.h"
#include "map/DxOverlay.h"
#include "map/Plot.h"
#include "map/SymbolChart.h"
#include "position/Nmea.h"
#include "position/DfPhg.h"
#include "position/NmeaSetup.h"
#include "satellite/SatTracker.h"
#include "traffic/MessageScreens.h"
#include "traffic/Objects.h"
#include "traffic/OwnPosition.h"
#include "traffic/Messages.h"
#include "traffic/Packets.h"
#include "traffic/Paths.h"
#include "traffic/Transmit.h"
#include "lists/Lists.h"
#include "prompts/Prompts.h"
#include "files/Logs.h"
#include "map/MapDraw.h"
#include "map/MapList.h"
#include "map/Projection.h"
#include "lists/Lists.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr std::string_view kBackupDir = "BAKS";
constexpr std::string_view kQuitBackup = "BACKUP.TRK";
constexpr std::string_view kNoneName = "BAKS\\NONE.TRK";
constexpr std::string_view kNetFileName = "VELK.DAT";
constexpr std::string_view kHoursLabel = "TIME      ";
constexpr std::string_view kSaveNote =
    " Consider using FREQ-xxx.xx or HF-xxxxx.xx for saving stations on this freq.";

// Reload limits: what a backup may bring back into the tables.
constexpr int kReloadAllLines = 48;
constexpr int kReloadOutLines = 8;
constexpr int kReloadInLines = 22;
constexpr int kHourNumbersPerLine = 25;
constexpr int kReloadHourSlots = 22;
constexpr double kHourLineEnd = 990;  // the ", 999" that closes an h line

constexpr Colour kNoticeColour = Colour::Yellow;
constexpr Colour kSavedColour = Colour::Yellow;
constexpr Colour kGettingColour = Colour::LightGreen;
constexpr Colour kTextColour = Colour::White;
constexpr double kAnswerTimeoutSeconds = 30;

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// A record that holds a line end would split into two lines of the file
// and the second would be read as a record of its own.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

void Put(std::string& out, char kind, std::string_view rest) {
  out += kind;
  out += ',';
  out += OneLine(rest);
  out += "\r\n";
}

int Bounded(int value, int low, int high) { return std::clamp(value, low, high); }

std::int16_t HeardValue(double d) {
  return static_cast<std::int16_t>(std::clamp(d, static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                                               static_cast<double>(std::numeric_limits<std::int16_t>::max())));
}

// The reader's progress through one backup file.
struct Reader {
  Reader(FilesContext station, bool merging) : s(station), append(merging) {}
  FilesContext s;
  bool append;
  int ringRead = 0;
  int heardRow = 0;  // the next h line: row 0 holds the hours
  bool centreRead = false;
  BackupReadResult result;
  int lineNo = 0;

  void Damaged() {
    if (result.problemLine == 0) result.problemLine = lineNo;
  }

  void Centre(std::string_view rest) {
    ItemReader items(rest);
    double* targets[] = {&s.map.mapCentreLat, &s.map.mapCentreLon, &s.map.viewRange};
    centreRead = true;
    for (double* target : targets) {
      const double v = items.Num();
      if (!items.ok() || !std::isfinite(v)) return Damaged();
      *target = v;
    }
  }

  // A full table grows while a file is loaded; the end of the read trims it
  // back to the set size, keeping the newest entries. Merging into a table
  // keeps the stations already there: the file's stop when it is full.
  bool Room(int count, int limit) {
    if (count < limit) return true;
    if (append || s.tables.stations >= kMaxStations) return false;
    SizeTables(s.tables, std::min(kMaxStations, s.tables.stations * 2));
    return true;
  }

  void Beacon(std::string_view rest) {
    StationTables& t = s.tables;
    if (!Room(t.beaconCount, t.maxBeacons - 1)) return;
    ++t.beaconCount;
    const int i = t.beaconCount;
    t.Beacons[At(i)].record = ReadBeaconRecord(rest);
    // The file's first l line is the saving station's own beacon.
    if (i == 1 && Left(t.Beacons[1].record.call10, 9) == Left(t.Beacons[0].record.call10, 9)) {
      t.beaconCount = 0;
      t.Beacons[1].record = BeaconRecord{};
      return;
    }
    t.Beacons[At(i)].header = HeaderRecord{};
    t.Beacons[At(i)].heard = {};
  }

  void Posit(std::string_view rest) {
    StationTables& t = s.tables;
    carriedFor = -1;
    if (!Room(t.positCount, t.maxPosits - 1)) return;
    ++t.positCount;
    const int i = t.positCount;
    std::string record = Pad(rest, kPositWidth);
    // Uplinking does not resume after a reload.
    if (record[17] == '+') record[17] = '*';
    t.Posits[At(i)].record = ReadPositRecord(record);
    t.Posits[At(i)].carried = {};
    t.Posits[At(i)].mark = 0;
    t.Posits[At(i)].objNext = MonoTime{};
    t.Posits[At(i)].objPeriod = 8;
    carriedFor = i;
  }

  // The values of the station just read; none when its line was dropped.
  void Carried(std::string_view rest) {
    StationTables& t = s.tables;
    if (carriedFor < 1 || carriedFor > t.positCount) return;
    t.Posits[At(carriedFor)].carried = ReadCarriedValuesText(rest);
    carriedFor = -1;
  }
  int carriedFor = -1;  // the entry a "v," line belongs to, -1 none

  void Log(std::string_view rest) { logLines.push_back(Pad(rest, kBeaconWidth)); }

  // The log brings back as many lines, in proportion, at every table size:
  // the first ones, as ever, unless the file's log is longer than this table
  // holds (it was saved with more stations), which gives up its newest.
  //
  // The file's lines were in the log files already when the backup was
  // written (every backup saves the log with it), so they count as saved:
  // the next log save adds only what is heard after the reload. The saved
  // lines are the first ones of the list, so a merge puts the file's lines
  // after those the tables had saved and before those they had not.
  void PlaceLog() {
    StationTables& t = s.tables;
    const int limit = std::max(1, kReloadAllLines * t.stations / kDefaultStations);
    const int lines = static_cast<int>(logLines.size());
    const int room = std::max(0, limit - t.allCount);
    const int first = lines > t.allLogTop - 1 ? std::max(0, lines - room) : 0;
    const int placed = std::clamp(lines - first, 0, room);
    if (placed == 0) return;
    const int saved = std::clamp(t.logSavedThrough, 0, t.allCount);
    const auto unsavedFrom = t.AllLog.begin() + saved + 1;
    const auto unsavedTo = t.AllLog.begin() + t.allCount + 1;
    std::rotate(unsavedFrom, unsavedTo, unsavedTo + placed);
    for (int n = 0; n < placed; ++n) {
      t.AllLog[At(saved + 1 + n)] = std::move(logLines[static_cast<std::size_t>(first + n)]);
    }
    t.allCount += placed;
    t.logSavedThrough = saved + placed;
    t.logMark = t.AllLog[At(t.logSavedThrough - 1)];
  }
  std::vector<std::string> logLines;

  void Ring(std::string_view rest) {
    if (ringRead >= kMailRingTop) return;
    ++ringRead;
    s.tables.mailRing[At(ringRead)] = Pad(rest, 80);
  }

  void Outgoing(std::string_view rest) {
    TrafficState& m = s.traffic;
    if (m.outCount >= kReloadOutLines) return;
    ++m.outCount;
    m.outMsg[At(m.outCount)] = std::string(rest);
    m.outState[At(m.outCount)] = OutLineState{};
    outcomeFor = m.outCount;
  }

  // The outcome of the outgoing line just read.
  void Outcome(std::string_view rest) {
    TrafficState& m = s.traffic;
    if (outcomeFor == 0 || outcomeFor != m.outCount) return;
    OutLineState& state = m.outState[At(outcomeFor)];
    outcomeFor = 0;
    const std::size_t comma = rest.find(',');
    const std::string_view word = rest.substr(0, comma);
    if (word == "acked") state.outcome = OutcomeState::Acked;
    else if (word == "given up") state.outcome = OutcomeState::GivenUp;
    if (comma == std::string_view::npos) return;
    const double sends = Val(rest.substr(comma + 1));
    if (std::isfinite(sends)) state.sends = static_cast<int>(std::clamp(sends, 0.0, 999.0));
  }
  int outcomeFor = 0;  // the outgoing line an outcome line belongs to, 0 none

  void Incoming(std::string_view rest) {
    TrafficState& m = s.traffic;
    if (m.inCount >= kReloadInLines) return;
    ++m.inCount;
    m.inMsg[At(m.inCount)] = std::string(rest);
  }

  void Heard(std::string_view rest) {
    StationTables& t = s.tables;
    const int row = heardRow++;
    if (row >= t.heardColumns) return;
    // The first item ("TIME" or the station's call) only names the row.
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return Damaged();
    std::string numbers = LTrim(rest.substr(comma + 1));
    // With no hours yet the numbers are just the closing ", 999"; the empty
    // item before it is no hour.
    if (Left(numbers, 1) == ",") numbers.erase(0, 1);
    ItemReader items(numbers);
    std::vector<double> values;
    bool closed = false;
    bool damaged = false;
    while (static_cast<int>(values.size()) < kHourNumbersPerLine && !items.AtEnd()) {
      const double v = items.Num();
      if (!items.ok()) {
        damaged = true;
        break;
      }
      if (v >= kHourLineEnd) {
        closed = true;
        break;
      }
      values.push_back(v);
    }
    if (!closed && !damaged && items.AtEnd()) {
      // The line ends without its closing number: cut short. A printed number
      // ends in a blank, so a last one without it may be a piece of a number.
      damaged = true;
      if (!values.empty() && !numbers.empty() && numbers.back() != ' ') values.pop_back();
    }
    if (damaged) Damaged();
    // The file's first row holds the hour each slot stands for, the others a station's counts.
    auto& cells = row == 0 ? t.slotHours : t.Beacons[At(row)].heard;
    for (std::size_t n = 0; n < values.size(); ++n) cells[n + 1] = HeardValue(values[n]);
    if (row == 0) t.hourSlot = std::min(static_cast<int>(values.size()), kReloadHourSlots);
  }

  void Line(std::string_view line) {
    ++lineNo;
    const std::size_t comma = line.find(',');
    if (comma != 1) return;  // every kind is one letter and a comma
    const std::string_view rest = line.substr(2);
    switch (line[0]) {
      case 'c': return Centre(rest);
      case 'l': return Beacon(rest);
      case 'p': return Posit(rest);
      case 'v': return Carried(rest);
      case 'a': return Log(rest);
      default: break;
    }
    if (append) return;
    switch (line[0]) {
      case 'r': return Ring(rest);
      case 's': return Outgoing(rest);
      case 'o': return Outcome(rest);
      case 't': return Incoming(rest);
      case 'h': return Heard(rest);
      default: return;
    }
  }
};

// Load mode starts from empty tables.
void EmptyTables(FilesContext s) {
  StationTables& t = s.tables;
  ClampCounts(t);
  for (int i = 1; i <= t.beaconCount; ++i) t.Beacons[At(i)].header = HeaderRecord{};
  t.beaconCount = 0;
  t.positCount = 0;
  t.allCount = 0;
  t.logSavedThrough = 0;
  t.hourSlot = 0;
  t.mailIdx = 0;
  // Counts of the stations just dropped must not be read as the new ones'.
  t.slotHours = {};
  for (BeaconEntry& e : t.Beacons) e.heard = {};
  // The indices pointed into the tables that were just emptied.
  t.trackPosit = -1;
  t.alarmPosit = -1;
  t.alarmDue = 0;
  t.pendingFixStation = -1;
  s.core.hookedLine = -1;
  s.traffic.inCount = 0;
  s.traffic.outCount = 0;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Steps 3-6 of the reload on a placed name.
void ReadBackupFile(FilesContext s, const std::string& placed, BackupLoad how) {
  const std::string shownName = s.core.errFileName;
  s.core.errFileName = placed;
  std::optional<std::string> contents;
  const int number = Trapped(s, [&] {
    contents = s.dir.ReadFile(placed);
    if (contents) return 0;
    return s.dir.LastError() != 0 ? s.dir.LastError() : err::FileNotFound;
  });
  if (number != 0 || !contents) {
    s.core.errFileName = shownName;
    return;  // the tables stay as they were
  }
  if (!s.cfg.netPath.empty()) StatusBox(s, " Getting " + placed, kGettingColour);
  if (Upper(placed) != "BAKS\\BACKUP.TRK") {
    s.cfg.fadeOn = 0;
    s.core.fadeOffTime = s.Mono();
  }
  const BackupReadResult read = ReadBackupText(s, *contents, how);
  if (read.problemLine != 0) TrapError(s, err::InputPastEnd);
  s.core.errFileName = shownName;

  if (s.core.twoPages != 0) {
    MapPageScope scope(s.screen, s.core);
    s.screen.Cls();
  }
  s.core.mapPageValid = false;
  if (!s.cfg.netPath.empty()) {
    SelectAndDraw(s);
  } else {
    ShowLatestBeacons(s);
  }
}

}  // namespace

std::string PlaceName(std::string_view directory, std::string_view name) {
  if (Col(name, 2) == ':' || Left(name, 1) == "\\" || Left(name, 2) == "..") return std::string(name);
  return std::string(directory) + "\\" + std::string(name);
}

std::string BackupSaveName(std::string_view answer, std::string_view defaultName) {
  std::string name(defaultName);
  const std::string typed = RTrim(LTrim(answer));
  if (!typed.empty()) name = Upper(typed);
  if (name == "N") name = "NONE";
  if (Instr(3, name, ".") == 0) name += ".TRK";
  return PlaceName(kBackupDir, name);
}

std::string BackupLoadName(std::string_view answer, int hfMode) {
  std::string name = RTrim(LTrim(answer));
  if (name.empty()) return "";
  if (Upper(name) == "B") name = std::string(kQuitBackup);
  if (AllDigits(name)) {
    if (hfMode == 0 && name.size() < 5) name = "FREQ" + name;
    if (hfMode != 0 && name.size() < 7) name = "HF" + name;
  }
  if (Instr(2, name, ".") == 0) name += ".BK";
  return PlaceName(kBackupDir, Upper(name));
}

namespace {

// The weather values in the report's own form, each in its fixed width.
std::string WeatherFieldsText(const WeatherValues& w) {
  std::string out;
  const auto field = [&out](char letter, const std::optional<int>& v, int width) {
    if (!v) return;
    const int limit = width == 2 ? 99 : width == 3 ? 999 : 99999;
    // 100 % is sent as "00".
    int value = letter == 'h' && *v == 100 ? 0 : std::clamp(*v, -limit / 10, limit);
    std::string digits = std::to_string(std::abs(value));
    const std::size_t room = static_cast<std::size_t>(value < 0 ? width - 1 : width);
    digits.insert(0, room > digits.size() ? room - digits.size() : 0, '0');
    out += letter;
    out += (value < 0 ? "-" : "") + digits;
  };
  field('c', w.windDirection, 3);
  field('s', w.windSpeed, 3);
  field('g', w.gust, 3);
  field('t', w.temperature, 3);
  field('r', w.rainHour, 3);
  field('p', w.rain24h, 3);
  field('P', w.rainMidnight, 3);
  field('h', w.humidity, 2);
  field('b', w.pressure, 5);
  return out;
}

// The text of `name=` up to the next blank (or exactly `width` characters).
std::optional<std::string_view> Item(std::string_view text, std::string_view name, std::size_t width = 0) {
  std::size_t at = 0;
  while ((at = text.find(name, at)) != std::string_view::npos) {
    if (at == 0 || text[at - 1] == ' ') break;
    at += name.size();
  }
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view value = text.substr(at + name.size());
  if (width > 0) return value.size() >= width ? std::optional(value.substr(0, width)) : std::nullopt;
  return value.substr(0, value.find(' '));
}

}  // namespace

std::string CarriedValuesText(const CarriedValues& v) {
  std::string out;
  const auto add = [&out](std::string_view item) {
    if (!out.empty()) out += ' ';
    out += item;
  };
  if (v.altitudeFeet) add("alt=" + std::to_string(*v.altitudeFeet));
  if (v.overlay != 0) add(std::string("ovl=") + v.overlay);
  if (v.dao) add(std::string("dao=") + v.dao->datum + v.dao->latDigit + v.dao->lonDigit);
  if (v.weather.Any()) add("wx=" + WeatherFieldsText(v.weather));
  return out;
}

CarriedValues ReadCarriedValuesText(std::string_view text) {
  CarriedValues v;
  if (const auto alt = Item(text, "alt=")) {
    int feet = 0;
    const auto [end, error] = std::from_chars(alt->data(), alt->data() + alt->size(), feet);
    if (error == std::errc() && end == alt->data() + alt->size() && !alt->empty()) v.altitudeFeet = feet;
  }
  if (const auto overlay = Item(text, "ovl=", 1)) {
    const char c = (*overlay)[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) v.overlay = c;
  }
  if (const auto dao = Item(text, "dao=", 3)) v.dao = ReadDao((*dao)[0], (*dao)[1], (*dao)[2]);
  if (const auto wx = Item(text, "wx=")) v.weather = ReadWeather(*wx);
  return v;
}

std::string BackupText(FilesContext s) {
  const StationTables& t = s.tables;
  const TrafficState& m = s.traffic;
  std::string out;
  Put(out, 'c',
      PrintLine().Num(s.map.mapCentreLat).Text(",").Num(s.map.mapCentreLon).Text(",").Num(s.map.viewRange).Line());
  const int beacons = Bounded(t.beaconCount, 0, std::min(t.beaconSlots, t.heardColumns) - 1);
  for (int i = 0; i <= beacons; ++i) Put(out, 'l', RTrim(WriteBeaconRecord(t.Beacons[At(i)].record)));
  for (int i = 1; i <= Bounded(m.outCount, 0, kOutMsgSlots - 1); ++i) {
    Put(out, 's', m.outMsg[At(i)]);
    // The line's outcome follows it; a reader that does not know the kind
    // passes over it.
    const OutLineState& state = m.outState[At(i)];
    if (state.outcome != OutcomeState::Waiting || state.sends > 0) {
      const char* outcome = state.outcome == OutcomeState::Acked ? "acked" : state.outcome == OutcomeState::GivenUp ? "given up" : "waiting";
      Put(out, 'o', std::string(outcome) + "," + std::to_string(state.sends));
    }
  }
  for (int i = 1; i <= Bounded(m.inCount, 0, kInMsgSlots - 1); ++i) Put(out, 't', m.inMsg[At(i)]);
  for (int i = 1; i <= Bounded(t.positCount, 0, t.positSlots - 1); ++i) {
    Put(out, 'p', RTrim(PositText(t.Posits[At(i)].record).View()));
    // What the report carried beyond the record follows it.
    if (t.Posits[At(i)].carried.Any()) Put(out, 'v', CarriedValuesText(t.Posits[At(i)].carried));
  }
  for (int i = 1; i <= Bounded(t.allCount, 0, t.allLogSlots - 1); ++i) Put(out, 'a', RTrim(t.AllLog[At(i)]));
  // The ring oldest first: the line after the newest comes first.
  const int newest = Bounded(t.mailIdx, 0, kMailRingTop);
  for (int k = 1; k <= kMailRingTop; ++k) {
    const int line = (newest + k - 1) % kMailRingTop + 1;
    Put(out, 'r', RTrim(t.mailRing[At(line)]));
  }
  const int slots = Bounded(t.hourSlot, 0, kHourSlots - 1);
  auto heardRow = [&](int row) {
    PrintLine counts;
    const auto& cells = row == 0 ? t.slotHours : t.Beacons[At(row)].heard;
    for (int slot = 1; slot <= slots; ++slot) counts.Whole(cells[At(slot)]);
    return counts.Line() + ", 999";
  };
  Put(out, 'h', std::string(kHoursLabel) + "," + heardRow(0));
  for (int i = 1; i <= beacons; ++i) Put(out, 'h', t.Beacons[At(i)].record.call10 + "," + heardRow(i));
  return out;
}

BackupReadResult ReadBackupText(FilesContext s, std::string_view contents, BackupLoad how) {
  StationTables& t = s.tables;
  ClampCounts(t);
  const bool append = how == BackupLoad::Append && t.positCount > 0 && t.beaconCount > 0;
  // Lines heard since the last log save would leave the list unsaved (a
  // load) or be saved again with the file's lines (a merge): while logging,
  // they go to the log first, as a line about to scroll out does.
  if (s.cfg.logOn != 0 && t.logSavedThrough < t.allCount) SaveLog(s);
  if (!append) EmptyTables(s);
  const int stations = t.stations;
  Reader reader(s, append);
  for (const std::string& line : SplitLines(contents)) reader.Line(line);
  SizeTables(t, stations);
  reader.PlaceLog();
  t.mailIdx = append ? 0 : reader.ringRead;
  if (reader.centreRead) {
    // Keep the view the file gave within what the map can draw.
    LimitRange(s.map);
    RecomputeScale(s.map, s.core);
  }
  reader.result.linesRead = reader.lineNo;
  return reader.result;
}

namespace {

// The name a fuller backup is kept under: the same name with .BAK.
std::string KeptBackupName(const std::string& placedName) {
  const std::size_t slash = placedName.rfind('\\');
  const std::size_t dot = placedName.rfind('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return placedName.substr(0, hasDot ? dot : placedName.size()) + ".BAK";
}

// The stations a backup file there holds; -1 when there is none to lose.
int StationsInFile(FilesContext s, const std::string& placedName) {
  if (!s.dir.Exists(placedName)) return -1;
  const std::optional<std::string> old = s.dir.ReadFile(placedName);
  return old ? BackupStationCount(*old) : -1;
}

// The shown form of a placed name, without a leading backslash.
std::string Shown(std::string name) {
  if (!name.empty() && name[0] == '\\') name.erase(0, 1);
  return name;
}

// The backup of this run's own stamp name, for a run whose stations must
// not replace a fuller file.
std::string StampedBackupName(FilesContext s) { return PlaceName(kBackupDir, "BK" + s.tables.stampNow + ".TRK"); }

bool WriteBackupText(FilesContext s, const std::string& placedName, const std::string& text) {
  const int rows = s.core.textRows;
  PromptLine(s, " SAVING " + placedName, kSavedColour);
  const std::string shownName = s.core.errFileName;
  s.core.errFileName = placedName;
  const int number = Trapped(s, [&] {
    if (s.dir.WriteFile(placedName, text)) return 0;
    return s.dir.LastError() != 0 ? s.dir.LastError() : err::DeviceIo;
  });
  s.core.errFileName = shownName;
  if (number != 0) {
    // The history and the log follow a backup that was written; the quit
    // asks before it ends a run whose backup failed.
    ReportFailedSave(s, placedName);
    return false;
  }
  s.speaker.Bell();
  s.screen.Box(0, static_cast<int>(s.core.RowHeight() * (rows - 2)), 639,
               static_cast<int>(s.core.RowHeight() * (rows - 1)) - 1, kSavedColour);
  s.traffic.forceFileSave = -1;
  const bool historySaved = SaveHistory(s);
  s.traffic.forceFileSave = -1;
  const bool logSaved = SaveLog(s);
  return historySaved && logSaved;
}

}  // namespace

int BackupStationCount(std::string_view text) {
  int beacons = 0, posits = 0;
  for (const std::string& line : SplitLines(text)) {
    if (line.rfind("l,", 0) == 0) ++beacons;
    if (line.rfind("p,", 0) == 0) ++posits;
  }
  // The first beacon line is the saving station's own.
  return std::max(beacons - 1, posits);
}

bool WriteBackup(FilesContext s, const std::string& placedName) {
  const std::string text = BackupText(s);
  // Nobody is asked here (an interrupted run): a backup of BAKS that holds
  // more stations than this run's tables stays as it is, and this run's
  // stations go under a name of their own.
  const int had = StationsInFile(s, placedName);
  const int has = BackupStationCount(text);
  if (had > has && Upper(Left(placedName, 5)) == "BAKS\\") {
    const std::string instead = StampedBackupName(s);
    s.core.keptBackupNotice = Shown(placedName) + " (" + std::to_string(had) + " stations) is kept; this run's " +
                              std::to_string(has) + " are saved as " + Shown(instead) + ".";
    return WriteBackupText(s, instead, text);
  }
  return WriteBackupText(s, placedName, text);
}

bool SaveBackup(FilesContext s, const std::string& fileName) {
  const int rows = s.core.textRows;
  const std::string offered = fileName.empty() ? "BK" + s.tables.stampNow + ".TRK" : fileName;
  s.screen.Print(rows, 1, std::string(80, ' '), kTextColour);
  s.screen.Print(rows - 2, 1, Pad(kSaveNote, 80), kNoticeColour);
  const std::string answer = AskLine(s, "Enter (N)ONE or filename if other than (" + offered + ")");
  s.screen.Print(rows - 2, 1, std::string(80, ' '), kTextColour);
  const std::string placed = BackupSaveName(answer, offered);
  if (placed == kNoneName) {
    CloseNmeaLog(s);
    return true;
  }
  const std::string text = BackupText(s);
  const int had = StationsInFile(s, placed);
  const int has = BackupStationCount(text);
  std::string target = placed;
  if (had > has) {
    // Fewer stations than the file holds (a start without /B, say):
    // replacing it is asked, the answer that loses nothing is the default,
    // and a replaced file is kept beside the new one.
    const std::string kept = KeptBackupName(placed);
    s.screen.Print(rows - 2, 1,
                   Pad(" " + Shown(placed) + " holds " + std::to_string(had) + " stations, this run " +
                           std::to_string(has) + ".",
                       80),
                   kNoticeColour);
    const bool replace = YesNoPrompt(s, "Replace it, keeping the old one as " + Shown(kept) + " (Y/N) (N)? ", false);
    s.screen.Print(rows - 2, 1, std::string(80, ' '), kTextColour);
    if (replace) {
      const std::optional<std::string> old = s.dir.ReadFile(placed);
      if (!old || !s.dir.WriteFile(kept, *old)) {
        ReportFailedSave(s, kept);
        CloseNmeaLog(s);
        return false;
      }
      s.core.keptBackupNotice = "The old " + Shown(placed) + " is kept as " + Shown(kept) + ".";
    } else {
      target = StampedBackupName(s);
      s.core.keptBackupNotice = Shown(placed) + " (" + std::to_string(had) + " stations) is kept; this run's " +
                                std::to_string(has) + " are saved as " + Shown(target) + ".";
    }
  }
  const bool saved = WriteBackupText(s, target, text);
  CloseNmeaLog(s);
  return saved;
}

void LoadBackup(FilesContext s, BackupLoad how) {
  s.screen.Cls();
  s.core.screenMode = ScreenMode::Other;
  s.screen.Print(1, 1, "The following backup files are available.  Typically you save files for special", kTextColour);
  s.screen.Print(2, 1, "events and for each frequency you monitor.  To facilitate reloading frequency ", kTextColour);
  s.screen.Print(3, 1, "files, you only need to type the numeric digits (for the band you are on).", kTextColour);
  ListDosFiles(s, 5, "BAKS\\*.*");
  const std::string answer = AskLine(s, "Enter file for reload (B for BACKUP or CR for none):");
  const std::string placed = BackupLoadName(answer, s.cfg.hfMode);
  if (placed.empty()) {
    s.screen.Print(s.core.textRows, 1, std::string(80, ' '), kTextColour);
    PromptLine(s, "VELK HAS RESUMED PROCESSING... Enter next VELK command...load aborted... ", kNoticeColour);
    return;
  }
  ReadBackupFile(s, placed, how);
}

std::string BackupThereNotice(FilesContext s) {
  const std::string placed = PlaceName(kBackupDir, kQuitBackup);
  const int stations = StationsInFile(s, placed);
  if (stations <= 0) return "";
  return "BAKS\\BACKUP.TRK holds " + std::to_string(stations) +
         " stations: F then L, B reloads them (or velk /B)";
}

void ReloadBackup(FilesContext s, const std::string& fileName) {
  ReadBackupFile(s, PlaceName(kBackupDir, fileName), BackupLoad::Replace);
}

void NetSave(FilesContext s) {
  Settings& c = s.cfg;
  const MonoTime now = s.Mono();
  if (c.netPath.empty() || (now - c.lastNetSave) <= static_cast<double>(c.netSavePeriod)) return;
  c.lastNetSave = now;
  if (s.tables.stationMode != 1) return;
  // The network file is named by its path alone, not placed in BAKS.
  WriteBackup(s, c.netPath + std::string(kNetFileName));
}

void NetSetup(FilesContext s) {
  Settings& c = s.cfg;
  c.netPath = RTrim(LTrim(AskLine(s, "Enter path for BACKUP file")));
  const std::string period = AskLine(s, "Enter update periodicity in Seconds");
  const double seconds = Val(period);
  if (std::isfinite(seconds)) c.netSavePeriod = static_cast<long>(std::clamp(seconds, 0.0, 2147483647.0));
}

int ListDosFiles(FilesContext s, int row, std::string_view pattern) {
  constexpr int kColumnWidth = 16;
  constexpr int kPerRow = 80 / kColumnWidth;
  const std::vector<std::string> names = s.dir.List(pattern);
  int column = 0;
  std::string line;
  const int lastRow = std::max(row, s.core.textRows - 3);
  for (const std::string& name : names) {
    if (row > lastRow) break;
    line += Pad(name, kColumnWidth);
    if (++column == kPerRow) {
      s.screen.Print(row++, 1, line, kTextColour);
      line.clear();
      column = 0;
    }
  }
  if (!line.empty() && row <= lastRow) s.screen.Print(row++, 1, line, kTextColour);
  return row;
}

std::string AskLine(FilesContext s, std::string_view prompt) {
  std::string answer;
  auto show = [&](std::string_view cursor) { PromptLine(s, std::string(prompt) + answer + std::string(cursor), kNoticeColour); };
  show("_");
  for (;;) {
    const std::string key = ReadKeyWithin(s, kAnswerTimeoutSeconds);
    if (key.empty() || key == "\r") break;
    // Esc cancels what was typed: the empty answer (the offered name, or
    // no file at all where nothing is offered).
    if (key == kEscapeKey) {
      answer.clear();
      break;
    }
    if (key == "\b") {
      if (!answer.empty()) answer.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
      if (prompt.size() + answer.size() < 79) answer += key;
    }
    show("_");
  }
  show("");
  return answer;
}

}  // namespace velk
