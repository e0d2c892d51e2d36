#include "prompts/Prompts.h"
#include "traffic/MessageScreens.h"

#include <algorithm>
#include <string>

#include "core/Basic.h"
#include "stations/Tables.h"
#include "traffic/MessageState.h"
#include "traffic/Messages.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kTextColour = Colour::White;
constexpr Colour kBannerColour = Colour::Magenta;
constexpr Colour kInnerBannerColour = Colour::Green;
constexpr Colour kFrameColour = Colour::LightMagenta;
constexpr int kMailRow = 24;  // a new traffic line comes in at this row

const std::string kMailBanner = "          READING THE MAIL ...    (VELK processing continues)";

int PixelRow(const CoreState& core, double rows) { return static_cast<int>(core.RowHeight() * rows); }
int Top(const CoreState& core, int row) { return PixelRow(core, row - 1); }
int Bottom(const CoreState& core, int row) { return PixelRow(core, row) - 1; }

// Prints a text row when it lies on the screen; rows pushed above the top
// by a full buffer are not shown.
void Row(TrafficContext s, int row, std::string_view text, Colour colour = kTextColour) {
  if (row >= 1 && row <= s.core.textRows) s.screen.Print(row, 1, text, colour);
}

// A message line as shown: without the "{" + digit of its number, or the
// ID of today's forms ("{AB12", "{MM}AA").
std::string WithoutNumber(std::string_view line) {
  const int n = static_cast<int>(line.size());
  if (n >= 2 && line[static_cast<std::size_t>(n - 2)] == '{') return std::string(line.substr(0, line.size() - 2));
  return WithoutMessageId(line);
}

// An own line always ends in its number, even where the "*ACK* " mark has
// covered the "{" of a short text.
std::string OwnWithoutNumber(std::string_view line) { return Left(line, static_cast<int>(line.size()) - 2); }

// What became of an own line, for the right of its row: " sent 3x",
// " acked", " given up". A line not sent yet is waiting.
std::string OutcomeTag(const OutLineState& state, bool bulletin) {
  switch (state.outcome) {
    case OutcomeState::Acked: return "acked";
    case OutcomeState::GivenUp: return "given up " + std::to_string(state.sends) + "x";
    case OutcomeState::Waiting: break;
  }
  if (state.sends == 0) return "waiting";
  return (bulletin ? "sent " : "waiting, ") + std::to_string(state.sends) + "x";
}

// An own line as shown: the text as it was sent, its outcome at the right.
// A text long enough to reach the outcome yields its last letters to it on
// the screen only ("~" says so).
std::string OwnRow(std::string_view line, const OutLineState& state) {
  const std::string text = OwnWithoutNumber(line);
  const std::string tag = " " + OutcomeTag(state, Mid(line, 4, 3) == "BLN");
  const int room = 80 - static_cast<int>(tag.size());
  const int n = static_cast<int>(text.size());
  if (n <= room) return Pad(text, room) + tag;
  return Left(text, room - 1) + "~" + tag;
}

// A received line as shown: "Fm CALL     :text". While a feed runs beside
// the radio, where its sender was last heard stands in the last three
// columns; a text that reaches them yields its last letters on the screen
// only ("~" says so).
std::string IncomingRow(std::string_view line, const HeardTable* heard) {
  const std::string row = Pad("Fm " + WithoutNumber(line), 80);
  if (!heard) return row;
  const std::string text = RTrim(row);
  const std::string kept = text.size() <= 76 ? Pad(text, 77) : Left(text, 75) + "~ ";
  return WithHeardOnMark(*heard, kept, Left(line, 9));
}

void TopBanner(TrafficContext s) { s.screen.FillBox(0, 0, 639, PixelRow(s.core, 2.3), kBannerColour); }

void MailBanner(TrafficContext s) { Row(s, s.core.textRows, Pad(kMailBanner, 80), kFrameColour); }

}  // namespace

