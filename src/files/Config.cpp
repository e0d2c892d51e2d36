// The configuration file and the new-user dialogue. The 45 lines of the file
// are laid out once, in ConfigLayout; the reader and the writer both walk
// that one layout, so a line can never be written in one shape and read in
// another.
#include "files/Config.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "prompts/Prompts.h"
#include "map/SettingsRow.h"
#include "stations/Stamps.h"
#include "files/ConfigItems.h"
#include "files/FirstRunLinks.h"
#include "platform/Serial.h"
#include "platform/StationDir.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr int kKeysDiscardedAtStart = 20;
constexpr Colour kNoticeColour = Colour::LightRed;
constexpr Colour kPromptColour = Colour::Yellow;
constexpr Colour kTextColour = Colour::White;
constexpr std::string_view kSuspendNotice =
    " **| Packets heard behind YELLOW-boxed PROMPTS are listed now, drawn after |**";
constexpr std::string_view kMaxIntervalText = ", Maximum time period between packets";
constexpr double kFirstRunRange = 128;  // miles: the region around a new station
// The hot views the file keeps, in file order (lines 42-45).
constexpr int kSavedViewDigits[] = {3, 5, 7, 9};

enum class Style { Printed, Data };

// A text as one line of the file: a line end inside it would split the line
// and shift every line after it, so line ends become blanks.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// Walks the 45 lines of the file. V provides Begin/End around each line and
// one call per item: Record (a whole-line fixed-width record, trailing blanks
// dropped on writing), WholeText (a whole line kept as it is), Text, Num,
// Flag (a -1/0 flag or other small integer), Whole (an integer) and Comment
// (a text written after a number and ignored when read).
template <class V>
void ConfigLayout(FilesContext s, V& v) {
  Settings& c = s.cfg;
  // The own position record is line 1 as its 80-column text.
  std::string ownRecord = WritePositRecord(s.tables.Posits[0].record);
  v.Begin(1, Style::Printed), v.Record(ownRecord, kPositWidth), v.End();
  s.tables.Posits[0].record = ReadPositRecord(ownRecord);
  // The own beacon is line 2 as its 150-column text.
  std::string ownBeacon = WriteBeaconRecord(s.tables.Beacons[0].record);
  v.Begin(2, Style::Printed), v.Record(ownBeacon, kBeaconWidth), v.End();
  s.tables.Beacons[0].record = ReadBeaconRecord(ownBeacon);
  v.Begin(3, Style::Printed), v.Text(c.mapListName), v.End();
  v.Begin(4, Style::Data), v.Text(c.tncPortName), v.Text(c.linkKind), v.End();
  v.Begin(5, Style::Data), v.Flag(c.aeaTnc), v.Flag(c.beaconInMinutes), v.End();
  v.Begin(6, Style::Data), v.Flag(c.tncPortOn), v.Text(c.tncBaud), v.Flag(c.fixedRate), v.End();
  v.Begin(7, Style::Data), v.Num(c.mapCentreLat), v.Num(c.mapCentreLon), v.Num(c.viewRange), v.End();
  v.Begin(8, Style::Printed), v.Num(c.maxInterval), v.Comment(kMaxIntervalText), v.End();
  v.Begin(9, Style::Printed), v.WholeText(c.unprotoPath), v.End();
  v.Begin(10, Style::Data), v.Text(c.reservedText10), v.Flag(c.hfMode), v.End();
  v.Begin(11, Style::Data), v.Flag(c.ownGps1), v.Text(c.port2Name), v.End();
  v.Begin(12, Style::Data), v.Flag(c.ownGps2), v.Num(c.reserved12), v.Text(c.port2Baud), v.End();
  v.Begin(13, Style::Data), v.Num(c.reserved13[0]), v.Num(c.reserved13[1]), v.Flag(c.weatherLetters),
      v.End();
  v.Begin(14, Style::Data), v.Num(c.vhfBeamwidth), v.Num(c.uhfBeamwidth), v.End();
  v.Begin(15, Style::Data), v.Flag(c.streetsMode), v.Flag(c.delormeMode), v.End();
  v.Begin(16, Style::Data), v.Flag(c.gridMode), v.Flag(c.spaceMode), v.End();
  v.Begin(17, Style::Data), v.Num(c.displayPeriod), v.Num(c.positPeriod), v.End();
  v.Begin(18, Style::Data), v.Num(c.reserved18), v.Flag(c.arnavMode), v.End();
  v.Begin(19, Style::Data);
  for (double& x : c.reserved19) v.Num(x);
  v.End();
  v.Begin(20, Style::Data), v.Num(c.timeZone), v.Flag(c.pcClockZulu), v.Flag(c.otherFilter), v.End();
  v.Begin(21, Style::Data), v.Flag(c.soundOff), v.Flag(c.screenSaver), v.End();
  v.Begin(22, Style::Data), v.Num(c.beamAz), v.Num(c.beamEl), v.Flag(c.logOn), v.End();
  v.Begin(23, Style::Data), v.Num(c.reserved23[0]), v.Num(c.reserved23[1]), v.End();
  v.Begin(24, Style::Data), v.Flag(c.amtorMode), v.Num(c.reserved24), v.Num(c.groundLevel), v.End();
  v.Begin(25, Style::Data);
  for (double& x : c.reserved25) v.Num(x);
  v.End();
  v.Begin(26, Style::Data), v.Text(c.reservedText26), v.Flag(c.textRowsMax), v.End();
  v.Begin(27, Style::Printed), v.Flag(c.pointerOn), v.End();
  v.Begin(28, Style::Data), v.Flag(s.tables.stationMode), v.Whole(c.netSavePeriod), v.Text(c.netPath),
      v.End();
  v.Begin(29, Style::Data), v.Num(c.ownLat), v.Num(c.ownLon), v.End();
  for (int i = 0; i < kPathNameCount; ++i) {
    v.Begin(30 + i, Style::Printed), v.Record(c.pathNames[static_cast<std::size_t>(i)], kPathNameWidth),
        v.End();
  }
  int line = 42;
  for (int digit : kSavedViewDigits) {
    StoredView& h = c.HotViews[static_cast<std::size_t>(digit)];
    v.Begin(line++, Style::Data), v.Num(h.lat), v.Num(h.lon), v.Num(h.range), v.End();
  }
}

