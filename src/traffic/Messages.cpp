#include "traffic/Messages.h"

#include <algorithm>
#include <cctype>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "decode/ViewScreen.h"
#include "stations/Tables.h"
#include "traffic/Bulletins.h"
#include "traffic/MessageScreens.h"
#include "traffic/Packets.h"
#include "traffic/Transmit.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr int kAddresseeWidth = 9;
constexpr int kMaxTextLength = 67;
constexpr int kShortText = 6;              // shorter texts get 4 blanks so they read on small screens
constexpr double kFirstPeriodSeconds = 8;  // a new line repeats after 8 s, then ever more rarely
constexpr Colour kEntryColour = Colour::Yellow;
constexpr Colour kFullColour = Colour::LightRed;
constexpr Colour kTextColour = Colour::White;
constexpr Colour kViewMailColour = Colour::Magenta;
constexpr int kLastInLine = kMsgLinesTotal;  // incoming lines 1..22
constexpr std::size_t kRecentIds = 64;        // numbered messages remembered against retries

// Lines acknowledged before the outcome was kept beside the text carry this
// mark over their first letters (backups of older versions still hold them).
const std::string kAckMark = "*ACK* ";

int LastOut(const TrafficState& t) { return std::clamp(t.outCount, 0, static_cast<int>(t.outMsg.size()) - 1); }

int LastIn(const TrafficState& t) {
  const int slots = std::min(static_cast<int>(t.inMsg.size()), static_cast<int>(t.msgs.inDup.size()));
  return std::clamp(t.inCount, 0, std::min(slots - 1, kLastInLine));
}

// Counts read back from a backup file may lie outside the buffers.
void ClampMessageCounts(TrafficState& t) {
  t.outCount = LastOut(t);
  t.inCount = LastIn(t);
}

bool Acked(const TrafficState& t, int i) {
  return t.outState[static_cast<std::size_t>(i)].outcome == OutcomeState::Acked ||
         Upper(Mid(t.outMsg[static_cast<std::size_t>(i)], 14, 6)) == kAckMark;
}
bool IsBulletin(std::string_view addressee) { return Left(addressee, 3) == "BLN"; }

int PixelRow(const CoreState& core, double rows) { return static_cast<int>(core.RowHeight() * rows); }

