// Messages over simulated time: what a received line leaves in the buffers
// and sends back, acknowledgements and the retries they stop, the operator's
// entry of messages, erasing and killing lines, the messages screen and the
// traffic monitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MessageTestStation.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "traffic/Bulletins.h"
#include "traffic/MessageScreens.h"
#include "traffic/Messages.h"
#include "traffic/Transmit.h"
#include "platform/Serial.h"
#include "PromptWatcher.h"
#include "traffic/Transmit.h"

namespace velk {
namespace {

using testing::MessageTest;

TEST_F(MessageTest, ReceivedLinesFillTheBuffersAndAreAnswered) {
  struct Row {
    const char* name;
    std::string line;
    std::string stored;             // inMsg[1], "" none
    std::vector<std::string> sent;  // frames sent back
    std::string mail;               // mailRing[1], trailing blanks removed
  };
  // A stored line is the sender padded to nine characters, a colon and the text. In the monitor
  // the part up to and including the colon takes 12 characters: "KB3ABCD-9>" uses ten, so only the
  // last character of K4ABC-12 fits before the colon. IDs of up to four characters are echoed in
  // the acknowledgement here, while the six of ABCDEF get a bare "ack".
  const Row rows[] = {
      {"numbered message to us", "W3XYZ>VELK,WIDE*:N0CALL   :Hello there{3", "W3XYZ    :Hello there{3",
       {"W3XYZ    :ack3"}, ""},
      {"message without a number", "W3XYZ>VELK:N0CALL   :no number here", "W3XYZ    :no number here",
       {"W3XYZ    :ack"}, ""},
      {"lower-case addressee", "W3XYZ>VELK:n0call   :hi{1", "W3XYZ    :hi{1", {"W3XYZ    :ack1"}, ""},
      {"sender with an SSID", "W3XYZ-9>VELK:N0CALL   :hi{2", "W3XYZ-9  :hi{2", {"W3XYZ-9  :ack2"}, ""},
      {"acknowledgement for us with nothing to match", "W3XYZ>VELK:N0CALL   :ack3", "", {}, ""},
      {"rejection for us", "W3XYZ>VELK:N0CALL   :rej4", "", {}, ""},
      {"message between others", "W3XYZ>VELK:K4ABC    :Meet at 5{2", "", {},
       "W3XYZ>K4ABC:Meet at 5{2"},
      {"long sender leaves less of the addressee", "KB3ABCD-9>VELK:K4ABC-12 :Hi{2", "", {},
       "KB3ABCD-9>2:Hi{2"},
      {"acknowledgement between others is not shown", "W3XYZ>VELK:K4ABC    :ack2", "", {}, ""},
      {"today's form, ID of letters and digits", "W3XYZ>APDR15,WIDE2-1::N0CALL   :Hello{AB12",
       "W3XYZ    :Hello{AB12", {"W3XYZ    :ackAB12"}, ""},
      {"ID of two letters", "W3XYZ>VELK:N0CALL   :Hello{AB", "W3XYZ    :Hello{AB", {"W3XYZ    :ackAB"}, ""},
      {"today's form, ID of two letters", "W3XYZ>APRS::N0CALL   :Hello{AB", "W3XYZ    :Hello{AB",
       {"W3XYZ    :ackAB"}, ""},
      {"today's form, MM}AA", "W3XYZ>APDR15::N0CALL   :Hi{MM}AA", "W3XYZ    :Hi{MM}AA", {"W3XYZ    :ackMM}"}, ""},
      {"today's form, MM} without AA", "W3XYZ>APDR15::N0CALL   :Hi{MM}", "W3XYZ    :Hi{MM}", {"W3XYZ    :ackMM}"},
       ""},
      {"today's form, ID too long", "W3XYZ>APDR15::N0CALL   :Hi{ABCDEF", "W3XYZ    :Hi{ABCDEF", {"W3XYZ    :ack"},
       ""},
      {"today's form between others", "W3XYZ>APRS::K4ABC    :Meet at 5{2", "", {}, "W3XYZ>K4ABC:Meet at 5{2"},
  };
  for (const Row& row : rows) {
    SetUp();
    Feed(row.line);
    const TrafficState& t = s.traffic;
    EXPECT_EQ(t.inCount, row.stored.empty() ? 0 : 1) << row.name;
    EXPECT_EQ(t.inMsg[1], row.stored) << row.name;
    EXPECT_EQ(SentTexts(), row.sent) << row.name;
    EXPECT_EQ(RTrim(s.tables.mailRing[1]), row.mail) << row.name;
    EXPECT_EQ(s.tables.mailIdx, row.mail.empty() ? 0 : 1) << row.name;
    // The label is the same for each row, including those that store and send nothing.
    EXPECT_EQ(s.core.statusLabel, "Msg:") << row.name;
  }
}

TEST_F(MessageTest, OddLinesDoNoHarm) {
  const std::string lines[] = {
      "W3XYZ>VELK:N0CALL   :",          "W3XYZ>VELK:N0CALL   :{",
      "W3XYZ>VELK:N0CALL   :ack",       "W3XYZ>VELK:N0CALL   :?AP",
      "W3XYZ>VELK:BLN1     :",          "W3XYZ>VELK:BLN1     :{{{",
      "W3XYZ>VELK:K4ABC    :",          "W3XYZ>VELK:-        :x",
      "W3XYZ>VELK:         :blank addressee{1",
      "W3XYZ>VELK:N0CALL   :" + std::string(200, 'x'),
  };
  // The lines go into the same station one after another, so the bounds are checked while the
  // buffers fill.
  for (const std::string& line : lines) {
    Feed(line);
    EXPECT_LE(s.traffic.inCount, kMsgLinesTotal) << line;
  }
  // Called directly with a colon past the end of the line.
  ReceiveMessage(s, "W3XYZ>VELK", 40, "W3XYZ     ");
  // The colon position 30 lies beyond the five characters of "short". The functions must cope with
  // such a position, and with empty strings, when they are called without the usual parsing before
  // them.
  StoreBulletin(s, "short", 30, "W3XYZ     ", "BLN1");
  StoreMail(s, "", 5, "", "");
  AckReceived(s, "", ' ');
  EXPECT_LE(s.traffic.msgs.bulletinCount, kBulletinTop);
}

TEST_F(MessageTest, StoredMessageShowsTheScreenLogsAndSounds) {
  Feed("W3XYZ>VELK:N0CALL   :Hello there{3");
  EXPECT_EQ(s.core.screenMode, ScreenMode::Messages);
  // The number "{3" is stored with the line but is left out both on the screen and in the log.
  EXPECT_EQ(TextRow(23), "Fm W3XYZ    :Hello there");
  EXPECT_EQ(RTrim(s.tables.AllLog[static_cast<std::size_t>(s.tables.allCount)]), "W3XYZ     Hello there");
  int tones = 0;
  for (const auto& note : s.recordingSpeaker.notes) tones += note.frequencyHz == 1000 && note.ticks == 3 ? 1 : 0;
  EXPECT_EQ(tones, 2);  // the screen's and the new message's
}

TEST_F(MessageTest, RejectionSoundsThreeTonesAndChangesNothing) {
  Feed("W3XYZ>VELK:N0CALL   :rej4");
  ASSERT_EQ(s.recordingSpeaker.notes.size(), 3u);
  EXPECT_EQ(s.recordingSpeaker.notes[0].frequencyHz, 800);
  EXPECT_EQ(s.recordingSpeaker.notes[1].frequencyHz, 1900);
  EXPECT_EQ(s.recordingSpeaker.notes[2].frequencyHz, 500);
  s.cfg.soundOff = -1;
  // Forgets the first three tones, so that the check below sees only what the second rejection
  // sounded with the sound switched off.
  s.recordingSpeaker.notes.clear();
  Feed("W3XYZ>VELK:N0CALL   :rej4");
  EXPECT_TRUE(s.recordingSpeaker.notes.empty());
}

TEST_F(MessageTest, RepeatedMessageIsCountedAndAcknowledgedAgain) {
  const std::string line = "W3XYZ>VELK:N0CALL   :Hello there{3";
  Feed(line);
  // SentTexts hands over what was sent since its last call. Calling it here discards the first
  // acknowledgement, so each pass below sees only its own.
  SentTexts();
  for (int repeat = 1; repeat <= 3; ++repeat) {
    Feed(line);
    EXPECT_EQ(s.traffic.inCount, 1) << "repeat " << repeat;
    // The count belongs to the stored line and grows with each copy. The copy is acknowledged
    // again because a sender that missed the first answer would go on retrying.
    EXPECT_EQ(s.traffic.msgs.inDup[1], repeat);
    EXPECT_EQ(s.core.statusLabel, "DUPE[" + std::to_string(repeat) + "] " + line) << "repeat " << repeat;
    EXPECT_EQ(SentTexts(), std::vector<std::string>{"W3XYZ    :ack3"}) << "repeat " << repeat;
  }
  // Another text from the same sender is a new message.
  Feed("W3XYZ>VELK:N0CALL   :Second one{4");
  EXPECT_EQ(s.traffic.inCount, 2);
}

// Today's rules: a message without an ID is not answered; a retry (the
// same sender and ID, whatever its reply-ack or whether its line was
// killed) is answered each time but shown and sounded once; a reply-ack is
// not part of the shown text.
TEST_F(MessageTest, TodaysAcknowledgementRules) {
  // Counts the 1000 Hz notes of three ticks and then forgets all notes, so each call covers only
  // what sounded since the one before.
  const auto newMessageTones = [&] {
    int tones = 0;
    for (const auto& note : s.recordingSpeaker.notes) tones += note.frequencyHz == 1000 && note.ticks == 3 ? 1 : 0;
    s.recordingSpeaker.notes.clear();
    return tones;
  };
  s.cfg.todaysForms = true;
  Feed("W3XYZ>APRS::N0CALL   :no id here");
  EXPECT_EQ(s.traffic.inCount, 1);
  EXPECT_TRUE(SentTexts().empty()) << "a message without an ID gets no ack";
  s.cfg.todaysForms = false;
  Feed("W3XYZ>APRS::N0CALL   :no id either");
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"W3XYZ    :ack"}) << "the old forms answer every message";

