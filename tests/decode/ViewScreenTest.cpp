// The VIEW screen: the ring of the last lines with the newest in sight, and
// the rows it shares with the prompts and the station's own notices.
#include <gtest/gtest.h>

#include <string>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "map/SettingsRow.h"
#include "app/Station.h"
#include "decode/ViewScreen.h"
#include "traffic/Paths.h"

namespace velk {
namespace {

class ViewScreen : public ::testing::Test {
 protected:
  ViewScreen() {
    for (int i = 0; i < kViewRingSlots; ++i) s.tnc.viewRing[static_cast<std::size_t>(i)] = "LINE" + std::to_string(i + 1);
    s.tnc.viewIndex = 0;  // slot 0 is written next: it holds the oldest line
    ShowView(s, s.tnc, ViewEntry::Enter);
  }
  std::string Row(int row) const { return RTrim(s.screen.TextRow(row)); }
  int Rows() const { return s.core.textRows; }
  Station s;
};

TEST_F(ViewScreen, TheNewestLineStandsAboveThePromptLine) {
  EXPECT_EQ(Row(Rows() - 2), " LINE13");
  EXPECT_EQ(Row(Rows() - 2 - kViewRingSlots), " *** LAST 12 packets in VIEW BUFFER:");
  EXPECT_EQ(Row(Rows() - 1), "") << "the prompt line is left to the prompts";
}

TEST_F(ViewScreen, ALineArrivingNeverScrollsThePromptLineIntoTheList) {
  PromptLine(s, " a prompt line notice", 14);
  ViewPrint(s, " NEWEST");
  EXPECT_EQ(Row(Rows() - 2), " NEWEST");
  EXPECT_EQ(Row(Rows() - 3), " LINE13");
  EXPECT_EQ(Row(Rows() - 1), " a prompt line notice");
}

TEST_F(ViewScreen, OwnSendsAndSettingsLeaveTheListAlone) {
  const std::string before = s.screen.TextDump();
  SetPath(s, "WIDE2-2");  // every own packet sets its path first
  SettingsRow(s);
  EXPECT_EQ(s.screen.TextDump(), before);
}

}  // namespace
}  // namespace velk