bool IsIdText(std::string_view id, std::size_t least) {
  if (id.size() < least || id.size() > 5) return false;
  for (char c : id) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The message ID that ends a received line: "{" + 1 to 5 letters or digits,
// or "{MM}AA" (this message MM, acknowledging the receiver's AA).
struct ReceivedId {
  std::string id;      // "" none
  std::string ackOf;   // AA of the MM}AA form, "" none
  std::string answer;  // what acknowledges it: the ID, or "MM}"
  std::size_t length = 0;  // characters of "{" + ID at the end of the line
};

ReceivedId ReadReceivedId(std::string_view line) {
  ReceivedId r;
  const std::size_t brace = line.rfind('{');
  if (brace == std::string_view::npos) return r;
  const std::string_view id = line.substr(brace + 1);
  const std::size_t close = id.find('}');
  if (close == std::string_view::npos) {
    if (!IsIdText(id, 1)) return r;
    r.id = std::string(id);
    r.answer = r.id;
  } else {
    if (!IsIdText(id.substr(0, close), 1) || !IsIdText(id.substr(close + 1), 0)) return r;
    r.id = std::string(id.substr(0, close));
    r.ackOf = std::string(id.substr(close + 1));
    r.answer = r.id + "}";
  }
  r.length = line.size() - brace;
  return r;
}

// A line typed in place at (row, column): the keys typed until Enter, with
// Backspace, at most `maxLength` characters. The field shows what is typed;
// a hint (the default Enter takes) stands right of it while the operator types.
std::string ReadField(TrafficContext s, int row, int column, int maxLength, std::string_view hint = {}) {
  std::string answer;
  s.core.promptEscaped = false;
  if (!hint.empty()) s.screen.Print(row, column + maxLength + 2, hint, kTextColour);
  auto show = [&](bool cursor) {
    s.screen.Print(row, column, Pad(answer + (cursor ? "_" : ""), maxLength + 1), kTextColour);
  };
  show(true);
  for (;;) {
    const std::string key = ReadKeyWithin(s, 3600);
    if (s.core.quit || s.waiter->QuitRequested()) break;
    if (key.empty()) continue;
    if (key == "\r") break;
    // Esc cancels the entry: the field comes back empty and says so.
    if (key == kEscapeKey) {
      answer.clear();
      s.core.promptEscaped = true;
      break;
    }
    if (key == "\b") {
      if (!answer.empty()) answer.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
               static_cast<int>(answer.size()) < maxLength) {
      answer += key;
    }
    show(true);
  }
  show(false);
  return answer;
}

// Frames the own lines in yellow while the operator types one, with a tone.
void FrameEntry(TrafficContext s, int firstRow, int lastRow) {
  s.screen.Box(0, PixelRow(s.core, firstRow - 1), 639, PixelRow(s.core, lastRow) - 1, kEntryColour);
  s.speaker.Tone(1000, 3);
}

std::string NextBulletin(std::string addressee) {
  if (IsBulletin(addressee) && addressee.size() >= 4) {
    char next = static_cast<char>(addressee[3] + 1);
    if (next > '9') next = '0';
    addressee[3] = next;
  }
  return addressee;
}

// Who a new message goes to unless the operator types another: the hooked
// station, else the addressee of the previous own line, else the sender of
// the newest received message. A bulletin default moves on to the next number.
std::string DefaultAddressee(TrafficContext s) {
  TrafficState& t = s.traffic;
  std::string addressee;
  const int hooked = s.core.hookedLine;
  if (hooked > 0 && hooked <= s.tables.positCount && hooked < static_cast<int>(s.tables.Posits.size())) {
    addressee = Left(s.tables.Posits[static_cast<std::size_t>(hooked)].record.call10, kAddresseeWidth);
    s.core.hookedLine = -1;
  } else {
    if (t.outCount - 1 >= 1) addressee = Mid(t.outMsg[static_cast<std::size_t>(t.outCount - 1)], 4, kAddresseeWidth);
    if (RTrim(addressee).empty() && t.inCount >= 1) {
      addressee = Left(t.inMsg[static_cast<std::size_t>(t.inCount)], kAddresseeWidth);
    }
  }
  return NextBulletin(Pad(addressee, kAddresseeWidth));
}

void CancelEntry(TrafficContext s) {
  TrafficState& t = s.traffic;
  t.outMsg[static_cast<std::size_t>(t.outCount)].clear();
  t.outState[static_cast<std::size_t>(t.outCount)] = OutLineState{};
  --t.outCount;
  ShowMessages(s);
}

}  // namespace