  // A new start removes the two messages without an ID, so that the counts below begin at 0.
  SetUp();
  s.cfg.todaysForms = true;
  // AB is the message's own ID and the 1 after the brace is the reply-ack. The answer repeats only
  // the ID with its brace, ":W3XYZ    :ackAB}", whatever reply-ack came in.
  Feed("W3XYZ>APRS::N0CALL   :Hello{AB}1");
  EXPECT_EQ(TextRow(23), "Fm W3XYZ    :Hello");
  EXPECT_EQ(RTrim(s.tables.AllLog[static_cast<std::size_t>(s.tables.allCount)]), "W3XYZ     Hello");
  EXPECT_EQ(SentTexts(), std::vector<std::string>{":W3XYZ    :ackAB}"});
  EXPECT_EQ(newMessageTones(), 2);  // the screen's and the new message's
  // The retry carries another reply-ack.
  Feed("W3XYZ>APRS::N0CALL   :Hello{AB}2");
  EXPECT_EQ(s.traffic.inCount, 1);
  EXPECT_EQ(SentTexts(), std::vector<std::string>{":W3XYZ    :ackAB}"});
  EXPECT_EQ(newMessageTones(), 0);
  // Read and killed, then retried once more: answered, not shown again.
  KillOldest(s);
  // The kill works because the stored message had brought up the messages screen. From here on the
  // retry can no longer be recognised by a stored line, so the station must remember sender and ID
  // separately from the buffer.
  ASSERT_EQ(s.traffic.inCount, 0);
  Feed("W3XYZ>APRS::N0CALL   :Hello{AB}1");
  EXPECT_EQ(s.traffic.inCount, 0);
  EXPECT_EQ(SentTexts(), std::vector<std::string>{":W3XYZ    :ackAB}"});
  EXPECT_EQ(newMessageTones(), 0);
  // The same ID from another sender is another message.
  Feed("K4ABC>APRS::N0CALL   :Hello{AB}1");
  EXPECT_EQ(s.traffic.inCount, 1);
}

