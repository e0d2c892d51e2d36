// What goes on the air in today's forms and in the old ones: every kind of
// own packet, sent through the real senders to the simulated TNC and
// compared byte by byte.
#include <gtest/gtest.h>

#include "core/Basic.h"
#include "platform/Clock.h"
#include "stations/Tables.h"
#include "traffic/Packets.h"
#include "tnc/TncControl.h"
#include "traffic/Transmit.h"
#include "TrafficTestStation.h"

namespace velk {
namespace {

class TodaysFormsTest : public testing::TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    double wall = 0;
    ASSERT_TRUE(ParseClockText("12-21-2026 14:30:00", wall));
    s.manualClock.Set(wall);
    s.cfg.timeZone = -5;  // local stamps ("/") are five hours behind UTC
    s.cfg.amtorMode = -1;  // no beacon in between
    s.traffic.positNext = s.Mono() + 3600;
  }

  // The one frame a sender put on the air, or all of them joined by " | ".
  std::string Sent() {
    std::string joined;
    // No frame gives an empty text, and a second frame would show up behind the separator, so
    // comparing one string also checks the number of frames.
    for (const std::string& f : NewFrames()) joined += (joined.empty() ? "" : " | ") + f;
    return joined;
  }

  std::string SendMessage(const std::string& line) {
    s.traffic.outCount = 1;
    s.traffic.outMsg[1] = line;
    s.traffic.msgNext[1] = s.Mono() - 1;
    SendMessages(s, "");
    return Sent();
  }

  std::string SendObject(const std::string& record) {
    s.tables.positCount = 1;
    s.tables.Posits[1].record = ReadPositRecord(Pad(record, kPositWidth));
    s.tables.Posits[1].objNext = s.Mono() - 1;
    SendObjects(s);
    return Sent();
  }

  std::string SendOwnPosit(const std::string& record) {
    s.tables.Posits[0].record = ReadPositRecord(Pad(record, kPositWidth));
    s.traffic.positNext = s.Mono() - 1;
    SendPosit(s);
    return Sent();
  }
};

TEST_F(TodaysFormsTest, WhatGoesOnTheAirWithTheToggleOnAndOff) {
  enum class Kind { Message, Object, Posit, Answer };
  struct Row {
    const char* name;
    Kind kind;
    std::string input;  // the message line, the object record or the own record
    std::string off;    // the frame with the toggle off (the old forms)
    std::string on;     // the frame with today's forms
  };
  const std::string head = "N0CALL>VELK,RELAY:";
  const Row rows[] = {
      {"message", Kind::Message, "To N0TEST-9 :hello from velk{1",  //
       head + "N0TEST-9 :hello from velk{1", head + ":N0TEST-9 :hello from velk{1"},
      {"bulletin", Kind::Message, "To BLN1     :Net tonight at 8 pm{2",  //
       head + "BLN1     :Net tonight at 8 pm{2", head + ":BLN1     :Net tonight at 8 pm{2"},
      {"ack", Kind::Answer, "ack",  //
       "W1AW     :ack3", ":W1AW     :ack3"},
      {"reject", Kind::Answer, "rej",  //
       "W1AW     :rej3", ":W1AW     :rej3"},
      {"object live, local stamp", Kind::Object, "FIELD DAY 211430 +211430/3859.11N/07629.15W/object",
       head + "FIELD DAY*211430/3859.11N/07629.15W/object", head + ";FIELD DAY*211930z3859.11N/07629.15W/object"},
      {"object live, short name, UTC stamp", Kind::Object, "EOC       211430 +211935z3859.11N/07629.15W/",
       head + "EOC      *211935z3859.11N/07629.15W/", head + ";EOC      *211935z3859.11N/07629.15W/"},
      {"object killed", Kind::Object, "FIELD DAY 211430 _211430/3859.11N/07629.15W/object",
       head + "FIELD DAY_211430/3859.11N/07629.15W/object", head + ";FIELD DAY_211930z3859.11N/07629.15W/object"},
      {"object without a stamp goes out stamped now", Kind::Object, "FIELD DAY 211430 +******/3859.11N/07629.15W/",
       head + "FIELD DAY*******/3859.11N/07629.15W/", head + ";FIELD DAY*211930z3859.11N/07629.15W/"},
      {"position, local stamp", Kind::Posit, "N0CALL    211430 @211430/3930.00N/10450.00W>090/025moving",
       head + "@211430/3930.00N/10450.00W>090/025moving", head + "@211930z3930.00N/10450.00W>090/025moving"},
      {"position, UTC stamp", Kind::Posit, "N0CALL    211430 @211930z3930.00N/10450.00W>090/025moving",
       head + "@211930z3930.00N/10450.00W>090/025moving", head + "@211930z3930.00N/10450.00W>090/025moving"},
      {"position without a stamp", Kind::Posit, "N0CALL    211430 !******/3930.00N/10450.00W>090/025moving",
       head + "!******/3930.00N/10450.00W>090/025moving", head + "=3930.00N/10450.00W>090/025moving"},
  };
  for (bool todays : {false, true}) {
    s.cfg.todaysForms = todays;
    for (const Row& r : rows) {
      std::string sent;
      switch (r.kind) {
        case Kind::Message: sent = SendMessage(r.input); break;
        case Kind::Object: sent = SendObject(r.input); break;
        case Kind::Posit: sent = SendOwnPosit(r.input); break;
        case Kind::Answer:
          sent = OnAirMessage(s.cfg, AnswerPacket("W1AW", r.input == "ack" ? Answer::Ack : Answer::Reject, "3"));
          break;
      }
      EXPECT_EQ(sent, todays ? r.on : r.off) << r.name << (todays ? " (today's forms)" : " (old forms)");
    }
  }
}

