#include "app/TncInput.h"

#include "app/ApplyPacket.h"
#include "app/TableChanges.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "intake/LinkStep.h"
#include "decode/DecodeLine.h"
#include "lists/StationLine.h"
#include "stations/Tables.h"
#include "tnc/LineReader.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kPacketTextColour = Colour::White;
constexpr const char* kJunkNotice = "Embedded Ctrl-Chars.  Packet not displayed";

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) return true;
  }
  return false;
}

// The station text of a packet that also carried a position goes to the
// prompt line unless the posted position has just been written there.
void ShowPendingBeaconLine(Station& s, const std::string& line, bool positionPosted) {
  if (line.empty()) return;
  const ScreenMode mode = s.core.screenMode;
  const bool positsShown = IsPositionsList(mode) || s.core.twoPages != 0;
  const bool positionOnPromptLine = positionPosted && positsShown && mode != ScreenMode::Positions && mode != ScreenMode::View;
  if (!positionOnPromptLine) ShowStationLine(s, line, StationLineKind::Beacon);
}

void Post(Station& s, int posit, const std::string& record) { PostPosit(s, posit, record); }

}  // namespace

void PostDecodedPositions(Station& s, int decodedPosit, const AppliedPacket& applied) {
  if (s.tnc.flushFixStation != -1) {
    const int displaced = s.tnc.flushFixStation;
    s.tnc.flushFixStation = -1;
    Post(s, displaced, s.tnc.flushFixRec);
  }
  if (s.tnc.vtgMerged != 0) {
    Post(s, s.tables.pendingFixStation, s.tnc.pendingFixRec);
    s.tables.pendingFixStation = -1;
    s.position.fixPending = 0;
    s.core.pendingFixTime.reset();
  }
  const bool posted = applied.positRecord && decodedPosit != -1;
  if (posted) PostPosit(s, decodedPosit, *applied.positRecord, applied.positCarried);
  ShowPendingBeaconLine(s, applied.beaconLine, posted);
}

void ShowPacketLine(Station& s, int column, std::string_view text) {
  // The bottom row belongs to the hooked station's commands, the view mode
  // or the border legend while they are shown.
  if (s.core.hookedLine >= 0 || s.core.screenMode == ScreenMode::View || s.map.bordersOn != 0) return;
  // Nor does the screen saver's blank screen show the lines heard.
  if (s.core.screenMode == ScreenMode::ScreenSaver) return;
  const int row = s.core.textRows;
  if (s.cfg.junkFilter != 0 && HasControlCharacter(text)) text = kJunkNotice;
  const bool inRow = column >= 1 && column <= 80;
  if (column > 2) {
    // The row blanked and the text in it (short of the last column), as one row.
    s.screen.PrintRow(row, column, inRow ? text.substr(0, static_cast<std::size_t>(80 - column)) : std::string_view(),
                      kPacketTextColour);
    return;
  }
  if (!inRow) return;
  s.screen.Print(row, column, Left(text, 80 - column), kPacketTextColour);
}

void ProcessTncLine(Station& s, std::string line, LinkKind via) {
  for (;;) {
    // A packet the other link brought a moment ago is shown and logged once.
    if (!TakeLinkLine(s, line, via)) break;
    NoteLineHeard(s.tnc, line);
    s.tnc.flushFixStation = -1;
    AppliedPacket applied = ApplyPacket(s, DecodeLine(line, StationDecodeContext(s)));
    PostDecodedPositions(s, s.tables.curPosit, applied);
    if (applied.nextLine.empty()) break;
    line = std::move(applied.nextLine);
  }
}

void TncInput(Station& s) {
  // No key is being dispatched while the lines are handled (the map's
  // drawing reads the key of a "show marked" command).
  s.core.key.clear();
  // Lines heard while the station waited (for a command reply, or while a
  // prompt was up) go first: they came before anything still in the buffer.
  // A long backlog is taken a slice a turn, so keys are answered meanwhile.
  for (std::size_t n = 0; n < kHeldLinesPerTurn && !s.tnc.heldLines.empty(); ++n) {
    std::string line = std::move(s.tnc.heldLines.front());
    s.tnc.heldLines.pop_front();
    s.tnc.vtgMerged = 0;
    s.core.statusLabel = "Hrd:";
    s.core.lastRxTime = s.Mono();
    ProcessTncLine(s, std::move(line));
  }
  if (!s.tnc.heldLines.empty()) return;
  // Lines already complete in the buffer, and a line whose end is still on
  // its way, are handled too, not left for the next burst of bytes: the last
  // packet before a quiet spell shows at once. A buffer holding only the line
  // feed after a carriage return is not worth a wait; the next line drops it.
  LineBuffer& rx = s.radio.rxBuffer;
  while (s.radio.port && (s.radio.port->BytesWaiting() > 0 || rx.HasLine() || rx.HasText())) {
    s.tnc.vtgMerged = 0;
    s.core.statusLabel = "Hrd:";
    std::string line = ReadLine(s, kLineTimeoutSeconds);
    s.core.lastRxTime = s.Mono();
    ProcessTncLine(s, std::move(line));
  }
  FeedInput(s);
}

void FeedInput(Station& s) {
  // The feed's lines go down the same path. A server line always ends, so
  // only complete ones are taken; what the link prints besides the server's
  // packets (nothing a feed sends is a TNC's reply) is left out.
  StationLink& feed = s.feed;
  // Lines held while a prompt was up first, a slice a turn.
  for (std::size_t n = 0; n < kHeldLinesPerTurn && !feed.heldLines.empty(); ++n) {
    std::string line = std::move(feed.heldLines.front());
    feed.heldLines.pop_front();
    s.tnc.vtgMerged = 0;
    s.core.statusLabel = "Hrd:";
    s.core.lastRxTime = s.Mono();
    ProcessTncLine(s, std::move(line), LinkKind::Feed);
  }
  s.links.lineVia = LinkKind::Radio;
  if (!feed.heldLines.empty() || !feed.port) return;
  if (feed.port->BytesWaiting() > 0) feed.rxBuffer.Append(feed.port->ReadAll());
  while (std::optional<std::string> complete = feed.rxBuffer.TakeLine()) {
    std::string line = StripLineNoise(std::move(*complete));
    if (!IsMonitoredLine(line)) continue;
    s.tnc.vtgMerged = 0;
    s.core.statusLabel = "Hrd:";
    s.core.lastRxTime = s.Mono();
    ProcessTncLine(s, std::move(line), LinkKind::Feed);
  }
  s.links.lineVia = LinkKind::Radio;
}

}  // namespace velk