TEST_F(MessageTest, FullBuffersRejectWithTheDigit) {
  struct Row {
    const char* name;
    int outLines, inLines;
    std::string answer;
    int inCountAfter;
  };
  // The limit of 22 applies to both buffers together: 4 + 18 and 0 + 22 leave no room, whereas 4 +
  // 17 = 21 leaves one slot. A rejection stores nothing, and it carries the digit of the message
  // as an acknowledgement does.
  const Row rows[] = {
      {"22 lines between both buffers", 4, 18, "W3XYZ    :rej7", 18},
      {"22 incoming lines", 0, 22, "W3XYZ    :rej7", 22},
      {"one slot left", 4, 17, "W3XYZ    :ack7", 18},
  };
  for (const Row& row : rows) {
    SetUp();
    // Answered own lines, so nothing of them is sent.
    for (int i = 0; i < row.outLines; ++i) AddOwnLine("To K4ABC    :*ACK* ok{" + std::to_string(i + 1));
    for (int i = 0; i < row.inLines; ++i) AddIncoming("K4ABC    :old " + std::to_string(i) + "{1");
    Feed("W3XYZ>VELK:N0CALL   :Are you there{7");
    EXPECT_EQ(SentTexts(), std::vector<std::string>{row.answer}) << row.name;
    EXPECT_EQ(s.traffic.inCount, row.inCountAfter) << row.name;
  }
}

TEST_F(MessageTest, SlaveStationAcknowledgesNothing) {
  // A stationMode of -1 makes this a slave station: it stores the message but sends no answer.
  s.tables.stationMode = -1;
  Feed("W3XYZ>VELK:N0CALL   :Hello there{3");
  EXPECT_EQ(s.traffic.inCount, 1);
  EXPECT_TRUE(SentTexts().empty());
}

TEST_F(MessageTest, MessageInTheDestinationIsStoredWithoutAnswer) {
  // The message is passed in ready to store, so no parsing comes before it. The stored text has no
  // colon after the sender and no number.
  StoreIncoming(s, "W3XYZ>N0CALL:direct text", std::string("W3XYZ    ") + "direct text");
  EXPECT_EQ(s.traffic.inCount, 1);
  EXPECT_EQ(s.traffic.inMsg[1], "W3XYZ    direct text");
  EXPECT_TRUE(SentTexts().empty());
}

TEST_F(MessageTest, DirectedQueryAnswersAtOnceAndLongOnesAreMessagesToo) {
  // The next position is put 900 s away, so the query must have moved it if it is due now.
  s.traffic.positNext = s.Mono() + 900;
  Feed("W3XYZ>VELK:N0CALL   :?APRSP");
  EXPECT_EQ(s.traffic.positNext, s.Mono());  // no random spread
  EXPECT_EQ(s.traffic.inCount, 0);
  // With more text after it the query no longer stands alone, so the line is stored as a message.
  Feed("W3XYZ>VELK:N0CALL   :?APRSP and hello{5");
  EXPECT_EQ(s.traffic.inCount, 1);
}

TEST_F(MessageTest, AcknowledgementMarksTheMatchingLineOnly) {
  struct Row {
    const char* name;
    std::string ack;
    std::vector<bool> marked;  // lines 1..3
  };
  const Row rows[] = {
      {"right station and digit", "W3XYZ>VELK:N0CALL   :ack1", {true, false, false}},
      {"wrong digit", "W3XYZ>VELK:N0CALL   :ack5", {false, false, false}},
      {"other station's digit", "K4ABC>VELK:N0CALL   :ack1", {false, false, false}},
      {"upper-case ack", "K4ABC>VELK:N0CALL   :ACK3", {false, false, true}},
      {"today's form", "W3XYZ>APRS::N0CALL   :ack2", {false, true, false}},
      {"today's form with a reply-ack", "W3XYZ>APRS::N0CALL   :ack1}", {true, false, false}},
      {"AA of an incoming MM}AA", "W3XYZ>APRS::N0CALL   :Sure{7}2", {false, true, false}},
  };
  for (const Row& row : rows) {
    SetUp();
    AddOwnLine("To W3XYZ    :first msg{1");
    AddOwnLine("To W3XYZ    :second{2");
    AddOwnLine("To K4ABC    :other{3");
    s.traffic.msgNext[1] = s.traffic.msgNext[2] = s.traffic.msgNext[3] = s.Mono() + 100;
    Feed(row.ack);
    const char* texts[] = {"", "To W3XYZ    :first msg{1", "To W3XYZ    :second{2", "To K4ABC    :other{3"};
    for (int i = 1; i <= 3; ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      // Own lines are numbered from 1, while `marked` starts at 0.
      EXPECT_EQ(s.traffic.outState[at].outcome == OutcomeState::Acked, row.marked[i - 1]) << row.name << ", line " << i;
      EXPECT_EQ(s.traffic.outMsg[at], texts[i]) << row.name << ": the text stays as it was sent";
    }
  }
}