void EnterMessage(TrafficContext s) {
  TrafficState& t = s.traffic;
  ClampMessageCounts(t);
  // Nine own lines leave room for one more only once an answered one goes.
  const bool noneErased = t.outCount >= 9 && !EraseAckedLine(s);
  if (noneErased || t.outCount + t.inCount > kMsgLinesTotal - 1) {
    PromptLine(s, " *** Outgoing MSG buffer full!   ", kFullColour);
    s.speaker.Bell();
    return;
  }

  ++t.outCount;
  ShowMessages(s);
  const int rows = s.core.textRows;
  const int firstRow = std::max(1, rows - 1 - t.inCount - t.outCount);
  const int row = std::max(1, rows - 2 - t.inCount);  // the new own line's row

  std::string addressee = DefaultAddressee(s);
  s.screen.Print(row, 1, Pad("To:", 80), kTextColour);
  FrameEntry(s, firstRow, row);
  const std::string shownDefault = RTrim(addressee);
  std::string answer = ReadField(s, row, 4, 20, shownDefault.empty() ? "" : "(Enter: " + shownDefault + ")");
  if (s.core.promptEscaped) {
    CancelEntry(s);
    return;
  }
  if (!answer.empty() && answer[0] == ' ') answer.erase(0, 1);
  std::string route = "To ";
  const int slash = Instr(answer, "/");
  if (slash > 0) route = Pad(Upper(Mid(answer, slash + 1, 2)), 2) + " ";
  // "/XY" alone keeps the default addressee and only picks the path.
  const std::string typed = RTrim(slash > 0 ? Left(answer, slash - 1) : answer);
  if (!typed.empty()) addressee = Pad(Upper(typed), kAddresseeWidth);

  s.screen.Print(row, 1, Pad(route + addressee + ":", 80), kTextColour);
  s.screen.Print(row, 1, "Entr MsgText:", kTextColour);
  FrameEntry(s, firstRow, row);
  std::string text = ReadField(s, row, 14, kMaxTextLength);

  if (addressee == "LOG      ") {
    // A note for the log: nothing goes on the air.
    if (!text.empty()) AppendAll(s, ">" + addressee + ":" + text);
    CancelEntry(s);
    return;
  }
  const bool slave = s.tables.stationMode == -1;
  if (text.empty() || RTrim(addressee).empty() || (slave && !IsBulletin(addressee))) {
    CancelEntry(s);
    return;
  }

  if (static_cast<int>(text.size()) < kShortText) text += "    ";
  MessageState& m = t.msgs;
  ++m.msgSeq;
  if (m.msgSeq > 9) m.msgSeq = 1;
  const std::string line =
      route + addressee + ":" + Left(text, kMaxTextLength) + "{" + std::string(1, static_cast<char>('0' + m.msgSeq));
  const std::size_t i = static_cast<std::size_t>(t.outCount);
  t.outMsg[i] = line;
  t.outState[i] = OutLineState{};
  t.msgNext[i] = s.Mono() - 1;
  t.msgPeriod[i] = kFirstPeriodSeconds;
  SendMessages(s, "");
  AppendAll(s, ">" + Mid(line, 4));
  ShowMessages(s);
}

void DeleteOwnLine(TrafficContext s, int index) {
  TrafficState& t = s.traffic;
  ClampMessageCounts(t);
  if (index < 1 || index > t.outCount) return;
  for (int j = index; j < t.outCount; ++j) {
    const std::size_t a = static_cast<std::size_t>(j), b = a + 1;
    t.outMsg[a] = t.outMsg[b];
    t.outState[a] = t.outState[b];
    t.msgNext[a] = t.msgNext[b];
    t.msgPeriod[a] = t.msgPeriod[b];
  }
  t.outMsg[static_cast<std::size_t>(t.outCount)].clear();
  t.outState[static_cast<std::size_t>(t.outCount)] = OutLineState{};
  --t.outCount;
}

int MessagesWaiting(const TrafficState& t) {
  const int last = LastOut(t);
  int waiting = 0;
  for (int i = 1; i <= last; ++i) {
    if (t.outState[static_cast<std::size_t>(i)].outcome != OutcomeState::Waiting || Acked(t, i)) continue;
    if (!IsBulletin(Mid(t.outMsg[static_cast<std::size_t>(i)], 4, kAddresseeWidth))) ++waiting;
  }
  return waiting;
}

bool EraseAckedLine(TrafficContext s) {
  TrafficState& t = s.traffic;
  ClampMessageCounts(t);
  for (int i = 1; i <= t.outCount; ++i) {
    if (Acked(t, i)) {
      DeleteOwnLine(s, i);
      return true;
    }
  }
  return false;
}

void EraseOwnLine(TrafficContext s) {
  TrafficState& t = s.traffic;
  ClampMessageCounts(t);
  if ((s.core.screenMode == ScreenMode::Messages || s.core.videoMode == DisplayAdapter::Cga) && !EraseAckedLine(s)) {
    bool erased = false;
    for (int i = 1; i <= t.outCount && !erased; ++i) {
      if (!IsBulletin(Mid(t.outMsg[static_cast<std::size_t>(i)], 4, kAddresseeWidth))) {
        DeleteOwnLine(s, i);
        erased = true;
      }
    }
    if (!erased && t.outCount > 0) {
      // Only bulletins are left: the oldest goes and the next one is sent at
      // once (due a second ago, so this very pass finds it due).
      DeleteOwnLine(s, 1);
      if (t.outCount > 0) {
        t.msgNext[1] = s.Mono() - 1;
        t.msgPeriod[1] = kFirstPeriodSeconds;
        SendMessages(s, "");
      }
    }
  }
  ShowMessages(s);
}