void ShowMessages(TrafficContext s) {
  TrafficState& t = s.traffic;
  const int outCount = std::clamp(t.outCount, 0, static_cast<int>(t.outMsg.size()) - 1);
  const int inCount = std::clamp(t.inCount, 0, std::min(kMsgLinesTotal, static_cast<int>(t.inMsg.size()) - 1));
  const bool cga = s.core.videoMode == DisplayAdapter::Cga;
  const int rows = s.core.textRows;

  if (!cga && s.core.screenMode != ScreenMode::Messages) {
    TextScreenPage(s);
    s.screen.Cls();
    s.core.screenMode = ScreenMode::Messages;
    TopBanner(s);
    s.screen.Print(2, 4, " ALL MESSAGES TO/FROM YOU ", kTextColour, kBannerColour);
    Row(s, 4, " You may have a max of 10 outgoing  or 23 incoming lines until the screen fills.");
    Row(s, 5, " Then msgs will be REJected.   Use E to erase your lines or  K to kill old msgs.");
    Row(s, 6, " For minimum QRM,  please choose the minimum  UNPROTO  path for real time chats.");
  }

  const int firstOut = rows - 1 - inCount - outCount;
  const int firstIn = rows - 1 - inCount;
  if (s.core.screenMode == ScreenMode::Messages) {
    // The blocks grow upwards from the prompt line; what a longer buffer left
    // above them, text and frames, goes.
    const int clearFrom = 7;  // below the three notice rows
    if (clearFrom <= rows - 2) {
      s.screen.FillBox(0, Top(s.core, clearFrom), 639, Bottom(s.core, rows - 2), Colour::Black);
      for (int r = clearFrom; r <= rows - 2; ++r) Row(s, r, std::string(80, ' '));
    }
  }
  for (int i = 1; i <= outCount; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    OutLineState state = t.outState[at];
    // A line an older version marked over its text was acknowledged.
    if (Upper(Mid(t.outMsg[at], 14, 6)) == "*ACK* ") state.outcome = OutcomeState::Acked;
    Row(s, firstOut + i - 1, OwnRow(t.outMsg[at], state));
  }
  if (cga && s.core.screenMode == ScreenMode::View) {
    s.screen.Box(0, Top(s.core, rows - 2), 639, Bottom(s.core, rows - 2), kFrameColour);
    return;
  }
  for (int i = 1; i <= inCount; ++i) {
    const std::string& line = t.inMsg[static_cast<std::size_t>(i)];
    Row(s, firstIn + i - 1, IncomingRow(line, s.feed.port ? &s.links.heard : nullptr));
  }
  if (outCount + inCount > 0) {
    const int top = std::max(1, firstOut);
    s.screen.Box(0, Top(s.core, top), 639, Bottom(s.core, rows - 2), kFrameColour);
    if (outCount > 0 && firstIn - 1 >= top) s.screen.Box(0, Top(s.core, top), 639, Bottom(s.core, firstIn - 1), kFrameColour);
  }
  s.speaker.Tone(1000, 3);
}

void ShowMail(TrafficContext s) {
  const StationTables& t = s.tables;
  TextScreenPage(s);
  s.screen.Cls();
  s.core.screenMode = ScreenMode::TrafficMonitor;
  const int newest = std::clamp(t.mailIdx, 0, kMailRingTop);
  int row = 1;
  for (int k = 1; k <= kMailRingTop; ++k) {
    int i = newest + k;
    if (i > kMailRingTop) i -= kMailRingTop;
    if (i < static_cast<int>(t.mailRing.size())) Row(s, row, RTrim(t.mailRing[static_cast<std::size_t>(i)]));
    ++row;
  }
  MailBanner(s);
}

void ShowNewMailLine(TrafficContext s) {
  const StationTables& t = s.tables;
  const int idx = t.mailIdx;
  if (idx < 1 || idx >= static_cast<int>(t.mailRing.size())) return;
  // The monitor scrolls: older lines move up one row, the new one comes in
  // at the bottom of the list.
  const int last = std::min(kMailRow, s.core.textRows - 1);
  for (int r = 1; r < last; ++r) Row(s, r, Pad(s.screen.TextRow(r + 1), 80));
  Row(s, last, Pad(RTrim(t.mailRing[static_cast<std::size_t>(idx)]), 80));
  MailBanner(s);
}

void ShowBulletins(TrafficContext s) {
  MessageState& m = s.traffic.msgs;
  const int count = std::clamp(m.bulletinCount, 0, std::min(kBulletinTop, static_cast<int>(m.bulletins.size()) - 1));
  const bool separators = m.groupBlankLines + count <= kBulletinTop - 1 || s.core.textRows == 43;
  if (separators) m.groupBlankLines = 0;

  s.screen.Print(1, 18, std::string(25, ' '), kTextColour);
  TextScreenPage(s);
  s.screen.Cls();
  s.core.screenMode = ScreenMode::Bulletins;
  TopBanner(s);
  s.screen.FillBox(8, 3, 631, PixelRow(s.core, 2.3) - 3, kInnerBannerColour);
  s.screen.Print(2, 3, " BULLETINS OF GENERAL INTEREST  ", kTextColour, kInnerBannerColour);
  s.screen.Print(2, 52, " alt-E to ERASE Bltns ", kTextColour, kInnerBannerColour);

  int row = 4;
  for (int i = 1; i <= count; ++i) {
    const std::string& line = m.bulletins[static_cast<std::size_t>(i)];
    // One sender's bulletins stay together; an empty line sets them apart.
    if (separators && i > 1 && Left(line, 4) != Left(m.bulletins[static_cast<std::size_t>(i - 1)], 4)) {
      ++row;
      ++m.groupBlankLines;
    }
    Row(s, row, Left(line, 80));
    ++row;
  }
  s.core.newBulletin = 0;
}

void EraseBulletins(TrafficContext s) {
  s.traffic.msgs.bulletinCount = 0;
  ShowBulletins(s);
}

}  // namespace velk