TEST_F(MessageTest, OnlyTheOldestLinePerStationIsInFlightUntilAcknowledged) {
  AddOwnLine("To W3XYZ    :first msg{1");
  AddOwnLine("To W3XYZ    :second{2");
  // Both lines go to W3XYZ, so only the first is sent; the second stays back until the first has
  // been answered.
  SendMessages(s, "");
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"W3XYZ    :first msg{1"});

  s.manualClock.Advance(3);
  Feed("W3XYZ>VELK:N0CALL   :ack1");
  EXPECT_EQ(s.traffic.outMsg[1], "To W3XYZ    :first msg{1");
  EXPECT_EQ(s.traffic.outState[1].outcome, OutcomeState::Acked);
  // The acknowledgement itself releases the second line, with no call to SendMessages in the test.
  // Its period is then 8 * 1.5 + 2 = 14.
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"W3XYZ    :second{2"});
  EXPECT_EQ(s.traffic.msgPeriod[2], 14);  // started over at 8, then one step of decay
  // The same acknowledgement again marks nothing more.
  Feed("W3XYZ>VELK:N0CALL   :ack1");
  EXPECT_EQ(s.traffic.outMsg[2], "To W3XYZ    :second{2");
}

// What became of an own line stands beside its text on the messages
// screen: waiting (and how often sent), acked, or given up after the last
// try; the text is never written over.
TEST_F(MessageTest, TheOutcomeStandsBesideTheText) {
  AddOwnLine("To W3XYZ    :hello there{1");
  AddOwnLine("To K4ABC    :anyone home?{2");
  AddOwnLine("To BLN1     :net tonight{3");
  auto shown = [&](int line) {
    s.core.screenMode = ScreenMode::Messages;
    ShowMessages(s);
    const int row = s.core.textRows - 1 - s.traffic.inCount - s.traffic.outCount + line - 1;
    return RTrim(s.screen.TextRow(row));
  };
  // The outcome ends at column 80, so the padding shrinks as it grows: 72 + 8 for " waiting", 68 +
  // 12 for " waiting, 1x", 67 + 13 for " given up 10x".
  EXPECT_EQ(shown(1), Pad("To W3XYZ    :hello there", 72) + " waiting");
  SendMessages(s, "");
  EXPECT_EQ(shown(1), Pad("To W3XYZ    :hello there", 68) + " waiting, 1x");
  // Nobody acknowledges a bulletin, so its row says how often it was sent and not that it is
  // waiting.
  EXPECT_EQ(shown(3), Pad("To BLN1     :net tonight", 72) + " sent 1x");
  Feed("W3XYZ>VELK:N0CALL   :ack1");
  EXPECT_EQ(shown(1), Pad("To W3XYZ    :hello there", 74) + " acked");
  // Unanswered: tried until the last send, then given up and sent no more.
  for (int i = 0; i < 40; ++i) {
    s.manualClock.Advance(1300);
    SendMessages(s, "");
  }
  EXPECT_EQ(s.traffic.outState[2].sends, kMaxMessageSends);
  EXPECT_EQ(shown(2), Pad("To K4ABC    :anyone home?", 67) + " given up 10x");
  EXPECT_EQ(s.traffic.outMsg[2], "To K4ABC    :anyone home?{2");
  // Nothing counts as waiting any more: one line is acknowledged, one is given up, and the
  // bulletin expects no answer.
  EXPECT_EQ(MessagesWaiting(s.traffic), 0);
  // A text that reaches the outcome yields its end to it on the screen only.
  const std::string longText(67, 'x');
  s.traffic.outMsg[1] = "To W3XYZ    :" + longText + "{1";
  // The heading takes 13 columns and " acked" six. That leaves 61 for the text: 60 characters and
  // the "~" that marks the cut.
  EXPECT_EQ(shown(1), "To W3XYZ    :" + std::string(60, 'x') + "~ acked");
}

TEST_F(MessageTest, RetriesDecayUntilTheAcknowledgementStopsThem) {
  // The keys are queued before the entry starts: the addressee, Enter, the text, Enter. The line
  // goes out at once, which raises its period from 8 to 14.
  s.keys.PushText("w3xyz\rHI\r");
  EnterMessage(s);
  ASSERT_EQ(s.traffic.outCount, 1);
  EXPECT_EQ(s.traffic.outMsg[1], "To W3XYZ    :HI    {1");
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"W3XYZ    :HI    {1"});
  EXPECT_EQ(RTrim(s.tables.AllLog[static_cast<std::size_t>(s.tables.allCount)]), ">W3XYZ    :HI    {1");

  // Housekeeping every 5 s: each retry waits 1.5 times longer plus 2 s.
  std::vector<double> periods;
  std::vector<double> sendTimes;
  for (int pass = 0; pass < 60; ++pass) {
    s.manualClock.Advance(5);
    TransmitService(s);
    const std::vector<std::string> sent = SentTexts();
    // The frame is searched for because one housekeeping pass may send other frames as well.
    if (std::find(sent.begin(), sent.end(), "W3XYZ    :HI    {1") != sent.end()) {
      periods.push_back(s.traffic.msgPeriod[1]);
      sendTimes.push_back(s.Mono().seconds);
    }
  }
  // From 14 the period goes to 14 * 1.5 + 2 = 23, then 23 * 1.5 + 2 = 36.5, and so on. The passes
  // cover 300 s and come every 5 s, so the retries fall at about 15, 40, 80, 140 and 230 s; the
  // sixth would come after the end.
  const std::vector<double> expected = {23, 36.5, 56.75, 87.125, 132.6875};
  ASSERT_EQ(periods.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(periods[i], expected[i]) << "retry " << i;

  Feed("W3XYZ>VELK:N0CALL   :ack1");
  SentTexts();
  for (int pass = 0; pass < 720; ++pass) {  // an hour
    s.manualClock.Advance(5);
    TransmitService(s);
  }
  // Other transmissions may go on during the hour, but no frame may still name the acknowledged
  // station.
  for (const std::string& text : SentTexts()) EXPECT_EQ(text.find("W3XYZ"), std::string::npos) << text;
  EXPECT_EQ(s.traffic.msgPending, 0);
}