// Builds the file text.
class ConfigWriter {
 public:
  void Begin(int, Style style) {
    style_ = style;
    data_ = DataLine();
    printed_ = PrintLine();
  }
  void End() {
    text_ += style_ == Style::Data ? data_.Line() : printed_.Line();
    text_ += "\r\n";
  }
  void Record(std::string& record, int) { printed_.Text(OneLine(RTrim(record))); }
  void WholeText(std::string& text) { printed_.Text(OneLine(text)); }
  void Text(std::string& text) {
    if (style_ == Style::Data) {
      data_.Text(OneLine(text));
    } else {
      printed_.Text(OneLine(text));
    }
  }
  void Num(double& x) {
    if (style_ == Style::Data) {
      data_.Num(x);
    } else {
      printed_.Num(x);
    }
  }
  void Flag(int& x) {
    double d = x;
    Num(d);
  }
  // An integer keeps all its digits: the number form would turn a large one
  // into a rounded exponent form.
  void Whole(long& x) {
    if (style_ == Style::Data) {
      data_.Whole(x);
    } else {
      printed_.Whole(x);
    }
  }
  void Comment(std::string_view text) { printed_.Text(text); }
  const std::string& Contents() const { return text_; }

 private:
  Style style_ = Style::Data;
  DataLine data_;
  PrintLine printed_;
  std::string text_;
};

