// Own objects: added at the cursor, moved, uplinked, killed and deleted, with
// the records, the type marks and the object schedule they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TableChanges.h"
#include "DryWaiter.h"
#include "PromptWatcher.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "platform/Waiter.h"
#include "stations/Tables.h"
#include "traffic/Objects.h"
#include "traffic/Packets.h"
#include "traffic/SymbolSelect.h"
#include "traffic/Transmit.h"
#include "TrafficTestStation.h"

namespace velk {
namespace {

// The traffic station with the sim TNC, so objects can be sent and read back.
class ObjectTest : public testing::TrafficTest {
 protected:
  // Table tests call this again for each row, so the waiter and cursor text are set after the base
  // class has rebuilt its part of the station. The cursor text is the position that new and moved
  // objects are expected to take over.
  void SetUp() override {
    TrafficTest::SetUp();
    s.waiter = &waiter;
    s.map.cursorText = "3859.11N/07629.15W";
  }
  // Queues all the keys before the call under test, which then reads them as it prompts. The key
  // buffer isn't cleared here, so two calls in a row join into one script: first the name answers,
  // then the editor's.
  void Type(const std::vector<std::string>& answers) {
    waiter.Reset();
    for (const std::string& a : answers) s.keys.PushText(a);
  }
  // WritePositRecord(Posits[i].record) := call + receive time + the record from column 18.
  void SetPosit(int i, const std::string& call, const std::string& fromType) {
    // The call fills columns 1-10, the receive time 11-16 and a blank 17, so the first character
    // of fromType lands in column 18 as the type mark. The position then starts in column 26 and
    // the symbol is in column 44.
    s.tables.Posits[static_cast<std::size_t>(i)].record = ReadPositRecord(Pad(Pad(call, 10) + "201000 " + fromType, 80));
    // The count is only raised here, so filling a lower row keeps the rows above it in the table.
    if (s.tables.positCount < i) s.tables.positCount = i;
  }
  // The editor's answers keeping everything: symbol, course, speed, comment, time, then the confirmation.
  static std::vector<std::string> KeepAll(const std::string& confirm) {
    return {"\r", "\r", "\r", "\r", "\r", confirm + "\r"};
  }
  // Turns the record back into its 80-column text, so the tests can check it by column.
  std::string Posit(int i) const { return WritePositRecord(s.tables.Posits[static_cast<std::size_t>(i)].record); }

