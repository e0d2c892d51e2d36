#include "tnc/TncControl.h"

#include "tnc/LineReader.h"

#include <vector>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "core/Locator.h"
#include "core/Prompts.h"
#include "platform/Keyboard.h"
#include "platform/StationDir.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kStatusColour = Colour::Yellow;
constexpr double kInitBreakSeconds = 1.2;  // the TNC needs a moment after the three Ctrl-Cs
constexpr char kEsc = '\x1b';
constexpr char kBackspace = '\b';

// The two lines on the quit screen that name what the init file changes.
constexpr std::string_view kParameterNotes[] = {
    " VELK  has modified these TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW, AUTOLF ",
    " HEADERLINE, LFADD, SCRN plus any other ones you add to the SYSTEM\\InitTAPR.TNC ",
};
constexpr std::string_view kAeaNote =
    " For AEA TNC's,  use InitAEA.TNC  and be sure to read the  README\\AEA.txt file. ";
constexpr std::string_view kQuitScreen[] = {
    " The ALL list will be saved in the LOGS directory  and the track history will",
    " be saved in the HSTS directory.   A BACKUP of your current situation will be",
    " saved in the default BACKUP.TRK file. If you select N or NONE, no files will",
    " be saved.   Default filenames include  date/time as follows:",
    "       BKddhhmm.TRK,      BLddhhmm.LOG     and     TKddhhmm.HST",
    " Hit RETURN to go back to program.  Hit Q to quit..",
};
constexpr double kResumeNoticeSeconds = 5;  // or until the next key
constexpr std::string_view kResumeNotice = "VELK HAS RESUMED PROCESSING... Enter next VELK command...";

bool WideColourScreen(TncContext s) { return s.core.videoMode == DisplayAdapter::Vga || s.core.videoMode == DisplayAdapter::Ega; }

// The name a file error shows: the DOS name without its directory.
std::string BareName(std::string_view dosName) {
  const std::size_t slash = dosName.rfind('\\');
  return std::string(slash == std::string_view::npos ? dosName : dosName.substr(slash + 1));
}

// Reads a command file from the station directory; a missing one goes
// through the error trap with its bare name and gives no lines.
std::optional<std::vector<std::string>> ReadCommandFile(TncContext s, std::string_view dosName) {
  std::optional<std::string> text = s.dir.ReadFile(dosName);
  if (!text) {
    const int number = s.dir.LastError() != 0 ? s.dir.LastError() : err::FileNotFound;
    s.core.errFileName = BareName(dosName);
    TrapError(s, number == err::PathNotFound || number == err::BadFileName ? err::FileNotFound : number);
    return std::nullopt;
  }
  return SplitLines(*text);
}

// The terminal's text area: rows 3 to the second-last, written like a
// teletype with a cursor, scrolling up when it runs off the bottom.
struct TerminalText {
  TncContext s;
  int foreground = 15;
  int background = 0;
  int row = 3;
  int column = 1;

  int LastRow() const { return s.core.textRows - 1; }

  void Scroll() {
    for (int r = 3; r < LastRow(); ++r) s.screen.Print(r, 1, Pad(s.screen.TextRow(r + 1), 80), foreground, background);
    s.screen.Print(LastRow(), 1, std::string(80, ' '), foreground, background);
  }
  void NewLine() {
    column = 1;
    if (row >= LastRow()) {
      Scroll();
    } else {
      ++row;
    }
  }
  void Put(char c) {
    switch (c) {
      case '\r':
        NewLine();
        return;
      case '\n':
        return;  // the carriage return already moved to a new line
      case '\x1d':  // cursor left
        if (column > 1) --column;
        return;
      case '\a':
        s.speaker.Bell();
        return;
      default:
        break;
    }
    s.screen.Print(row, column, std::string(1, c), foreground, background);
    if (++column > 80) NewLine();
  }
};

// What the TNC sent meanwhile, copied to the terminal; a "\" right after a
// backspace is the TNC's echo of the deletion and is not shown.
void CopyTncToScreen(TncContext s, TerminalText& text, bool& backspaced) {
  if (!s.radio.port || s.radio.port->BytesWaiting() == 0) return;
  for (char c : s.radio.port->ReadAll()) {
    if (c == '\\' && backspaced) continue;
    text.Put(c);
  }
}

}  // namespace

double BaudStretch(std::string_view tncBaud) {
  // Compared as numbers: compared as texts, 300 baud would count as fast and
  // 115200 as slow.
  const double baud = Val(tncBaud);
  if (baud <= 1200) return 8;
  if (baud <= 2400) return 4;
  if (baud <= 4800) return 2;
  return 1;
}

void Wait(LinkContext s, double seconds) {
  // The monotonic clock never jumps at midnight or when the station sets its
  // time, so the wait ends after exactly this long.
  const MonoTime deadline = s.Mono() + seconds;
  while (s.Mono() < deadline) {
    if (s.waiter->QuitRequested()) return;
    s.waiter->WaitUntil(deadline);
  }
}