// Reads the file text line by line. Each item line is split into items on
// its own, so a line with an item missing cannot pull the next line's items
// in. A line with a fault keeps the items read before it on that line and
// its other items their values; reading goes on with the next line, so one
// damaged line never costs the settings after it. The first fault is
// reported; the end of the file ends reading.
class ConfigReader {
 public:
  explicit ConfigReader(std::string_view contents) : lines_(SplitLines(contents)) {
    // A final line end leaves an empty last piece; it is not a line.
    if (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
  }

  void Begin(int number, Style) {
    if (ended_) return;
    line_ = number;
    lineBad_ = false;
    if (number > static_cast<int>(lines_.size())) {
      ended_ = true;
      Report("The file ends before line " + std::to_string(number));
      return;
    }
    items_.emplace(Current());
  }
  void End() {
    if (!ended_) linesRead_ = line_;
  }
  void Record(std::string& record, int width) {
    if (skipping()) return;
    record = Pad(Current(), width);
  }
  void WholeText(std::string& text) {
    if (skipping()) return;
    text = Current();
  }
  void Text(std::string& text) {
    if (skipping()) return;
    std::string t = items_->Text();
    if (!items_->ok()) return Missing();
    text = t;
  }
  void Num(double& x) {
    std::optional<double> d = NextNumber();
    if (d) x = Single(*d);
  }
  // Flags and small integers: BASIC integers, so they must fit 16 bits.
  void Flag(int& x) {
    std::optional<double> d = NextNumber();
    if (!d) return;
    if (std::fabs(*d) > 32767) return WrongKind();
    x = static_cast<int>(Cint(*d));
  }
  void Whole(long& x) {
    std::optional<double> d = NextNumber();
    if (!d) return;
    if (std::fabs(*d) > 2147483647.0) return WrongKind();
    x = Cint(*d);
  }
  void Comment(std::string_view) {
    if (skipping() || items_->AtEnd()) return;
    items_->Text();  // read back and ignored; the line may also end without it
  }

  int LinesRead() const { return linesRead_; }
  const ConfigProblem& Problem() const { return problem_; }

 private:
  bool skipping() const { return ended_ || lineBad_; }
  const std::string& Current() const { return lines_[static_cast<std::size_t>(line_ - 1)]; }
  void Report(std::string detail) {
    if (!problem_.ok()) return;  // the first fault is the one shown
    problem_.errorNumber = err::InputPastEnd;
    problem_.line = line_;
    problem_.detail = std::move(detail);
  }
  void Missing() {
    lineBad_ = true;
    Report("An item is missing on line " + std::to_string(line_));
  }
  void WrongKind() {
    lineBad_ = true;
    Report("An item of the wrong kind is on line " + std::to_string(line_));
  }

  std::optional<double> NextNumber() {
    if (skipping()) return std::nullopt;
    if (items_->AtEnd()) {
      Missing();
      return std::nullopt;
    }
    const double d = items_->Num();
    // A value beyond single precision is no number this file can hold.
    if (!items_->ok() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      WrongKind();
      return std::nullopt;
    }
    return d;
  }

  std::vector<std::string> lines_;
  std::optional<ItemReader> items_;
  int line_ = 0;
  int linesRead_ = 0;
  bool ended_ = false;
  bool lineBad_ = false;
  ConfigProblem problem_;
};

bool IsFileNameCharacter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalnum(u)) return true;
  // The punctuation DOS allows in a name, less anything a path or the
  // host shell could take as a separator or a pattern.
  return std::string_view("_-$#&@!%^~'(){}").find(c) != std::string_view::npos;
}

// Whether a typed answer starts as a number does ("-5", "+3", ".5", "40").
bool LooksNumeric(std::string_view answer) {
  const std::string a = LTrim(answer);
  if (a.empty()) return false;
  std::size_t i = (a[0] == '-' || a[0] == '+') ? 1 : 0;
  if (i < a.size() && a[i] == '.') ++i;
  return i < a.size() && std::isdigit(static_cast<unsigned char>(a[i]));
}

// The typed answer of a prompt, or its default when empty.
std::string AnswerOr(FilesContext s, std::string_view prompt, std::string_view fallback) {
  std::string answer = RTrim(LTrim(InputPrompt(s, prompt)));
  return answer.empty() ? std::string(fallback) : answer;
}

// The file text with the time stamps of the own records (columns 11 to 25
// of lines 1 and 2) made zero: they move with the clock, not with a setting.
std::string ComparableConfigText(FilesContext s) {
  std::string text = ConfigFileText(s);
  std::size_t start = 0;
  for (int line = 0; line < 2 && start < text.size(); ++line) {
    const std::size_t end = std::min(text.find("\r\n", start), text.size());
    for (std::size_t i = start + 10; i < std::min(end, start + 25); ++i) {
      if (std::isdigit(static_cast<unsigned char>(text[i]))) text[i] = '0';
    }
    start = end + 2;
  }
  return text;
}

}  // namespace

void MarkSettingsSaved(FilesContext s) { s.cfg.savedConfigText = ComparableConfigText(s); }

