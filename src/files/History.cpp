// The track replay: records of a history file, of a backup or of an NMEA
// text file (or of the history in memory) drawn one after the other on the
// map, with keys to zoom, pause, change the pace and follow one station.
#include "files/History.h"

#include <algorithm>
#include <optional>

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
#include "files/Backup.h"
#include "map/Cursor.h"
#include "map/MapList.h"
#include "map/Plot.h"
#include "map/Projection.h"
#include "position/CapGrid.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kTextColour = Colour::White;
constexpr Colour kNoticeColour = Colour::Yellow;
constexpr Colour kReplayBoxColour = Colour::LightCyan;
// Seconds to wait for a key after each record; at the medium pace 100 records take about 40
// seconds.
constexpr double kFastDelay = 0.1;
constexpr double kMediumDelay = 0.4;
constexpr double kSlowDelay = 1.6;

constexpr const char* kIntro[] = {
    "Track history files are automatically saved when ever a FILES-SAVE is performed,",
    "or periodically whenever 100 position reports have been logged.  Track history",
    "files are named TKddhhmm.HST where ddhhmm is the day, hour and minute that the",
    "file was saved.  If several files result from one event, they can be joined",
    "together using any editor and renamed for easy recall.  Note also, that you",
    "can REPLAY backup files with the .TRK extension.  And now you can replay raw",
    "NMEA DOS text files by giving the path and .DOS",
    "",
    "The following TRACK HISTORY files are in this directory:",
};