void KillOldest(TrafficContext s) {
  TrafficState& t = s.traffic;
  ClampMessageCounts(t);
  if (!(s.core.screenMode == ScreenMode::Messages || s.core.videoMode == DisplayAdapter::Cga)) return;
  if (t.inCount <= 0) return;
  for (int j = 1; j < t.inCount; ++j) {
    const std::size_t a = static_cast<std::size_t>(j);
    t.inMsg[a] = t.inMsg[a + 1];
    t.msgs.inDup[a] = t.msgs.inDup[a + 1];
  }
  t.inMsg[static_cast<std::size_t>(t.inCount)].clear();
  t.msgs.inDup[static_cast<std::size_t>(t.inCount)] = 0;
  --t.inCount;
}

std::string WithoutMessageId(std::string_view text) {
  const ReceivedId id = ReadReceivedId(text);
  return std::string(text.substr(0, text.size() - id.length));
}

std::string ReceivedAddressee(std::string_view line, int colon) {
  const int blank = Instr(colon + 3, line, " ");
  if (blank > 2 && blank <= colon + 9) return Upper(Mid(line, colon + 1, blank - colon - 1));
  return Upper(Mid(line, colon + 1, kAddresseeWidth));
}

void ReceiveMessage(TrafficContext s, std::string_view line, int colon, std::string_view sender) {
  TrafficState& t = s.traffic;
  ClampMessageCounts(t);
  const std::string addressee = ReceivedAddressee(line, colon);
  s.core.statusLabel = "Msg:";

  const std::string own = OwnCall(s.tables);
  if (own.empty() || addressee != own) {
    if (IsBulletin(addressee)) {
      StoreBulletin(s, line, colon, sender, addressee);
    } else {
      StoreMail(s, line, colon, sender, addressee);
    }
    if (s.core.screenMode == ScreenMode::View) ViewFrame(s, kViewMailColour, ViewFrameWidth::Row);
    return;
  }

  const std::string kind = Upper(Mid(line, colon + 11, 3));
  bool forOperator = true;
  if (kind == "?AP") {
    AnswerQuery(s, QuerySpread::Directed, line, colon);
    // A query with more text after it is also a message for the operator.
    forOperator = static_cast<int>(line.size()) >= colon + 17;
  } else if (kind == "ACK") {
    AckReceived(s, sender, Col(line, colon + 14));
    forOperator = false;
  } else if (kind == "REJ") {
    for (double hz : {800.0, 1900.0, 500.0}) s.speaker.Tone(hz, 2);
    forOperator = false;
  }
  if (!forOperator) return;

  // The "{MM}AA" form also acknowledges the own line AA.
  const ReceivedId id = ReadReceivedId(line);
  if (id.ackOf.size() == 1) AckReceived(s, sender, id.ackOf[0]);
  const std::string from = Pad(Left(sender, kAddresseeWidth), kAddresseeWidth);
  const std::string answer = StoreIncoming(s, line, from + Mid(line, colon + 10, kMaxTextLength));
  // Today a message without an ID asks for no answer: none is sent. The
  // ack goes back the way the message came (a copy on the other link was
  // dropped as a duplicate, so this is the once).
  const bool answerDue = !id.id.empty() || !s.cfg.todaysForms;
  const Route back = s.links.lineVia == LinkKind::Feed ? Route::Network : Route::Radio;
  if (s.tables.stationMode != -1 && answerDue) SendLine(s, OnAirMessage(s.cfg, from + answer), back);
}