TEST_F(MessageTest, RetriesStopAtTheCeiling) {
  s.cfg.maxInterval = 60;
  AddOwnLine("To W3XYZ    :anyone{1");
  for (int pass = 0; pass < 100; ++pass) {
    TransmitService(s);
    s.manualClock.Advance(5);
  }
  // The period grows over 14, 23, 36.5 and 56.75. The next step would be 87.125 and is held at the
  // configured 60.
  EXPECT_EQ(s.traffic.msgPeriod[1], 60);
}

TEST_F(MessageTest, EnteringMessages) {
  struct Row {
    const char* name;
    std::string previousLine;  // an own line already there, "" none
    std::string incoming;      // a received line already there, "" none
    int stationMode;
    std::string keys;
    std::string line;          // the new own line, "" when cancelled
  };
  // A received or earlier own line can supply the default addressee, and for a bulletin the digit
  // moves on, with 9 followed by 0. The short texts "HI" and "again" get four blanks before their
  // number, while "Hello there" gets none. The addressee is cut at nine characters and the text at
  // 67.
  const Row rows[] = {
      {"plain", "", "", 0, "w3xyz\rHI\r", "To W3XYZ    :HI    {1"},
      {"leading blank dropped", "", "", 0, " w3xyz\rHello there\r", "To W3XYZ    :Hello there{1"},
      {"named path", "", "", 0, "k4abc/wd\rHello there\r", "WD K4ABC    :Hello there{1"},
      {"path only keeps the default", "To K4ABC    :*ACK* ok{1", "", 0, "/wd\rthanks again\r",
       "WD K4ABC    :thanks again{1"},
      {"default from the previous line", "To K4ABC    :*ACK* ok{1", "", 0, "\ragain\r", "To K4ABC    :again    {1"},
      {"default from the newest received", "", "W3XYZ    :hi{1", 0, "\rhello back\r", "To W3XYZ    :hello back{1"},
      {"bulletin default moves on", "To BLN3     :news{3", "", 0, "\rmore news\r", "To BLN4     :more news{1"},
      {"bulletin 9 wraps to 0", "To BLN9     :news{3", "", 0, "\rmore news\r", "To BLN0     :more news{1"},
      {"long addressee cut", "", "", 0, "abcdefghijkl\rtext text\r", "To ABCDEFGHI:text text{1"},
      {"long text cut", "", "", 0, "w3xyz\r" + std::string(70, 'x') + "\r",
       "To W3XYZ    :" + std::string(67, 'x') + "{1"},
      {"empty text cancels", "", "", 0, "w3xyz\r\r", ""},
      {"no addressee at all cancels", "", "", 0, "\rtext\r", ""},
      {"slave cannot send a message", "", "", -1, "w3xyz\rHI\r", ""},
      {"slave can send a bulletin", "", "", -1, "bln1\rnet tonight\r", "To BLN1     :net tonight{1"},
      {"log note is not sent", "", "", 0, "log\rcalled the club\r", ""},
  };
  for (const Row& row : rows) {
    SetUp();
    // Set after SetUp, which starts the station anew for each row.
    s.tables.stationMode = row.stationMode;
    if (!row.previousLine.empty()) AddOwnLine(row.previousLine);
    if (!row.incoming.empty()) AddIncoming(row.incoming);
    const int before = s.traffic.outCount;
    s.keys.PushText(row.keys);
    EnterMessage(s);
    if (row.line.empty()) {
      EXPECT_EQ(s.traffic.outCount, before) << row.name;
      // Lines are counted from 1, so before + 1 is the slot that a new line would have taken. A
      // cancelled entry must leave it empty and must not use up a message number.
      EXPECT_TRUE(s.traffic.outMsg[static_cast<std::size_t>(before + 1)].empty()) << row.name;
      EXPECT_EQ(s.traffic.msgs.msgSeq, 0) << row.name;
    } else {
      ASSERT_EQ(s.traffic.outCount, before + 1) << row.name;
      EXPECT_EQ(s.traffic.outMsg[static_cast<std::size_t>(before + 1)], row.line) << row.name;
    }
  }
}

TEST_F(MessageTest, LogNoteGoesToTheLogOnly) {
  s.keys.PushText("log\rcalled the club\r");
  EnterMessage(s);
  // The leading ">" marks an entry written by the operator, as for a message that is sent.
  EXPECT_EQ(RTrim(s.tables.AllLog[static_cast<std::size_t>(s.tables.allCount)]), ">LOG      :called the club");
  EXPECT_TRUE(SentTexts().empty());
}