// The own beacon text: with today's forms a status report (an "@DDHHMM/"
// text reads as a broken compressed position today), sent to the
// software's own destination; with the old forms as before.
TEST_F(TodaysFormsTest, TheBeaconGoesOutAsAStatus) {
  struct Row {
    const char* name;
    std::string packet;
    std::string on;
  };
  const Row rows[] = {
      {"start-up text, local stamp", "@211430/VELK 0.4 on line.", ">211930zVELK 0.4 on line."},
      {"UTC stamp", "@211930zNet tonight", ">211930zNet tonight"},
      {"no stamp (space mode)", "Hello from here", ">Hello from here"},
      {"empty text", "@211430/", ">211930z"},
      {"locator beacon kept", "[FN42ab]Grid beacon", "[FN42ab]Grid beacon"},
  };
  for (bool todays : {false, true}) {
    s.cfg.todaysForms = todays;
    for (const Row& r : rows) EXPECT_EQ(OnAirBeacon(s.cfg, s.clock, r.packet), todays ? r.on : r.packet) << r.name;
  }
  // Sent as the station sends it, to the destination of today's forms.
  s.cfg.todaysForms = true;
  s.cfg.amtorMode = 0;
  s.tnc.unprotoCmd = BuildUnprotoCmd(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  s.tables.Beacons[0].record = ReadBeaconRecord(Pad("N0CALL    211430 @211430/VELK 0.4 on line.", kBeaconWidth));
  s.traffic.beaconNext = s.Mono() - 1;
  SendBeacon(s);
  EXPECT_EQ(Sent(), "N0CALL>APZVLK,RELAY:>211930zVELK 0.4 on line.");
}

TEST_F(TodaysFormsTest, PositionsWithMessagingOffAndStampsAcrossTheMonth) {
  // Local time is 01:30 on the 1st with a zone of -5, so UTC is 06:30 on the same day.
  ClockTexts now{"01-01-2027", "01:30:00", false, -5};
  struct Row {
    const char* name;
    std::string packet;
    bool messaging;
    std::string sent;
  };
  // The first character tells two things: @ and = are used with messaging, the slash and ! without
  // it, and @ and the slash are followed by a stamp. For the stamp 312200, day 31 is later than
  // today's 1st and so belongs to December: 22:00 + 5 h is 03:00 on the next day, which after the
  // 31st is the 1st, giving 010300z.
  const Row rows[] = {
      {"stamped, messaging", "@010100/3930.00N/10450.00W>", true, "@010600z3930.00N/10450.00W>"},
      {"stamped, no messaging", "@010100/3930.00N/10450.00W>", false, "/010600z3930.00N/10450.00W>"},
      {"no stamp, messaging", "!******/3930.00N/10450.00W>", true, "=3930.00N/10450.00W>"},
      {"no stamp, no messaging", "!******/3930.00N/10450.00W>", false, "!3930.00N/10450.00W>"},
      // New Year's Eve, local: the day after today's is last month's, and UTC is already the 1st.
      {"local stamp of last month", "@312200/3930.00N/10450.00W>", true, "@010300z3930.00N/10450.00W>"},
      {"UTC stamp kept", "@312200z3930.00N/10450.00W>", true, "@312200z3930.00N/10450.00W>"},
  };
  for (const Row& r : rows) EXPECT_EQ(TodaysPosit(now, r.packet, r.messaging), r.sent) << r.name;
  EXPECT_EQ(UtcNow(now), "010630");
  // The same clock text now counts as UTC already, so the zone of -5 no longer matters.
  now.clockIsUtc = true;
  EXPECT_EQ(UtcNow(now), "010130") << "a UTC clock is not shifted";
}

TEST_F(TodaysFormsTest, ASlaveStationSendsNoPositionAndGridModeKeepsItsLocatorForm) {
  s.cfg.todaysForms = true;
  s.tables.stationMode = -1;
  EXPECT_EQ(SendOwnPosit("N0CALL    211430 @211430/3930.00N/10450.00W>090/025moving"), "");
  s.tables.stationMode = 0;
  s.cfg.gridMode = -1;
  EXPECT_EQ(OnAirPosit(s.cfg, s.clock, s.tables, "[DM79AA]text"), "[DM79AA]text");
}

}  // namespace
}  // namespace velk