std::string StoreIncoming(TrafficContext s, std::string_view line, std::string_view m) {
  TrafficState& t = s.traffic;
  ClampMessageCounts(t);
  const ReceivedId received = ReadReceivedId(line);
  const std::string digit = received.answer;
  std::string answer = ":ack" + digit;

  // A repeat is the same text again, or a numbered message whose sender and
  // ID were seen (a retry may carry another reply-ack, and its line may have
  // been killed meanwhile): acknowledged again, but not shown or sounded.
  const std::string idKey = received.id.empty() ? "" : Left(m, kAddresseeWidth) + "{" + received.id;
  int repeat = 0;
  for (int i = 1; i <= t.inCount; ++i) {
    const std::string& stored = t.inMsg[static_cast<std::size_t>(i)];
    const ReceivedId storedId = ReadReceivedId(stored);
    const bool sameId = !idKey.empty() && Left(stored, kAddresseeWidth) + "{" + storedId.id == idKey;
    if (stored == m || sameId) repeat = i;
  }
  std::vector<std::string>& recent = t.msgs.recentIds;
  const bool seenBefore = !idKey.empty() && std::find(recent.begin(), recent.end(), idKey) != recent.end();
  if (repeat > 0 || seenBefore) {
    int count = 1;
    if (repeat > 0) count = ++t.msgs.inDup[static_cast<std::size_t>(repeat)];
    s.core.statusLabel = "DUPE[" + WriteNum(count) + "] " + Left(line, 70);
    return answer;
  }

  if (t.inCount + 1 > kMsgLinesTotal - t.outCount) {
    answer = ":rej" + digit;
  } else {
    ++t.inCount;
    const std::size_t i = static_cast<std::size_t>(t.inCount);
    t.inMsg[i] = std::string(m);
    t.msgs.inDup[i] = 0;
    if (!idKey.empty()) {
      recent.push_back(idKey);
      if (recent.size() > kRecentIds) recent.erase(recent.begin());
    }
    ShowMessages(s);
    AppendAll(s, Left(m, kAddresseeWidth) + " " + WithoutMessageId(Mid(m, 11)));
  }
  s.speaker.Tone(1000, 3);
  return answer;
}

void AckReceived(TrafficContext s, std::string_view sender, char digit) {
  TrafficState& t = s.traffic;
  ClampMessageCounts(t);
  const std::string from = Pad(Left(sender, kAddresseeWidth), kAddresseeWidth);
  for (int i = 1; i <= t.outCount; ++i) {
    const std::string& line = t.outMsg[static_cast<std::size_t>(i)];
    if (Mid(line, 4, kAddresseeWidth) != from || line.empty() || line.back() != digit || Acked(t, i)) continue;
    // The outcome stands beside the text; the text stays as it was sent.
    t.outState[static_cast<std::size_t>(i)].outcome = OutcomeState::Acked;
    ShowMessages(s);
    s.speaker.Tone(500, 2);
    // The next message waiting for this station leaves at once.
    for (int j = i + 1; j <= t.outCount; ++j) {
      if (Mid(t.outMsg[static_cast<std::size_t>(j)], 4, kAddresseeWidth) != from) continue;
      t.msgNext[static_cast<std::size_t>(j)] = s.Mono() - 1;
      t.msgPeriod[static_cast<std::size_t>(j)] = kFirstPeriodSeconds;
    }
    SendMessages(s, "");
    return;
  }
}

void StoreMail(TrafficContext s, std::string_view line, int colon, std::string_view sender, std::string_view addressee) {
  StationTables& tb = s.tables;
  if (Upper(Mid(line, colon + 10, 4)) == ":ACK") return;
  const std::string text = RTrim(Mid(line, colon + 10, 68));
  for (int i = 1; i <= kMailRingTop && i < static_cast<int>(tb.mailRing.size()); ++i) {
    if (RTrim(Mid(tb.mailRing[static_cast<std::size_t>(i)], 12, 68)) == text) return;
  }
  ++tb.mailIdx;
  if (tb.mailIdx < 1 || tb.mailIdx > kMailRingTop) tb.mailIdx = 1;
  const std::string from = RTrim(sender);
  const int tail = std::min(10 - static_cast<int>(from.size()), 9);
  const std::string who = Pad(from + ">" + (tail > 0 ? Right(addressee, tail) : std::string()), 11);
  tb.mailRing[static_cast<std::size_t>(tb.mailIdx)] = Pad(who + Mid(line, colon + 10, 71), 80);
  if (s.core.screenMode == ScreenMode::TrafficMonitor) ShowNewMailLine(s);
}

}  // namespace velk