bool SettingsChangedSinceSave(FilesContext s) {
  return s.cfg.savedConfigText.empty() || ComparableConfigText(s) != s.cfg.savedConfigText;
}

std::optional<std::string> CleanConfigExt(std::string_view answer) {
  std::string a = LTrim(answer);
  if (!a.empty() && a[0] == '/') a.erase(0, 1);
  a = RTrim(Left(a, 3));
  if (a.empty()) return std::string(kDefaultConfigExt);
  for (char c : a) {
    if (!IsFileNameCharacter(c)) return std::nullopt;
  }
  return Pad(Upper(a), 3);
}

ConfigCommand ParseConfigCommand(std::string_view commandLine) {
  ConfigCommand cmd;
  const std::string line = Upper(commandLine);
  // "/B" on its own asks for the reload; any other "/" switch names the
  // extension. Both may be given ("/B /MIR").
  bool extSeen = false;
  for (int slash = Instr(line, "/"); slash > 0; slash = Instr(slash + 1, line, "/")) {
    const char next = Col(line, slash + 2);
    if (Col(line, slash + 1) == 'B' && (next == ' ' || next == '/')) {
      cmd.reloadBackup = true;
      continue;
    }
    if (extSeen) continue;
    extSeen = true;
    std::string word = Mid(line, slash + 1, 3);
    // The switch ends at a blank or at the next switch.
    const std::size_t cut = word.find_first_of(" /");
    if (cut != std::string::npos) word.resize(cut);
    if (std::optional<std::string> ext = CleanConfigExt(word)) {
      cmd.ext = *ext;
    } else {
      cmd.problem = "Configuration extension " + word + " refused; using VLK";
    }
  }
  return cmd;
}

void LoadConfigDefaults(FilesContext s, std::string_view commandLine) {
  // Keys typed while the station was starting are not meant for its prompts.
  for (int i = 0; i < kKeysDiscardedAtStart && !s.keys.Empty(); ++i) s.keys.ReadKey();

  const int stationsOnCommandLine = s.cfg.stationsOnCommandLine;  // comes from outside the file
  // Swapped with a fresh value rather than assigned from a temporary, which
  // GCC 12's optimiser takes for a read of uninitialised members.
  Settings fresh;
  std::swap(s.cfg, fresh);
  s.cfg.stationsOnCommandLine = stationsOnCommandLine;
  SetConfigItemDefaults(s.cfg);
  const ConfigCommand cmd = ParseConfigCommand(commandLine);
  s.cfg.configExt = cmd.ext;
  s.cfg.configFileName = std::string(kConfigBaseName) + cmd.ext;
  s.cfg.reloadBackup = cmd.reloadBackup ? -1 : 0;
  if (!cmd.problem.empty()) {
    s.cfg.lastProblem = {err::BadFileName, 0, cmd.problem};
  }

  // Settings whose home is another part of the station.
  s.tables.finePosFilter = 0;
  s.tables.alarmPosit = -1;
  s.tables.alarmDue = 0;
  s.tables.trackPosit = -1;
  s.core.hookedLine = -1;

  MakeStamps(s);
  const int row = s.core.textRows;
  const double h = s.core.RowHeight();
  s.screen.Print(row, 1, Pad(kSuspendNotice, 80), kTextColour);
  s.screen.Box(0, static_cast<int>(h * (row - 1)), 639, static_cast<int>(h * row) - 1, kNoticeColour);
}

std::string ConfigFileText(FilesContext s) {
  CollectMapSettings(s);
  s.cfg.textRowsMax = s.core.textRowsMax;
  ConfigWriter w;
  ConfigLayout(s, w);
  return w.Contents() + ConfigItemsText(s.cfg);
}