void Pause(LinkContext s, double seconds) {
  if (seconds < 0.1) seconds *= BaudStretch(s.cfg.tncBaud);
  Wait(s, seconds);
}

void SendTnc(LinkContext s, std::string_view bytes) {
  if (s.radio.port) s.radio.port->Write(bytes);
}

void SendTncLine(LinkContext s, std::string_view text, double pauseSeconds) {
  SendTnc(s, std::string(text) + "\r");
  Pause(s, pauseSeconds);
}

void DiscardTncInput(LinkContext s) { DiscardTncReplies(s); }

std::string BuildUnprotoCmd(TncContext s, MapCentre centre) {
  std::string cmd = s.cfg.todaysForms ? "UN " + std::string(kTodaysDestination) : "UN VELK";
  if (s.cfg.ignoreMode != 0) cmd = "UN SPCL";
  if (s.cfg.altNetMode != 0) cmd = "UN ALTNET";
  if (s.cfg.gridMode != 0) cmd = "UN QTH";
  if (s.cfg.spaceMode != 0) {
    // In space mode the destination is the own grid square (the map centre's
    // while the own position is not set).
    const DecodedPosit own = DecodePosit(s.tables.Posits[0].record);
    const bool placed = own.lat != 0 || own.lon != 0;
    cmd = "UN " + GridLocator(placed ? own.lat : centre.lat, placed ? own.lon : centre.lonWest);
  }
  s.tnc.unprotoCmd = cmd;
  return cmd;
}

void InitTnc(TncContext s, MapCentre centre) {
  s.core.traceText = "In InitTnc";
  StatusBox(s, " * Initializing TNC *", kStatusColour);
  const std::string unproto = BuildUnprotoCmd(s, centre);

  SendTnc(s, std::string(3, kCtrlC));
  Pause(s, kInitBreakSeconds);

  const std::string_view initFile = s.cfg.aeaTnc != 0 ? kInitAeaFile : kInitTaprFile;
  if (std::optional<std::vector<std::string>> lines = ReadCommandFile(s, initFile)) {
    for (const std::string& line : *lines) {
      if (!line.empty() && line[0] == '*') continue;
      SendTncLine(s, line);
    }
  }

  SendTncLine(s, unproto + s.cfg.tncPath);
  SendTncLine(s, "MYCALL " + OwnCall(s.tables));
  SendTncLine(s, "conv");
  StatusBox(s, " ", kStatusColour);
}

void TerminalSetup(TncContext s, std::string_view notice) {
  SendTnc(s, std::string(1, kCtrlC));
  Pause(s, 0.1);
  TextScreenPage(s);
  s.screen.Cls();
  const int fg = 15, bg = WideColourScreen(s) ? 1 : 0;
  s.screen.Print(1, 1, Left(notice, 80), fg, bg);
  for (const char* command : {"FLOW on", "BK off", "Echo ON"}) SendTncLine(s, command);
  if (notice.starts_with("*** CONN")) {
    Pause(s, 0.2);
    SendTncLine(s, "K");
  }
  s.screen.Print(s.core.textRows, 1, "***  VELK is suspended.    To restore VELK, hit ESC  ***", fg, bg);
}

bool Terminal(TncContext s, std::string_view trigger, std::string_view notice) {
  (void)trigger;  // the notice tells the two callers apart
  s.core.traceText = "TNCcomms";
  if (s.cfg.tncPortOn == 0 || !s.radio.port) return false;

  if (notice.starts_with("*** CONN")) {
    for (int i = 0; i < 3; ++i) {
      for (double hz : {200.0, 700.0, 1500.0}) s.speaker.Tone(hz, 3);
    }
    TerminalSetup(s, notice);
  } else if (notice.starts_with("Entering")) {
    TerminalSetup(s, notice);
  }

  Pause(s, 0.01);
  DiscardTncInput(s);
  TerminalText text{s};
  if (WideColourScreen(s)) text.background = 1;

  MonoTime idleDeadline = s.Mono() + kTerminalIdleSeconds;
  bool backspaced = false;
  bool exitCommands = true;
  for (;;) {
    CopyTncToScreen(s, text, backspaced);
    std::string key = s.keys.ReadKey();
    if (!key.empty()) {
      idleDeadline = s.Mono() + kTerminalIdleSeconds;
      if (key == AltKey('X')) {
        exitCommands = false;
        break;
      }
      if (key == std::string(1, kEsc)) break;
      SendTnc(s, key);
      if (key == std::string(1, kBackspace)) {
        text.Put('\x1d');
        text.Put('\x16');
        text.Put('\x1d');
        backspaced = true;
      } else {
        backspaced = false;
      }
      continue;
    }
    if (s.Mono() >= idleDeadline || s.core.quit || s.waiter->QuitRequested()) break;
    s.waiter->WaitUntil(idleDeadline);
  }

  if (exitCommands) {
    SendTnc(s, std::string(1, kCtrlC));
    Pause(s, kLinePauseSeconds);
    for (const char* command : {"Echo OFF", "FLOW off", "MCON off"}) SendTncLine(s, command);
    SendTnc(s, "D\r");
    SendTnc(s, "CONV\r");
  }
  TextScreenPage(s);
  s.screen.Cls();
  PromptLine(s, kResumeNotice, kStatusColour);
  // The first lines heard after the return would write over it at once.
  HoldNotice(s, s.core.textRows - 1, kResumeNoticeSeconds);
  return true;
}