  DryWaiter waiter{s.manualClock, s.keys};
};

// The first two Returns get past the prompts before the name; KeepAll then answers the editor, so
// the record shows its defaults: the symbol and the comment "object".
TEST_F(ObjectTest, AddObjectBuildsTheRecordAndStartsItsUplink) {
  s.core.hookedLine = 3;
  Type({"\r", "\r", "FIELD DAY\r"});
  Type(KeepAll("Y"));
  PlaceObject(s);
  ASSERT_EQ(s.tables.positCount, 1);
  EXPECT_EQ(Posit(1), Pad("FIELD DAY 211430 +211430z3859.11N/07629.15W/object", 80));
  // On the air the receive time and the trailing blanks are gone, and the own mark '+' becomes '*'
  // straight after the nine-column name.
  EXPECT_EQ(ObjectPacket(Posit(1)), "FIELD DAY*211430z3859.11N/07629.15W/object");
  EXPECT_EQ(s.tables.Posits[1].objPeriod, kNewObjectPeriod);
  // The due time equals the present moment, which can be compared exactly because the test clock
  // moves only when told to.
  EXPECT_EQ(s.tables.Posits[1].objNext, s.Mono());
  EXPECT_EQ(s.core.hookedLine, -1);
  // An empty buffer shows that the prompts used up the whole script; a key left over would mean
  // the dialog ended early.
  EXPECT_TRUE(s.keys.Empty());

  // On the next pass it goes on the air under its own name.
  s.manualClock.Advance(1);
  SendObjects(s);
  const std::vector<std::string> frames = NewFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_NE(frames[0].find(":FIELD DAY*211430z3859.11N/07629.15W/object"), std::string::npos) << frames[0];
  EXPECT_EQ(frames[0].rfind("N0CALL>", 0), 0u) << frames[0];
}

// Each row ends the dialog at a different point. The last one goes through the whole editor and
// fails only at the confirmation, so the record may be stored only after that answer.
TEST_F(ObjectTest, AddObjectStopsWithoutANameOrAYes) {
  struct Row {
    const char* name;
    std::vector<std::string> keys;
  };
  const std::vector<Row> rows = {
      {"empty name", {"\r", "\r", "\r"}},
      {"blank name", {"\r", "\r", "   \r"}},
      {"answered no", {"\r", "\r", "TRUCK\r", "\r", "\r", "\r", "\r", "\r", "N\r"}},
  };
  for (const Row& row : rows) {
    // The checks below don't stop the loop, so keys left by a failed row would otherwise answer
    // the next row's prompts.
    s.keys.Clear();
    Type(row.keys);
    PlaceObject(s);
    EXPECT_EQ(s.tables.positCount, 0) << row.name;
    EXPECT_TRUE(s.keys.Empty()) << row.name;
  }
}

// BOAT already carries '+', so the add must stop at the notice, before it asks for a name. The "x"
// dismisses the notice and shows up in cmdKey as "X", while "OTHER" stays queued from its "O" on.
TEST_F(ObjectTest, OnlyOneObjectUplinksAtATime) {
  SetPosit(1, "W3ABC", "@201000z3859.11N/07629.15W>");
  SetPosit(2, "BOAT", "+201000z3859.11N/07629.15Ws");
  Type({"x", "OTHER\r"});
  PlaceObject(s);
  EXPECT_EQ(s.tables.positCount, 2);
  // Only the one key of the notice was taken.
  EXPECT_EQ(s.keys.ReadKey(), "O");
  EXPECT_EQ(s.core.cmdKey, "X");
}

// The name matches row 2, so that row is rewritten and the count stays at 2. Its mark goes from
// '*' to '+', and the cursor position replaces 3800.00N/07600.00W.
TEST_F(ObjectTest, AddObjectTakesOverAnEntryOfTheSameName) {
  SetPosit(1, "W3ABC", "@201000z3859.11N/07629.15W>");
  SetPosit(2, "FIELD DAY", "*201000z3800.00N/07600.00W/old object");
  Type({"\r", "\r", "FIELD DAY\r"});
  Type(KeepAll("Y"));
  PlaceObject(s);
  EXPECT_EQ(s.tables.positCount, 2);
  EXPECT_EQ(Mid(Posit(2), 18, 26), "+211430z3859.11N/07629.15W");
}

// The mark, both times and the position change, while the symbol, course, speed and comment
// survive because a bare Return keeps each field.
TEST_F(ObjectTest, MovingAHeardStationMakesItAnOwnObject) {
  SetPosit(1, "W3ABC-9", "@201000z3800.00N/07600.00W>090/030/mobile");
  s.tables.curPosit = 1;
  s.core.hookedLine = 1;
  Type(KeepAll("Y"));
  MoveHookedStation(s);
  EXPECT_EQ(Posit(1), Pad("W3ABC-9   211430 +211430z3859.11N/07629.15W>090/030/mobile", 80));
  EXPECT_EQ(s.tables.Posits[1].objPeriod, kNewObjectPeriod);
  EXPECT_EQ(s.tables.Posits[1].objNext, s.Mono());
  EXPECT_EQ(s.core.hookedLine, -1);

  s.manualClock.Advance(1);
  SendObjects(s);
  const std::vector<std::string> frames = NewFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rfind("N0CALL>", 0), 0u) << frames[0];
  // The name is sent padded to nine columns, so "W3ABC-9" is followed by two blanks before the
  // '*'.
  EXPECT_NE(frames[0].find(":W3ABC-9  *211430z3859.11N/07629.15W>090/030/mobile"), std::string::npos)
      << frames[0];
}

// The character between latitude and longitude selects the symbol table. The cursor text has '/'
// there, but the record's own backslash must survive the move, or the station would change its
// symbol.
TEST_F(ObjectTest, MovingKeepsTheSymbolTableAndAnswerNoChangesNothing) {
  SetPosit(1, "DIGI", "@201000z3800.00N\\07600.00W#PHG5130");
  s.tables.curPosit = 1;
  const std::string before = Posit(1);
  Type(KeepAll("N"));
  MoveHookedStation(s);
  EXPECT_EQ(Posit(1), before);

  Type(KeepAll("Y"));
  MoveHookedStation(s);
  // Twenty-seven columns from 18 reach column 44, so the check takes in the symbol '#' as well as
  // the position.
  EXPECT_EQ(Mid(Posit(1), 18, 27), "+211430z3859.11N\\07629.15W#");
}

// Row 0 is the own station. It keeps its '@' mark instead of becoming an object, and its new
// position goes out through the position report, not the object schedule.
TEST_F(ObjectTest, MovingTheOwnStationRestartsItsPositionReport) {
  s.cfg.positInterval = 600;
  s.tables.curPosit = 0;
  s.map.cursorText = "3900.00N/07700.00W";
  Type(KeepAll("Y"));
  MoveHookedStation(s);
  EXPECT_EQ(Col(Posit(0), 18), '@');
  EXPECT_EQ(Mid(Posit(0), 26, 18), "3900.00N/07700.00W");
  // The interval drops from 600 to 5 and the report is due at once, so the new position is sent
  // without waiting out the old interval.
  EXPECT_EQ(s.cfg.positInterval, 5);
  EXPECT_EQ(s.traffic.positNext, s.Mono());
  EXPECT_NEAR(s.cfg.ownLat, 39, 1e-6);
  // West longitude is stored as a positive number: 07700.00W gives 77.
  EXPECT_NEAR(s.cfg.ownLon, 77, 1e-6);
}

TEST_F(ObjectTest, AnOwnObjectMovesInMasterModeToo) {
  s.tables.stationMode = 1;
  SetPosit(1, "BOAT", "+201000z3800.00N/07600.00Ws");
  s.tables.curPosit = 1;
  Type(KeepAll("Y"));
  MoveHookedStation(s);
  EXPECT_EQ(Mid(Posit(1), 18, 26), "+211430z3859.11N/07629.15W");
}

// The period 20 and the zero due time are start marks: a row that expects 20 afterwards says the
// schedule was not touched. Uplinks are on at -1 and off at 0.
TEST_F(ObjectTest, UplinkToggleAndKill) {
  struct Row {
    const char* name;
    int index;
    char type;
    int uplinks;
    char expectedType;
    double expectedPeriod;  // objPeriod after; the start value is 20
  };
  const std::vector<Row> toggles = {
      {"heard object starts uplinking", 1, '*', -1, '+', kUplinkPeriod},
      {"uplinks off: marked, not scheduled", 1, '*', 0, '+', 20},
      {"a station starts uplinking", 1, '@', -1, '+', kUplinkPeriod},
      {"uplinking object stops", 1, '+', -1, '*', 20},
      {"the own station is no object", 0, '@', -1, '@', 20},
  };
  for (const Row& row : toggles) {
    SetPosit(1, "BOAT", std::string(1, row.type) + "201000z3800.00N/07600.00Ws");
    // SetPosit fills row 1 only, so the mark is also written into row 0 for the case that picks
    // the own station.
    EditRecordText(s.tables.Posits[0].record, [&](std::string& r) { SetMid(r, 18, std::string(1, row.type)); });
    s.tables.Posits[static_cast<std::size_t>(row.index)].objPeriod = 20;
    s.tables.Posits[static_cast<std::size_t>(row.index)].objNext = MonoTime{};
    s.cfg.uplinksEnabled = row.uplinks;
    s.tables.curPosit = row.index;
    UplinkToggle(s);
    EXPECT_EQ(Col(Posit(row.index), 18), row.expectedType) << row.name;
    EXPECT_EQ(s.tables.Posits[static_cast<std::size_t>(row.index)].objPeriod, row.expectedPeriod) << row.name;
  }

  // Only an own object, marked '+', may be killed. Its mark becomes '_' and it is scheduled
  // afresh, because the kill itself has to be transmitted.
  const std::vector<Row> kills = {
      {"uplinking object is killed", 1, '+', -1, '_', kUplinkPeriod},
      {"heard object is left alone", 1, '*', -1, '*', 20},
      {"killed object stays", 1, '-', -1, '-', 20},
  };
  for (const Row& row : kills) {
    SetPosit(1, "BOAT", std::string(1, row.type) + "201000z3800.00N/07600.00Ws");
    s.tables.Posits[1].objPeriod = 20;
    s.tables.Posits[1].objNext = MonoTime{};
    s.tables.curPosit = 1;
    KillObject(s);
    EXPECT_EQ(Col(Posit(1), 18), row.expectedType) << row.name;
    EXPECT_EQ(s.tables.Posits[1].objPeriod, row.expectedPeriod) << row.name;
    // A period still at 20 means no kill was started, so the due time must still be zero;
    // otherwise the kill is due right now.
    EXPECT_EQ(s.tables.Posits[1].objNext, row.expectedPeriod == 20 ? MonoTime{} : s.Mono()) << row.name;
  }
}

// A heard object keeps its sender's tag in columns 77-80; taken over, only
// the object's own text goes on the air.
TEST_F(ObjectTest, ATakenOverObjectIsSentWithoutItsOwnerTag) {
  struct Row {
    const char* name;
    void (*takeOver)(Station&);
    std::vector<std::string> keys;
  };
  const std::vector<Row> rows = {
      {"uplink", [](Station& s) { UplinkToggle(s); }, {}},
      {"move", MoveHookedStation, KeepAll("Y")},
  };
  for (const Row& row : rows) {
    // Starts each row from a fresh station, so the object taken over by the row before can't count
    // as a second own object.
    SetUp();
    s.cfg.uplinksEnabled = -1;
    SetPosit(1, "EVENT", "*201000z3859.11N/07629.15W/Event site");
    EditRecordText(s.tables.Posits[1].record, [&](std::string& r) { SetMid(r, 77, "<1AW"); });
    s.tables.curPosit = 1;
    Type(row.keys);
    row.takeOver(s);
    ASSERT_EQ(Col(Posit(1), 18), '+') << row.name;
    // The two ways of taking over may set different periods, so the wait is read from the record;
    // one step beyond it makes the object due in both cases.
    s.manualClock.Advance(s.tables.Posits[1].objPeriod + 1);
    SendObjects(s);
    const std::vector<std::string> frames = NewFrames();
    ASSERT_EQ(frames.size(), 1u) << row.name;
    EXPECT_EQ(frames[0].find("<1AW"), std::string::npos) << row.name << ": " << frames[0];
    // "Event site" is ten characters long. Finding it at the very end shows that the blanks up to
    // column 77 were dropped along with the tag.
    EXPECT_EQ(frames[0].substr(frames[0].size() - 10), "Event site") << row.name << ": " << frames[0];
    // Today's object form carries only the object's text too.
    const bool forms = s.cfg.todaysForms;
    s.cfg.todaysForms = true;
    // Builds the text straight from the record without sending it, so the schedule doesn't matter
    // here. The setting is put back afterwards for the next row.
    const std::string todays = OnAirObject(s.cfg, s.clock, s.tables.Posits[1].record);
    s.cfg.todaysForms = forms;
    EXPECT_EQ(todays.find("<1AW"), std::string::npos) << row.name << ": " << todays;
    EXPECT_EQ(todays.substr(todays.size() - 10), "Event site") << row.name << ": " << todays;
  }
}

// Only one own object is served, so a second is refused with a word.
TEST_F(ObjectTest, ASecondOwnObjectIsRefusedWithAWord) {
  struct Row {
    const char* name;
    char other;  // the own object already in the table
    void (*ask)(Station&);
    const char* notice;
  };
  // Both '+' and '_' hold the single place, since a killed object is still being sent, and the
  // notice tells the user which of the two is in the way.
  const std::vector<Row> rows = {
      {"uplink beside an uplinking one", '+', [](Station& s) { UplinkToggle(s); }, "One OBJ already UPLINKING"},
      {"move beside an uplinking one", '+', MoveHookedStation, "One OBJ already UPLINKING"},
      {"uplink beside a killed one", '_', [](Station& s) { UplinkToggle(s); }, "One OBJ still sent as KILLED"},
      {"add beside a killed one", '_', PlaceObject, "One OBJ still sent as KILLED"},
  };
  for (const Row& row : rows) {
    SetUp();
    s.tables.positCount = 0;
    s.cfg.uplinksEnabled = -1;
    SetPosit(1, "W3ABC", "@201000z3800.00N/07600.00W>");
    SetPosit(2, "BOAT", std::string(1, row.other) + "201000z3859.11N/07629.15Ws");
    const std::string before = Posit(1);
    s.tables.curPosit = 1;
    std::string notice;
    // The notice has to be read while the call is still waiting on it. The callback copies the
    // bottom text row and then pushes a key, which lets the call return.
    testing::PromptWatcher watcher(s.manualClock, s.keys, [&] {
      notice = s.screen.TextRow(s.core.textRows);
      s.keys.Push("x");
      return true;
    });
    s.waiter = &watcher;
    row.ask(s);
    // The watcher goes out of scope at the end of this pass, so the station must be pointed back
    // at the fixture's waiter or it would keep a dangling pointer.
    s.waiter = &waiter;
    EXPECT_EQ(Posit(1), before) << row.name;
    EXPECT_EQ(s.tables.positCount, 2) << row.name;
    EXPECT_NE(notice.find(row.notice), std::string::npos) << row.name << ": " << notice;
  }
}

// With one entry in the table, 2 is the first index past the end. No answers are queued, so the
// move has to give up before its first prompt.
TEST_F(ObjectTest, OutOfRangeIndicesAreIgnored) {
  SetPosit(1, "BOAT", "+201000z3800.00N/07600.00Ws");
  const std::string before = Posit(1);
  for (int i : {-1, 2, 500}) {
    s.tables.curPosit = i;
    UplinkToggle(s);
    KillObject(s);
    MoveHookedStation(s);
    EXPECT_EQ(Posit(1), before) << i;
  }
}

// Follows one object from refused delete through kill and repeated sending to the delete that is
// accepted once its mark is '_'.
TEST_F(ObjectTest, AKilledObjectIsSentUntilDeletedAndAnUplinkingOneIsNotDeleted) {
  SetPosit(1, "W3ABC", "@201000z3859.11N/07629.15W>");
  SetPosit(2, "FIELD DAY", "+211430z3859.11N/07629.15W/object");

  // Deleting an uplinking object is refused: it would stay on everyone else's screen.
  EXPECT_FALSE(DeletePosit(s, 2));
  EXPECT_EQ(s.tables.positCount, 2);
  EXPECT_NE(s.screen.TextDump().find("KILL vice DELETE"), std::string::npos);

  s.tables.curPosit = 2;
  KillObject(s);
  EXPECT_EQ(Col(Posit(2), 18), '_');
  for (int pass = 0; pass < 2; ++pass) {
    // The period grows with each transmission, so it is read again on every pass; a fixed step
    // would soon fall short of the due time.
    s.manualClock.Advance(s.tables.Posits[2].objPeriod + 1);
    SendObjects(s);
    const std::vector<std::string> frames = NewFrames();
    ASSERT_EQ(frames.size(), 1u) << pass;
    EXPECT_NE(frames[0].find(":FIELD DAY_"), std::string::npos) << frames[0];
  }
  // The kill decays like any object: 8, then 14, then 23.
  EXPECT_EQ(s.tables.Posits[2].objPeriod, 23);

  EXPECT_TRUE(DeletePosit(s, 2));
  EXPECT_EQ(s.tables.positCount, 1);
  // A step of 100 is well past the last period of 23, so the object would be sent here if any of
  // its schedule had survived the delete.
  s.manualClock.Advance(100);
  SendObjects(s);
  EXPECT_TRUE(NewFrames().empty());
}

// D right after K (before the next transmit pass) sends the kill first: a
// kill never sent would leave the object on everyone else's map.
TEST_F(ObjectTest, ADeleteRightAfterTheKillSendsTheKillFirst) {
  SetPosit(1, "FIELD DAY", "+211430z3859.11N/07629.15W/object");
  SetPosit(2, "W3ABC", "@201000z3859.11N/07629.15W>");
  s.tables.curPosit = 1;
  KillObject(s);
  // Drops whatever has been sent so far, so the frame counted below can only come from
  // SendKillBeforeDelete.
  NewFrames();
  SendKillBeforeDelete(s, 1);
  const std::vector<std::string> frames = NewFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_NE(frames[0].find(":FIELD DAY_"), std::string::npos) << frames[0];
  EXPECT_TRUE(DeletePosit(s, 1));
  // Nothing is sent for another station, nor with transmitting off.
  SendKillBeforeDelete(s, 1);
  SetPosit(2, "OTHER", "+211430z3859.11N/07629.15W/object");
  s.tables.curPosit = 2;
  KillObject(s);
  // Switched off after the kill is marked but before it is sent, so an unsent kill is waiting and
  // only this setting holds it back.
  s.cfg.xmtEnabled = 0;
  SendKillBeforeDelete(s, 2);
  EXPECT_TRUE(NewFrames().empty());
}

}  // namespace
}  // namespace velk