ConfigProblem ReadConfigText(FilesContext s, std::string_view contents) {
  ConfigReader r(contents);
  ConfigLayout(s, r);
  // The named items follow the fixed lines; they are read whatever became of
  // the fixed part, each independent of the others.
  const std::vector<std::string> lines = SplitLines(contents);
  if (lines.size() > static_cast<std::size_t>(kConfigLineCount)) {
    ReadConfigItems(s.cfg, std::span(lines).subspan(kConfigLineCount));
  } else {
    ReadConfigItems(s.cfg, {});
  }
  const int read = r.LinesRead();
  if (read >= 1) {
    SetReceivedTime(s.tables.Posits[0].record, s.tables.stampNow);
    s.cfg.ownCall = Pad(Left(s.tables.Posits[0].record.call10, 9), 9);
  }
  // Places outside the globe (a damaged line) are no places: they keep their
  // defaults, and the problem is reported when nothing else was.
  ConfigProblem problem = r.Problem();
  const Settings defaults;
  auto checkPlace = [&](double& lat, double& lon, double defaultLat, double defaultLon, const char* what) {
    if (std::fabs(lat) <= 90 && std::fabs(lon) <= 180) return;
    lat = defaultLat;
    lon = defaultLon;
    if (problem.ok()) problem = {err::InputPastEnd, 0, std::string("The ") + what + " is off the globe"};
  };
  checkPlace(s.cfg.mapCentreLat, s.cfg.mapCentreLon, defaults.mapCentreLat, defaults.mapCentreLon, "map centre");
  checkPlace(s.cfg.ownLat, s.cfg.ownLon, defaults.ownLat, defaults.ownLon, "own position");
  for (int digit : kSavedViewDigits) {
    StoredView& v = s.cfg.HotViews[static_cast<std::size_t>(digit)];
    checkPlace(v.lat, v.lon, 0, 0, "stored map view");
  }
  // A map list name that is no map list (a cut or garbled line) falls back
  // to the list the station ships.
  if (read >= 3 && Upper(Left(s.cfg.mapListName, 7)) != "MAPLIST") s.cfg.mapListName = std::string(kDefaultMapListName);
  ApplyMapSettings(s);
  // Start-up hands a read problem to the error trap.
  return problem;
}

bool ReadConfig(FilesContext s) {
  const std::optional<std::string> contents = s.dir.ReadFile(s.cfg.configFileName);
  if (!contents) return false;
  s.cfg.lastProblem = ReadConfigText(s, *contents);
  s.cfg.savedConfigText = ComparableConfigText(s);
  return true;
}

namespace {

// Asked until the answer is a callsign: nothing may go on the air under a
// placeholder. A run that ends while it asks leaves NOCALL, which the
// transmit path refuses to send under.
std::string AskCallsign(FilesContext s) {
  const std::string prompt = "Enter your radio CALLSIGN ?  ";
  std::string asked = prompt;
  for (;;) {
    const std::string call = Upper(RTrim(LTrim(InputPrompt(s, asked))));
    if (IsOwnCallsign(call)) return Pad(call, 9);
    if (s.core.quit || s.waiter->QuitRequested()) return Pad("NOCALL", 9);
    asked = "Not a call (say W1AW or W1AW-9). " + prompt;
  }
}

// DDMM.MMN and DDDMM.MMW, as the own record holds them (west positive).
std::string PlaceText(double lat, double lonWest) {
  auto part = [](double value, int degreeDigits, char positive, char negative) {
    const double a = std::fabs(value);
    int degrees = static_cast<int>(a);
    double minutes = std::round((a - degrees) * 6000) / 100;
    if (minutes >= 60) {
      minutes -= 60;
      ++degrees;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%05.2f%c", degreeDigits, degrees, minutes, value < 0 ? negative : positive);
    return std::string(text);
  };
  return part(lat, 2, 'N', 'S') + "/" + part(lonWest, 3, 'W', 'E');
}

// One coordinate: a number with an optional hemisphere letter after it.
// `positive` and `negative` are the letters of the two hemispheres; without a
// letter the number's own sign counts (east and north positive).
std::optional<double> Coordinate(std::string word, char positive, char negative, double limit) {
  int sign = 1;
  if (!word.empty() && (word.back() == positive || word.back() == negative)) {
    if (word.back() == negative) sign = -1;
    word.pop_back();
  }
  if (word.empty()) return std::nullopt;
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(word, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used != word.size() || !std::isfinite(value) || std::fabs(value) > limit) return std::nullopt;
  if (sign < 0 && value < 0) return std::nullopt;  // "-39S" says south twice
  return sign * value;
}

}  // namespace

std::optional<OwnPlace> ParseOwnPlace(std::string_view answer) {
  std::string a = Upper(RTrim(LTrim(answer)));
  auto letter = [&](std::size_t i, char last) { return a[i] >= 'A' && a[i] <= last; };
  auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(a[i])) != 0; };
  if ((a.size() == 4 || a.size() == 6) && letter(0, 'R') && letter(1, 'R') && digit(2) && digit(3) &&
      (a.size() == 4 || (letter(4, 'X') && letter(5, 'X')))) {
    // The middle of the square (or the subsquare).
    double east = -180 + 20.0 * (a[0] - 'A') + 2.0 * (a[2] - '0');
    double north = -90 + 10.0 * (a[1] - 'A') + (a[3] - '0');
    if (a.size() == 6) {
      east += (a[4] - 'A') * 5.0 / 60 + 2.5 / 60;
      north += (a[5] - 'A') * 2.5 / 60 + 1.25 / 60;
    } else {
      east += 1;
      north += 0.5;
    }
    return OwnPlace{north, -east};
  }
  for (char& c : a) {
    if (c == ',' || c == '/') c = ' ';
  }
  const std::size_t cut = a.find(' ');
  if (cut == std::string::npos) return std::nullopt;
  const std::optional<double> lat = Coordinate(a.substr(0, cut), 'N', 'S', 90);
  const std::optional<double> east = Coordinate(LTrim(a.substr(cut + 1)), 'E', 'W', 180);
  if (!lat || !east) return std::nullopt;
  return OwnPlace{*lat, *east == 0 ? 0.0 : -*east};
}