void ShowResumeNotice(TncContext s) {
  ReleaseNotice(s);
  PromptLine(s, kResumeNotice, kStatusColour);
  HoldNotice(s, s.core.textRows - 1, kResumeNoticeSeconds);
}

bool ConfirmQuit(TncContext s, std::string_view note) {
  s.screen.Cls();
  int row = 3;
  for (std::string_view line : kQuitScreen) s.screen.Print(row++, 1, line, Colour::White);
  // The notes, one a line.
  for (std::size_t start = 0; start < note.size();) {
    const std::size_t end = std::min(note.find('\n', start), note.size());
    s.screen.Print(++row, 1, note.substr(start, end - start), Colour::Yellow);
    start = end + 1;
  }
  // The window's close button pressed while this question is up is the
  // operator asking to quit a second time: a yes. A key typed before it
  // still counts first.
  for (;;) {
    // The lines heard while the question is up are kept for the decoder.
    HoldLinesWhileWaiting(s);
    const std::string key = s.keys.ReadKey();
    if (!key.empty()) return Upper(key) == "Q";
    if (s.waiter->TakeCloseRequest()) return true;
    if (s.core.quit || s.waiter->QuitRequested()) return false;
    s.waiter->WaitUntil(s.Mono() + 3600);
  }
}

void RestoreTnc(TncContext s) {
  s.core.traceText = "In RestoreTnc";
  const std::optional<std::vector<std::string>> restore = ReadCommandFile(s, kRestoreFile);
  s.screen.Cls();
  int row = 3;
  if (!restore) s.screen.Print(row, 1, "File " + std::string(kRestoreFile) + " not found!...", Colour::LightRed);
  row += 2;

  // The TNC beacons the position the station last loaded into it; a station
  // that never had its own position set leaves the TNC's beacon alone, as it
  // would otherwise go on sending 0, 0 after the program ends.
  // Nor is it switched on without the operator's answer (a terminate signal).
  const bool ownPositionSet = HasPosition(s.tables.Posits[0].record);
  // Only a text TNC keeps a beacon after the program ends (a KISS TNC's and
  // a feed's live inside the station), and none beacons without a callsign.
  const bool canAsk = !s.waiter->QuitRequested();
  const bool keepsBeacon = s.radio.openKind == LinkSpec::Kind::Text && IsOwnCallsign(OwnCall(s.tables));
  const bool enableBeacon = ownPositionSet && canAsk && keepsBeacon;
  if (s.cfg.tncPortOn != 0 && s.radio.port && !enableBeacon) SendTnc(s, std::string(1, kCtrlC));
  if (s.cfg.tncPortOn != 0 && s.radio.port && enableBeacon) {
    SendTnc(s, std::string(1, kCtrlC));
    s.speaker.Bell();
    s.screen.Print(row, 1, "VELK has enabled your TNC BEACON (with your position) every 20 mins (B E 120)", Colour::Yellow);
    // The prompt's trailing blanks are room for the answer on the prompt line.
    std::string value = RTrim(LTrim(ModalInputPrompt(
        s, RTrim("To SILENCE your BEACON, enter 0.  Or enter a new value (if not 120)          ") + " ")));
    if (value.empty()) value = "120";
    if (value == "120" && s.cfg.beaconInMinutes != 0) value = "20";
    SendTncLine(s, "B E " + value);
  }
  if (Instr(s.cfg.unprotoPath, "GATE") > 0) SendTnc(s, "UN VELK VIA RELAY\r");

  row += 2;
  for (std::string_view line : kParameterNotes) s.screen.Print(row++, 1, line, Colour::White);
  s.screen.Print(row, 1, kAeaNote, Colour::White);

  // The first line of the restore file is its title.
  if (restore) {
    for (std::size_t i = 1; i < restore->size(); ++i) SendTncLine(s, (*restore)[i]);
  }
  SendTnc(s, s.cfg.aeaTnc != 0 ? "ALFD ON\r\n" : "AUTOLF ON\r\n");
  // The ports stay as the platform opened them: there is no BIOS table of
  // port addresses to put back.
}

}  // namespace velk