TEST_F(MessageTest, TheDefaultAddresseeIsShownWhileAsking) {
  struct Row {
    const char* name;
    std::string previousLine;
    std::string hint;  // what the addressee row shows beside the field
  };
  const Row rows[] = {
      {"previous addressee", "To K4ABC    :*ACK* ok{1", "(Enter: K4ABC)"},
      {"the next bulletin number", "To BLN3     :news{3", "(Enter: BLN4)"},
      {"no default", "", ""},
  };
  for (const Row& row : rows) {
    SetUp();
    if (!row.previousLine.empty()) AddOwnLine(row.previousLine);
    std::string shown;
    // The row is worked out before the entry begins. The prompt stands two rows above the last
    // text row, and one higher for each received line.
    const int entryRow = s.core.textRows - 2 - s.traffic.inCount;
    // The callback runs while the prompt waits with an empty field, so it sees the hint before any
    // key is typed. It then queues the keys that let EnterMessage finish.
    testing::PromptWatcher watcher(s.manualClock, s.keys, [&] {
      shown = s.screen.TextRow(entryRow);
      s.keys.PushText("\rthanks\r");
      return true;
    });
    Waiter* before = s.waiter;
    s.waiter = &watcher;
    EnterMessage(s);
    // The watcher ends with this pass of the loop, so the station must get its former waiter back
    // before that.
    s.waiter = before;
    EXPECT_EQ(Left(shown, 4), "To:_") << row.name;
    EXPECT_EQ(RTrim(Mid(shown, 26)), row.hint) << row.name;
  }
}

TEST_F(MessageTest, AMessageTypedWhileTheLinkIsDownWaitsForIt) {
  auto down = std::make_unique<MemorySerial>();
  // The reference is taken before the port moves into the station, since the test still has to
  // read it and to switch the link on.
  MemorySerial& port = *down;
  port.SetUp(false);
  s.radio.port = std::move(down);
  s.keys.PushText("w3xyz\rhello\r");
  EnterMessage(s);
  ASSERT_EQ(s.traffic.outCount, 1);
  EXPECT_EQ(port.Written(), "") << "nothing was written to a link that is down";
  EXPECT_EQ(s.screen.TextRow(1).find("Sending to TNC"), std::string::npos);
  EXPECT_LE(s.traffic.msgNext[1], s.Mono()) << "the first try is still due";
  // A send would have raised the period from 8 to 14. Together with the unchanged due time this
  // keeps the message ready for the first moment at which the link is back.
  EXPECT_EQ(s.traffic.msgPeriod[1], 8) << "no try was used up";

  s.core.cmdKey = "X";  // the XMT menu forces the lines out: still nothing
  SendMessages(s, "M");
  EXPECT_EQ(port.Written(), "");

  port.SetUp(true);
  s.core.cmdKey.clear();
  // No clock step is needed: the line has been due since it was entered.
  SendMessages(s, "");
  EXPECT_NE(port.Written().find("hello"), std::string::npos) << "sent once the link is back";
}

TEST_F(MessageTest, HookedStationIsTheDefaultAndIsReleased) {
  s.tables.positCount = 1;
  s.tables.Posits[1].record = ReadPositRecord(NewPositRecord(Call10("K4ABC-7"), "211430 "));
  // Hooks the station at index 1. Its call becomes the default addressee when Enter is pressed on
  // an empty field, and the hook is released (-1) once the message is entered.
  s.core.hookedLine = 1;
  s.keys.PushText("\rover\r");
  EnterMessage(s);
  EXPECT_EQ(s.traffic.outMsg[1], "To K4ABC-7  :over    {1");
  EXPECT_EQ(s.core.hookedLine, -1);
}

TEST_F(MessageTest, MessageNumbersCycleOneToNine) {
  std::string digits;
  for (int i = 0; i < 10; ++i) {
    s.keys.PushText("w3xyz\rmessage " + std::to_string(i) + "\r");
    EnterMessage(s);
    // The number is the last character of the stored line, so back() reads it.
    digits += s.traffic.outMsg[static_cast<std::size_t>(s.traffic.outCount)].back();
    // Answered and erased, to make room for the next.
    SetMid(s.traffic.outMsg[static_cast<std::size_t>(s.traffic.outCount)], 14, "*ACK* ");
    // EraseOwnLine works only on the messages screen. The "*ACK* " just written makes this line
    // the one it picks.
    s.core.screenMode = ScreenMode::Messages;
    EraseOwnLine(s);
  }
  // After 9 the numbering starts again at 1; 0 is not used.
  EXPECT_EQ(digits, "1234567891");
}

TEST_F(MessageTest, FullOwnBufferNeedsAnAnsweredLine) {
  // None of the nine lines is answered, so nothing may be erased to make room and the entry is
  // refused with a notice and a bell.
  for (int i = 1; i <= 9; ++i) AddOwnLine("To K4ABC    :line " + std::to_string(i) + "{" + std::to_string(i));
  s.keys.PushText("w3xyz\rone more\r");
  EnterMessage(s);
  EXPECT_EQ(s.traffic.outCount, 9);
  EXPECT_EQ(TextRow(s.core.textRows - 1), " *** Outgoing MSG buffer full!");
  EXPECT_EQ(s.recordingSpeaker.bells, 1);

  // One answered line is erased to make room.
  s.keys.Clear();
  // Position 14 is the first character of the text: three characters for the path, nine for the
  // addressee and one for the colon come before it.
  SetMid(s.traffic.outMsg[4], 14, "*ACK* ");
  s.keys.PushText("w3xyz\rone more\r");
  EnterMessage(s);
  EXPECT_EQ(s.traffic.outCount, 9);
  EXPECT_EQ(Mid(s.traffic.outMsg[4], 14, 6), "line 5");
  EXPECT_EQ(s.traffic.outMsg[9], "To W3XYZ    :one more{1");

  // Both buffers together hold at most 22 lines.
  SetUp();
  for (int i = 0; i < 22; ++i) AddIncoming("K4ABC    :old{1");
  s.keys.PushText("w3xyz\rone more\r");
  EnterMessage(s);
  EXPECT_EQ(s.traffic.outCount, 0);
}