void AskOwnPlace(FilesContext s) {
  // Short, so the answer has room on the prompt line.
  const std::string prompt = "Your position (39.74N 104.99W or DM79) ? ";
  std::string asked = prompt;
  for (;;) {
    const std::string answer = RTrim(LTrim(InputPrompt(s, asked)));
    if (answer.empty() || s.core.quit || s.waiter->QuitRequested()) return;
    if (const std::optional<OwnPlace> place = ParseOwnPlace(answer)) {
      const std::string text = PlaceText(place->lat, place->lonWest);
      // Latitude, table and longitude (the text is always 18 characters).
      PositRecord& own = s.tables.Posits[0].record;
      own.latText = text.substr(0, 8);
      own.symbolTable = text[8];
      own.lonText = text.substr(9, 9);
      RereadPositRecord(own);
      s.cfg.ownLat = Single(place->lat);
      s.cfg.ownLon = Single(place->lonWest);
      s.cfg.mapCentreLat = s.map.mapCentreLat = s.cfg.ownLat;
      s.cfg.mapCentreLon = s.map.mapCentreLon = s.cfg.ownLon;
      s.cfg.viewRange = s.map.viewRange = kFirstRunRange;
      return;
    }
    asked = "Not a position. " + prompt;
  }
}

std::optional<std::string> ParseSymbol(std::string_view answer) {
  const std::string a = RTrim(LTrim(answer));
  if (a.empty()) return std::string(kDefaultSymbol);
  auto printable = [](char c) { return c > ' ' && c < 127; };
  if (a.size() == 1 && printable(a[0])) return "/" + a;
  // A table (primary, alternate, or an overlay letter or digit) and a code.
  const bool table = a.size() == 2 && (a[0] == '/' || a[0] == '\\' || std::isalnum(static_cast<unsigned char>(a[0])));
  if (table && printable(a[1])) return a;
  return std::nullopt;
}

void AskSymbolAndComment(FilesContext s) {
  // Short, so the answer has room on the prompt line after the notice.
  const std::string prompt = "Map symbol (- house, > car, [ walker, # digi) [-]? ";
  std::string asked = prompt;
  std::string symbol(kDefaultSymbol);
  for (;;) {
    const std::string answer = InputPrompt(s, asked);
    if (s.core.quit || s.waiter->QuitRequested()) break;
    if (const std::optional<std::string> parsed = ParseSymbol(answer)) {
      symbol = *parsed;
      break;
    }
    asked = "Not a symbol. " + prompt;
  }
  std::string comment = RTrim(LTrim(InputPrompt(s, "Your position comment (" + std::string(kDefaultComment) + ")? ")));
  if (comment.empty()) comment = std::string(kDefaultComment);
  PositRecord& own = s.tables.Posits[0].record;
  own.symbolTable = symbol[0];
  own.symbolCode = symbol[1];
  // The comment from the course place on, the rest blanked.
  SetCourseAndComment(own, Pad(OneLine(comment), kPositWidth - PositLayout::symCode.column));
}

