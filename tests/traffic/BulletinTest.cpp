// Bulletins: the key that tells one sender's bulletin number from another,
// keeping, replacing and ordering them in the table of 23, the own ones, and
// the bulletin page with its groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageTestStation.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "traffic/Bulletins.h"
#include "traffic/MessageScreens.h"

namespace velk {
namespace {

using testing::MessageTest;

// Adds a view of the bulletin table to the message fixture. Entries are stored from index 1 and
// may carry trailing blanks, which Table removes so that tests can compare plain text.
class BulletinTest : public MessageTest {
 protected:
  std::vector<std::string> Table() {
    std::vector<std::string> lines;
    const MessageState& m = s.traffic.msgs;
    for (int i = 1; i <= m.bulletinCount; ++i) lines.push_back(RTrim(m.bulletins[static_cast<std::size_t>(i)]));
    return lines;
  }
};

TEST_F(BulletinTest, KeyTellsSenderAndNumber) {
  struct Row {
    const char* name;
    std::string sender, addressee, key;
  };
  // A key has 12 characters: the sender without its blanks, a ">", and as much of the addressee as
  // fits. "WB4APR-15>" takes ten, so two remain for the B and the final digit; "WB4APR-1>" leaves
  // three, which gives BN3. The last row passes the sender without padding and gets the same
  // sender part as the first.
  const Row rows[] = {
      {"five-letter call", "W3XYZ     ", "BLN3", "W3XYZ> BLN3 "},
      {"six-letter call", "WB4APR    ", "BLN3", "WB4APR> BLN3"},
      {"seven characters: the filler restores the B", "N3ABC-9   ", "BLN3", "N3ABC-9>BLN3"},
      {"eight characters", "WB4APR-1  ", "BLN3", "WB4APR-1>BN3"},
      {"nine characters", "WB4APR-15 ", "BLN3", "WB4APR-15>B3"},
      {"longer addressee keeps its tail", "W3XYZ", "BLN3WX", "W3XYZ> LN3WX"},
  };
  for (const Row& row : rows) EXPECT_EQ(BulletinKey(row.sender, row.addressee), row.key) << row.name;
}

TEST_F(BulletinTest, ReceivedBulletinsAreKeptOnceInOrder) {
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> table;
  };
  const Row rows[] = {
      {"one bulletin, number dropped", {"W3XYZ>VELK:BLN3     :Club meeting tonight{4"},
       {"W3XYZ> BLN3 :Club meeting tonight"}},
      {"heard twice, kept once",
       {"W3XYZ>VELK:BLN3     :Club meeting tonight", "W3XYZ>VELK,WIDE*:BLN3     :Club meeting tonight"},
       {"W3XYZ> BLN3 :Club meeting tonight"}},
      {"new text of the same number replaces in place",
       {"K4ABC>VELK:BLN1     :first", "W3XYZ>VELK:BLN3     :old text", "W3XYZ>VELK:BLN3     :new text"},
       {"K4ABC> BLN1 :first", "W3XYZ> BLN3 :new text"}},
      {"sorted by sender and number",
       {"W3XYZ>VELK:BLN3     :c", "K4ABC>VELK:BLN2     :b", "W3XYZ>VELK:BLN1     :a"},
       {"K4ABC> BLN2 :b", "W3XYZ> BLN1 :a", "W3XYZ> BLN3 :c"}},
      {"own call as addressee is a message, not a bulletin", {"W3XYZ>VELK:N0CALL   :BLN text{1"}, {}},
  };
  for (const Row& row : rows) {
    // Starts the row with an empty table and the notice down; otherwise bulletins of earlier rows
    // would appear in Table().
    SetUp();
    for (const std::string& line : row.lines) Feed(line);
    EXPECT_EQ(Table(), row.table) << row.name;
    // The notice goes up (-1) when a row stores something. The message to the own call stores no
    // bulletin and must leave it at 0.
    EXPECT_EQ(s.core.newBulletin, row.table.empty() ? 0 : -1) << row.name;
  }
}

TEST_F(BulletinTest, RepeatRaisesTheNoticeOnlyOnce) {
  Feed("W3XYZ>VELK:BLN3     :Club meeting tonight");
  // Showing the page takes the notice down. After that an identical bulletin must not raise it,
  // while a changed text under the same number must.
  ShowBulletins(s);
  EXPECT_EQ(s.core.newBulletin, 0);
  Feed("W3XYZ>VELK:BLN3     :Club meeting tonight");
  EXPECT_EQ(s.core.newBulletin, 0);
  Feed("W3XYZ>VELK:BLN3     :Meeting moved");
  EXPECT_EQ(s.core.newBulletin, -1);
}

TEST_F(BulletinTest, FullTableDropsTheLast) {
  MessageState& m = s.traffic.msgs;
  for (int i = 0; i < kBulletinTop; ++i) {
    // The senders run from KBABC to KXABC, 23 in all, and arrive already sorted. That leaves KA
    // free for a later bulletin that sorts before all of them.
    Feed("K" + std::string(1, static_cast<char>('B' + i)) + "ABC>VELK:BLN1     :text");
  }
  ASSERT_EQ(m.bulletinCount, kBulletinTop);
  const std::string last = m.bulletins[kBulletinTop];

  // Lowered by hand, so that the check below shows whether the dropped bulletin raised it again.
  s.core.newBulletin = 0;
  Feed("ZZ9ZZ>VELK:BLN1     :sorts after all");
  EXPECT_EQ(m.bulletinCount, kBulletinTop);
  EXPECT_EQ(m.bulletins[kBulletinTop], last);
  EXPECT_EQ(s.core.newBulletin, 0);

  // KA1ABC sorts before KBABC and takes slot 1. The others move down one place and the former last
  // entry falls out, so the count stays the same.
  Feed("KA1ABC>VELK:BLN1     :sorts first");
  EXPECT_EQ(m.bulletinCount, kBulletinTop);
  EXPECT_EQ(RTrim(m.bulletins[1]), "KA1ABC> BLN1:sorts first");
  for (int i = 1; i <= kBulletinTop; ++i) EXPECT_NE(m.bulletins[static_cast<std::size_t>(i)], last) << i;
}

TEST_F(BulletinTest, OwnBulletinsAreOnThePage) {
  // The sender is the first ten characters of the own record, Posits[0]. The number "{5" is
  // dropped as for a received bulletin, and the notice goes up for an own bulletin too.
  StoreOwnBulletin(s, Left(WritePositRecord(s.tables.Posits[0].record), 10), "BLN2     :Net at 8 pm{5");
  EXPECT_EQ(Table(), std::vector<std::string>{"N0CALL> BLN2:Net at 8 pm"});
  EXPECT_EQ(s.core.newBulletin, -1);
}

TEST_F(BulletinTest, PageGroupsSendersUnlessItWouldOverflow) {
  Feed("K4ABC>VELK:BLN1     :first");
  Feed("K4ABC>VELK:BLN2     :second");
  Feed("W3XYZ>VELK:BLN1     :third");
  ShowBulletins(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Bulletins);
  const std::vector<std::pair<int, std::string>> expected = {
      {2, "   BULLETINS OF GENERAL INTEREST                    alt-E to ERASE Bltns"},
      {4, "K4ABC> BLN1 :first"},
      {5, "K4ABC> BLN2 :second"},
      {6, ""},
      {7, "W3XYZ> BLN1 :third"},
  };
  for (const auto& [row, text] : expected) EXPECT_EQ(TextRow(row), text) << "row " << row;
  // The change from K4ABC to W3XYZ costs one blank row. The count is kept, and the next drawing
  // uses it to judge whether the page still fits.
  EXPECT_EQ(s.traffic.msgs.groupBlankLines, 1);

  // 22 bulletins and last time's separator do not fit: no separators.
  for (int i = 0; i < 19; ++i) Feed("W3XYZ>VELK:BLN" + std::to_string(i % 10) + (i < 10 ? "A" : "B") + "    :more");
  ASSERT_EQ(s.traffic.msgs.bulletinCount, 22);
  ShowBulletins(s);
  // Without a separator the third entry follows directly on row 6. It is now BLN0A, which sorts
  // before BLN1.
  EXPECT_EQ(TextRow(6), "W3XYZ> BLN0A:more");

  EraseBulletins(s);
  EXPECT_EQ(s.traffic.msgs.bulletinCount, 0);
  EXPECT_EQ(TextRow(4), "");
}

}  // namespace
}  // namespace velk