TEST_F(MessageTest, ErasingOwnLines) {
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    std::string screenMode;
    std::vector<std::string> left;  // addressee + text start of the lines left
  };
  // The first three cases show the order of choice: an answered line goes before an unanswered
  // message, and a message before a bulletin, even when the bulletin is older.
  const Row rows[] = {
      {"answered line first", {"To W3XYZ    :one{1", "To K4ABC    :*ACK* wo{2", "To BLN1     :news{3"}, "MSGS",
       {"To W3XYZ    :one{1", "To BLN1     :news{3"}},
      {"else the first message", {"To BLN1     :news{3", "To W3XYZ    :one{1", "To K4ABC    :two{2"}, "MSGS",
       {"To BLN1     :news{3", "To K4ABC    :two{2"}},
      {"else the oldest bulletin", {"To BLN1     :news{3", "To BLN2     :more{4"}, "MSGS", {"To BLN2     :more{4"}},
      {"not on another screen", {"To W3XYZ    :one{1"}, "MAP", {"To W3XYZ    :one{1"}},
      {"nothing to erase", {}, "MSGS", {}},
  };
  for (const Row& row : rows) {
    SetUp();
    for (const std::string& line : row.lines) AddOwnLine(line);
    s.traffic.msgNext[2] = MonoTime{1234};
    s.core.screenMode = ScreenModeNamed(row.screenMode);
    EraseOwnLine(s);
    ASSERT_EQ(s.traffic.outCount, static_cast<int>(row.left.size())) << row.name;
    for (std::size_t i = 0; i < row.left.size(); ++i) {
      EXPECT_EQ(s.traffic.outMsg[i + 1], row.left[i]) << row.name << ", line " << i + 1;
    }
    // The slot behind the last remaining line must be emptied, or the text of the line that moved
    // down would stand there twice.
    EXPECT_TRUE(s.traffic.outMsg[row.left.size() + 1].empty()) << row.name;
  }
}

TEST_F(MessageTest, ErasedLineTakesItsTimesAlong) {
  AddOwnLine("To W3XYZ    :*ACK* ne{1");
  AddOwnLine("To K4ABC    :two{2");
  // Gives the second line a time and a period of its own. When it moves to slot 1 both must move
  // with it, otherwise it would be retried on the erased line's schedule.
  s.traffic.msgNext[2] = s.Mono() + 300;
  s.traffic.msgPeriod[2] = 56.75;
  s.core.screenMode = ScreenMode::Messages;
  EraseOwnLine(s);
  EXPECT_EQ(s.traffic.msgNext[1], s.Mono() + 300);
  EXPECT_EQ(s.traffic.msgPeriod[1], 56.75);
}

TEST_F(MessageTest, ErasingTheOldestBulletinSendsTheNextAtOnce) {
  AddOwnLine("To BLN1     :news{3");
  AddOwnLine("To BLN2     :more{4");
  s.traffic.msgNext[2] = s.Mono() + 500;
  s.core.screenMode = ScreenMode::Messages;
  EraseOwnLine(s);
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"BLN2     :more{4"});
  // The remaining bulletin was not due for 500 s. It is sent at once with its period started over
  // at 8, and that send makes it 14.
  EXPECT_EQ(s.traffic.msgPeriod[1], 14);
}

TEST_F(MessageTest, KillingTheOldestReceivedMessage) {
  AddIncoming("W3XYZ    :one{1");
  AddIncoming("K4ABC    :two{2");
  s.traffic.msgs.inDup[2] = 3;
  s.core.screenMode = ScreenMode::Map;
  KillOldest(s);
  EXPECT_EQ(s.traffic.inCount, 2);  // only on the messages screen
  s.core.screenMode = ScreenMode::Messages;
  KillOldest(s);
  EXPECT_EQ(s.traffic.inCount, 1);
  EXPECT_EQ(s.traffic.inMsg[1], "K4ABC    :two{2");
  // The count of copies moves down together with its message, from slot 2 to slot 1.
  EXPECT_EQ(s.traffic.msgs.inDup[1], 3);
  KillOldest(s);
  // The call above took the last message; this one meets an empty buffer and must leave the count
  // at 0.
  KillOldest(s);
  EXPECT_EQ(s.traffic.inCount, 0);
}