void AskOwnCallsign(FilesContext s) {
  const std::string call = AskCallsign(s);
  s.cfg.ownCall = call;
  EditRecordText(s.tables.Posits[0].record,
                 [&call](std::string& record) { record = Pad(call + Mid(record, 10), kPositWidth); });
  EditBeaconRecordText(s.tables.Beacons[0].record,
                       [&call](std::string& record) { record = Pad(call + Mid(record, 10), kBeaconWidth); });
}

void NewUserSetup(FilesContext s) {
  Settings& c = s.cfg;

  std::string call = AskCallsign(s);
  c.ownCall = call;

  c.tncBaud = "9600";
  c.linkKind = "TNC";
  // RELAY and WIDE were retired: with today's forms a new user starts with
  // the fixed station's path of today, the mobile one once a GPS is attached.
  const bool mobile = c.ownGps1 != 0 || c.ownGps2 != 0;
  c.unprotoPath = std::string(!c.todaysForms ? kOldDefaultPath : mobile ? kMobileStationPath : kFixedStationPath);
  c.newUserPath = c.todaysForms;

  // The radio, then the feed beside it, each with the kinds it takes above
  // the question.
  AskRadioLink(s);
  AskNetworkFeed(s);

  c.timeZone = -5;
  c.pcClockZulu = 0;
  const std::string zone = AnswerOr(s, "PC clock in (Z)ulu or (L)ocal? (L)", "L");
  if (std::toupper(static_cast<unsigned char>(zone[0])) == 'Z') c.pcClockZulu = -1;
  const std::string hours = AnswerOr(s, "Enter Time Zone (-5 if EST, -8 if PST etc)", "");
  if (LooksNumeric(hours)) {
    const double tz = Val(hours);
    if (tz > -12 && tz < 12) c.timeZone = Single(tz);
  }

  c.port2Name = "NONE";
  s.core.screenMode = ScreenMode::Map;
  s.core.readoutPending = true;

  // The stamps follow the clock setting just chosen.
  MakeStamps(s);
  const std::string head = call + " " + s.tables.rxStamp + s.tables.ownStamp;
  s.tables.Posits[0].record = ReadPositRecord(
      Pad(head + "0000.00N/00000.00W" + std::string(kDefaultSymbol) + std::string(kDefaultComment), kPositWidth));
  s.tables.Beacons[0].record = ReadBeaconRecord(head + "VELK " + std::string(kVersionText) + " on line.");

  c.mapCentreLat = 0;
  c.mapCentreLon = 0;
  c.viewRange = 8192;
  s.map.mapCentreLat = 0;
  s.map.mapCentreLon = 0;
  s.map.viewRange = 8192;
  c.queryCount = 0;
  // The map opens around the own position when one is given.
  AskOwnPlace(s);
  AskSymbolAndComment(s);

  // An answer that is no number keeps the default, as an empty one does.
  const std::string vhf = AnswerOr(s, "Enter VHF antenna beamwidth in degrees (40)", "40");
  c.vhfBeamwidth = LooksNumeric(vhf) ? Single(Val(vhf)) : 40;
  const std::string uhf = AnswerOr(s, "Enter UHF antenna beamwidth in degrees (30)", "30");
  c.uhfBeamwidth = LooksNumeric(uhf) ? Single(Val(uhf)) : 30;
}

namespace {
// Until the next key: a day is longer than any operator stays away.
constexpr double kSavedNoticeSeconds = 24 * 3600.0;
constexpr Colour kSavedColour = Colour::LightGreen;
}  // namespace