// A NUL followed by the scan code. The NUL is built by count, since a "\0" literal would convert
// to an empty string.
std::string ExtendedKey(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

bool EndsWith(std::string_view s, std::string_view tail) {
  // The length is tested first: for a shorter name the subtraction would wrap and substr would
  // throw.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The replay box at the top right: the running notice or the pause notice.
void ReplayNotice(FilesContext s, std::string_view text) {
  s.screen.Print(1, 51, text, kTextColour);
  const double h = s.core.RowHeight();
  s.screen.Box(50 * 8 - 2, 0, static_cast<int>(50 * 8 + text.size() * 8) + 1, static_cast<int>(h), kReplayBoxColour);
}

// Whether a position lies on the map as it is drawn now.
bool OnMap(FilesContext s, double lat, double lon) {
  const ScreenPoint p = ProjectPoint(s.map, s.core, lat, lon);
  return p.x >= 0 && p.x < s.screen.Width() && p.y >= 0 && p.y < s.screen.Height();
}

struct ReplayRun {
  FilesContext s;
  std::string follow;  // the callsign followed, "" every record
  double delaySeconds = kMediumDelay;
  bool paused = false;
  bool done = false;
  bool mapMissing = false;  // the last redraw could not open a map file

  // A redraw, noting whether a map file was missing (the trap's file error).
  template <class Drawing>
  void Redraw(Drawing&& draw) {
    // Cleared first so that an earlier error is not taken for a missing map; a later redraw that
    // succeeds also clears the flag.
    s.core.lastError = 0;
    draw();
    mapMissing = s.core.lastError == err::FileNotFound;
  }

  void Show(const std::string& record) {
    const int rows = s.core.textRows;
    s.screen.Print(rows, 1, Pad(record, 80), kTextColour);
    const DecodedPosit at = DecodePosit(record);
    if (follow.size() > 1 && at.lat != 0 && at.lon != 0 && !OnMap(s, at.lat, at.lon)) {
      s.map.mapCentreLat = at.lat;
      s.map.mapCentreLon = at.lon;
      Redraw([&] { SelectAndDraw(s); });
    }
    double highlight = 0;
    PlotStation(s, highlight, record, -1, "", 0, PlotMode::Normal);
  }

  void Key(const std::string& key, const std::string& record) {
    const DecodedPosit at = DecodePosit(record);
    if (at.lat != 0 && at.lon != 0) {
      s.map.cursorLat = at.lat;
      s.map.cursorLon = at.lon;
    }
    // Compared before the letters: 71 and 81 are also the codes of G and Q, and only the leading
    // NUL tells Home and PgDn from those keys.
    if (key == ExtendedKey(73)) return Redraw([&] { ZoomRecentre(s, 2); });
    if (key == ExtendedKey(81)) return Redraw([&] { ZoomRecentre(s, 0.5); });
    if (key == ExtendedKey(71)) return Redraw([&] { ZoomRecentre(s, 1); });
    const std::string k = Upper(key);
    if (k == "C") {
      // The complement swaps 0 and -1, so the flag has to hold one of these; 1 would become -2 and
      // still count as on.
      s.map.feat.calls = ~s.map.feat.calls;
    } else if (k == "F") {
      delaySeconds = kFastDelay;
    } else if (k == "M") {
      delaySeconds = kMediumDelay;
    } else if (k == "S") {
      delaySeconds = kSlowDelay;
    } else if (k == "P") {
      paused = !paused;
      // Run prints the pause notice itself on each paused round, so only the running notice has to
      // be put back here.
      if (!paused) ReplayNotice(s, " **** REPLAYING TRACKS *** ");
    } else if (k == "G") {
      CapGridPlot(s);
    } else if (k == " ") {
      Redraw([&] { SelectAndDraw(s); });
    } else if (k == "D") {
      s.map.plot.replayDots = !s.map.plot.replayDots;
    } else if (k == "Q") {
      done = true;
    }
  }

  void Run(const std::vector<std::string>& records) {
    const int rows = s.core.textRows;
    std::size_t next = 0;
    std::string record;
    while (!done && (paused || next < records.size())) {
      if (s.core.quit || s.waiter->QuitRequested()) break;
      if (mapMissing) s.screen.Print(rows - 10, 40, "MAP not FOUND!", Colour::LightRed);
      if (paused) {
        ReplayNotice(s, " PAUSE!  Hit (P) to continue ");
      } else {
        record = records[next++];
        if (follow.empty() || Left(record, static_cast<int>(follow.size())) == follow) Show(record);
      }
      // A key that stopped a map drawing comes first.
      std::string key;
      key.swap(s.core.pushedKey);
      if (key.empty()) key = ReadKeyWithin(s, delaySeconds);
      if (!key.empty()) Key(key, record);
    }
  }
};

}  // namespace

// Turns the typed name into a kind and a place. "tk011230" becomes TK011230.HST under HSTS, while
// names ending in TRK or .BK go to BAKS. The search for a dot starts at the second character, so a
// leading dot does not count as an extension.
ReplayFile ReplayFileName(std::string_view answer) {
  std::string name = Upper(RTrim(LTrim(answer)));
  if (Instr(2, name, ".") == 0) name += ".HST";
  ReplayFile file;
  // Frequency backups end ".BK": they live in BAKS with the other backups.
  if (EndsWith(name, "TRK") || EndsWith(name, ".BK")) {
    file.kind = ReplayKind::Backup;
    file.placedName = PlaceName("BAKS", name);
  } else if (EndsWith(name, "DOS")) {
    file.kind = ReplayKind::NmeaText;
    // No directory is supplied, because the operator types the path of an NMEA file.
    file.placedName = PlaceName("", name);
  } else {
    file.placedName = PlaceName("HSTS", name);
  }
  return file;
}

std::vector<std::string> ReplayRecords(FilesContext s, std::string_view contents, ReplayKind kind) {
  std::vector<std::string> records;
  bool inPosits = false;
  for (std::string& line : SplitLines(contents)) {
    if (kind == ReplayKind::Backup) {
      // The positions of a backup are its one run of "p," lines.
      const bool posit = Left(line, 2) == "p,";
      if (!posit && inPosits) break;
      if (!posit) continue;
      inPosits = true;
      line.erase(0, 2);
    } else if (kind == ReplayKind::NmeaText) {
      NmeaToTrack(s, line);
    }
    records.push_back(Pad(line, kPositWidth));
  }
  return records;
}

void Replay(FilesContext s, ReplaySource from) {
  std::vector<std::string> records;
  if (from == ReplaySource::File) {
    s.screen.Cls();
    s.core.screenMode = ScreenMode::Other;
    int row = 1;
    for (const char* line : kIntro) s.screen.Print(row++, 1, line, kTextColour);
    ListDosFiles(s, row + 1, "HSTS\\*.*");
    const ReplayFile file = ReplayFileName(AskLine(s, "Enter Filename[.hst] (or .BK will load from BAKS dir)"));
    const std::optional<std::string> contents = s.dir.ReadFile(file.placedName);
    if (!contents) {
      PromptLine(s, "FILE ERROR!", Colour::LightRed);
      return;
    }
    records = ReplayRecords(s, *contents, file.kind);
  } else {
    const int count = std::clamp(s.tables.trackCount, 0, s.tables.trackSlots - 1);
    for (int i = 1; i <= count; ++i) records.push_back(s.tables.TrackHistory[static_cast<std::size_t>(i)]);
  }

  ReplayRun run{s, Upper(RTrim(LTrim(AskLine(s, "Enter one callsign to AUTOTRACK, or hit ENTER to see all"))))};
  run.Redraw([&] { SelectAndDraw(s); });
  const int deadReckoning = s.map.plot.deadReckoning;
  s.map.plot.deadReckoning = 0;
  ReplayNotice(s, " **** REPLAYING TRACKS *** ");
  PromptLine(s, " REPLAY CMDS: PgUp/Dn, HOME, Dots, Calls, Grid, Fast, Med, Slow, Pause, Quit ", kNoticeColour);
  run.Run(records);

  s.screen.Print(1, 51, std::string(30, ' '), kTextColour);
  StatusBox(s, "", Colour::Black);
  CursorToCentre(s);
  s.map.plot.deadReckoning = deadReckoning;
  s.map.plot.replayDots = false;
  // Back in the main loop, its housekeeping pass comes at once and brings
  // the status box and the transmit times up to date.
  s.core.lastHousekeeping = MonoTime{};
}

}  // namespace velk