TEST_F(MessageTest, MessagesScreenOnTheCharacterGrid) {
  AddOwnLine("To W3XYZ    :*ACK* msg{1");
  AddOwnLine("WD K4ABC    :Hi    {2");
  AddIncoming("W3XYZ    :Hello there{3");
  AddIncoming("K4ABC    :no number");
  ShowMessages(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Messages);
  // The own lines stand above the received ones and the last line is on row 23, so four lines
  // begin on row 20. The path WD stays in front of an own line, whereas received lines are headed
  // Fm.
  const std::vector<std::pair<int, std::string>> expected = {
      {2, "    ALL MESSAGES TO/FROM YOU"},
      {4, " You may have a max of 10 outgoing  or 23 incoming lines until the screen fills."},
      {5, " Then msgs will be REJected.   Use E to erase your lines or  K to kill old msgs."},
      {6, " For minimum QRM,  please choose the minimum  UNPROTO  path for real time chats."},
      {19, ""},
      {20, Pad("To W3XYZ    :*ACK* msg", 74) + " acked"},  // acked by an older version
      {21, Pad("WD K4ABC    :Hi", 72) + " waiting"},
      {22, "Fm W3XYZ    :Hello there"},
      {23, "Fm K4ABC    :no number"},
  };
  for (const auto& [row, text] : expected) EXPECT_EQ(TextRow(row), text) << "row " << row;

  // Fewer lines later: the rows above them are cleared.
  s.traffic.outCount = 0;
  ShowMessages(s);
  EXPECT_EQ(TextRow(20), "");
  EXPECT_EQ(TextRow(21), "");
  EXPECT_EQ(TextRow(22), "Fm W3XYZ    :Hello there");
}

// While a feed runs beside the radio, each sender's row says where the
// sender was last heard; a long text yields its end on the screen only.
TEST_F(MessageTest, SendersSayWhereTheyWereLastHeard) {
  AddIncoming("W3XYZ    :Hello there{3");
  AddIncoming("K4ABC    :" + std::string(66, 'y') + "Z{4");
  AddIncoming("N0NEW    :never heard");
  s.links.heard.Note("W3XYZ", LinkKind::Radio, 0, 1000);
  s.links.heard.Note("K4ABC", LinkKind::Feed, 0, 1000);
  // The mere presence of a feed port turns the marks on, and removing it below turns them off
  // again.
  s.feed.port = std::make_unique<MemorySerial>();
  ShowMessages(s);
  EXPECT_EQ(TextRow(21), Pad("Fm W3XYZ    :Hello there", 77) + "RF");
  // The mark starts at column 78: 13 columns of heading, 62 characters of text, the "~" and a
  // blank come before it. The stored text is not shortened, as the drawing without a feed shows.
  EXPECT_EQ(TextRow(22), "Fm K4ABC    :" + std::string(62, 'y') + "~ NET");
  EXPECT_EQ(RTrim(TextRow(23)), "Fm N0NEW    :never heard");
  s.feed.port.reset();
  s.core.screenMode = ScreenMode::Map;
  ShowMessages(s);
  EXPECT_EQ(TextRow(21), "Fm W3XYZ    :Hello there") << "without a feed, as always";
  EXPECT_EQ(TextRow(22), "Fm K4ABC    :" + std::string(66, 'y') + "Z");
}

TEST_F(MessageTest, OnCgaTheBlocksGoOverWhateverIsShown) {
  s.core.videoMode = DisplayAdapter::Cga;
  s.screen.Print(3, 1, "map text", 15, 0);
  AddOwnLine("To W3XYZ    :Hi    {2");
  AddIncoming("W3XYZ    :Hello there{3");
  ShowMessages(s);
  // On this adapter the message blocks do not take over the screen: the mode stays as it was and
  // the text on row 3 survives.
  EXPECT_EQ(s.core.screenMode, ScreenMode::Map);
  EXPECT_EQ(TextRow(3), "map text");
  EXPECT_EQ(TextRow(22), Pad("To W3XYZ    :Hi", 72) + " waiting");
  EXPECT_EQ(TextRow(23), "Fm W3XYZ    :Hello there");

  // Over the VIEW screen only the own lines are written.
  s.screen.Cls();
  s.core.screenMode = ScreenMode::View;
  ShowMessages(s);
  // The own line keeps row 22 although the received line below it is not drawn, because the
  // received line still counts in the layout.
  EXPECT_EQ(TextRow(22), Pad("To W3XYZ    :Hi", 72) + " waiting");
  EXPECT_EQ(TextRow(23), "");

  // K works on CGA without the messages screen.
  KillOldest(s);
  EXPECT_EQ(s.traffic.inCount, 0);
}

TEST_F(MessageTest, TrafficMonitorKeepsTheLast23AndSkipsRepeats) {
  for (int i = 1; i <= 25; ++i) {
    Feed("W3XYZ>VELK:K4ABC    :note " + std::to_string(i));
    Feed("W3XYZ>VELK:K4ABC    :note " + std::to_string(i));  // heard again via a digipeater
  }
  // Each note counts once, so 25 entries went into 23 slots and the index stands at 25 - 23 = 2.
  // Slot 2 holds the newest note and slot 3, the next to be overwritten, the oldest.
  EXPECT_EQ(s.tables.mailIdx, 2);
  EXPECT_EQ(RTrim(s.tables.mailRing[2]), "W3XYZ>K4ABC:note 25");
  EXPECT_EQ(RTrim(s.tables.mailRing[3]), "W3XYZ>K4ABC:note 3");

  ShowMail(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::TrafficMonitor);
  EXPECT_EQ(TextRow(1), "W3XYZ>K4ABC:note 3");
  EXPECT_EQ(TextRow(23), "W3XYZ>K4ABC:note 25");
  EXPECT_EQ(TextRow(25), "          READING THE MAIL ...    (VELK processing continues)");

  Feed("K4ABC>VELK:W3XYZ    :reply");
  EXPECT_EQ(TextRow(24), "K4ABC>W3XYZ:reply");
  // A new line moves the list up by one row while the monitor is shown: note 25 goes from row 23
  // to 22, and the reply is written on row 24.
  EXPECT_EQ(TextRow(22), "W3XYZ>K4ABC:note 25");
}

}  // namespace
}  // namespace velk