ConfigProblem SaveConfig(FilesContext s) {
  const int rows = s.core.textRows;
  const double h = s.core.RowHeight();
  // An empty answer keeps the configuration the station runs with (started
  // with /MIR: CFIGTK.MIR), so a plain Enter never saves into another file.
  const std::string current = CleanConfigExt(s.cfg.configExt).value_or(std::string(kDefaultConfigExt));
  const std::string shownExt = RTrim(current);
  // Above the prompt line, which the question below takes.
  s.screen.Print(rows - 3, 1,
                 Pad(" Every setting is saved to CFIGTK." + shownExt + " in the station directory. Another", 80),
                 kTextColour);
  s.screen.Print(rows - 2, 1,
                 Pad(" extension (say MIR) saves CFIGTK.MIR instead: start  velk /MIR  to use it.", 80),
                 kTextColour);
  s.screen.Box(0, static_cast<int>(h * (rows - 4)), 639, static_cast<int>(h * (rows - 2)) - 1, kPromptColour);

  std::optional<std::string> ext;
  for (;;) {
    const std::string answer =
        InputPrompt(s, "Enter an alternate CFIGfile extension (ie, MIR,STS, etc) (" + shownExt + ")");
    // Esc cancels the save: nothing is written.
    if (s.core.promptEscaped) {
      s.screen.Print(rows - 2, 1, Pad(" Settings not saved.", 80), kTextColour);
      s.screen.Print(rows - 3, 1, std::string(80, ' '), kTextColour);
      return {};
    }
    ext = RTrim(LTrim(answer)).empty() ? std::optional<std::string>(current) : CleanConfigExt(answer);
    if (ext) break;
    PromptLine(s, "That extension cannot be part of a file name.", kNoticeColour);
    PausePrompt(s, 1);
  }
  const std::string& name = s.cfg.configFileName;
  const std::size_t dot = name.find('.');
  const std::string base = dot == std::string::npos ? std::string(kConfigBaseName) : name.substr(0, dot + 1);
  s.cfg.configExt = *ext;
  s.cfg.configFileName = base + *ext;

  s.screen.Print(rows - 2, 1, Pad(" Saving Config to " + s.cfg.configFileName + "...", 80), kTextColour);

  // A failed write goes to the error trap, which names the file at the top
  // of the screen (and tries a device glitch again); the old file stays.
  const std::string text = ConfigFileText(s);
  const std::string shownName = s.core.errFileName;
  s.core.errFileName = s.cfg.configFileName;
  const int number = Trapped(s, [&] {
    if (s.dir.WriteFile(s.cfg.configFileName, text)) return 0;
    return s.dir.LastError() != 0 ? s.dir.LastError() : err::DeviceIo;
  });
  s.core.errFileName = shownName;
  ConfigProblem result;
  SettingsRow(s);
  if (number != 0) {
    result = {number, 0, "Cannot write " + s.cfg.configFileName};
    ReportFailedSave(s, s.cfg.configFileName);
  } else {
    s.cfg.savedConfigText = ComparableConfigText(s);
    std::string shown = s.cfg.configFileName;
    if (!shown.empty() && shown[0] == '\\') shown.erase(0, 1);
    // On the prompt line, where a failed save says so, and until the next
    // key as that is: the settings row drawn after the save takes the row
    // "Saving Config" stood on, and a save that said nothing looked the same
    // as one that failed.
    ReleaseNotice(s);
    PromptLine(s, " Settings saved to " + shown + " in the station directory.", kSavedColour);
    HoldNotice(s, rows - 1, kSavedNoticeSeconds);
  }
  s.cfg.lastProblem = result;
  return result;
}

void ApplyMapSettings(FilesContext s) {
  const Settings& c = s.cfg;
  s.map.mapListName = c.mapListName;
  s.map.mapCentreLat = c.mapCentreLat;
  s.map.mapCentreLon = c.mapCentreLon;
  s.map.viewRange = c.viewRange;
  for (int digit : kSavedViewDigits) {
    const StoredView& from = c.HotViews[static_cast<std::size_t>(digit)];
    HotView& to = s.map.hotViews[static_cast<std::size_t>(digit)];
    to.lat = from.lat;
    to.lon = from.lon;
    to.range = from.range;
  }
}

void CollectMapSettings(FilesContext s) {
  Settings& c = s.cfg;
  c.mapListName = s.map.mapListName;
  c.mapCentreLat = s.map.mapCentreLat;
  c.mapCentreLon = s.map.mapCentreLon;
  c.viewRange = s.map.viewRange;
  for (int digit : kSavedViewDigits) {
    const HotView& from = s.map.hotViews[static_cast<std::size_t>(digit)];
    StoredView& to = c.HotViews[static_cast<std::size_t>(digit)];
    to.lat = from.lat;
    to.lon = from.lon;
    to.range = from.range;
  }
}

}  // namespace velk
