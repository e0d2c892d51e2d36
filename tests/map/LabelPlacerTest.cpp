// Placing calls in free text cells: the order of the spots, the readout kept
// clear, a call that gives way to a symbol drawn later, and the count of the
// calls left out.
#include <gtest/gtest.h>

#include <string>

#include "core/Basic.h"
#include "app/Station.h"
#include "map/LabelPlacer.h"

namespace velk {
namespace {

// The column of a whole word on a row of the screen, 0 when it is not there.
int ColumnOf(const Station& s, int row, const std::string& word) {
  const std::string line = s.screen.TextRow(row);
  const std::size_t at = line.find(word);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

TEST(LabelPlacer, CallsTakeTheFirstFreeSpotAndGiveWayToLaterSymbols) {
  Station s;
  ResetLabelCells(s);
  // Right of the symbol at (320, 175): its cells are columns 40-41 of row 13.
  TakeSymbolCells(s, 320, 175);
  PlaceCallLabel(s, 320, 175, "AAAA", 15);
  EXPECT_EQ(ColumnOf(s, 13, "AAAA"), 42);
  // A second station at the same point: right is taken, so left.
  PlaceCallLabel(s, 320, 175, "BBBB", 15);
  EXPECT_EQ(ColumnOf(s, 13, "BBBB"), 36);
  // The same call plotted again keeps its spot.
  PlaceCallLabel(s, 320, 175, "AAAA", 11);
  EXPECT_EQ(ColumnOf(s, 13, "AAAA"), 42);

  // A symbol drawn where AAAA stands: AAAA is blanked and, with the next
  // call placed, goes to a free spot beside its own symbol (above it).
  TakeSymbolCells(s, 344, 175);
  EXPECT_EQ(ColumnOf(s, 13, "AAAA"), 0);
  PlaceCallLabel(s, 344, 175, "CCCC", 15);
  EXPECT_EQ(ColumnOf(s, 13, "CCCC"), 45);
  EXPECT_GT(ColumnOf(s, 12, "AAAA"), 0) << s.screen.TextDump();

  // Near the readout (rows 1-3, columns 1-16) a call goes elsewhere.
  PlaceCallLabel(s, 40, 30, "DDDD", 15);
  const std::string dump = s.screen.TextDump();
  const std::size_t at = dump.find("DDDD");
  ASSERT_NE(at, std::string::npos);
  EXPECT_FALSE(at / 81 < 3 && at % 81 < 16) << dump;
}

TEST(LabelPlacer, CallsWithNoFreeSpotAreCountedAndTheCountGoesWhenTheyFit) {
  Station s;
  ResetLabelCells(s);
  BeginCallLabels(s);
  for (int i = 0; i < 12; ++i) PlaceCallLabel(s, 320, 175, "K" + std::to_string(10 + i), 15);
  FinishCallLabels(s);
  const std::string count = Mid(s.screen.TextRow(2), 65, 16);
  EXPECT_NE(count.find("+6 calls"), std::string::npos) << "six spots, twelve calls: " << count;
  // A plot in which nothing is left out (the stations went) blanks it.
  BeginCallLabels(s);
  FinishCallLabels(s);
  EXPECT_EQ(RTrim(Mid(s.screen.TextRow(2), 65, 16)), "") << s.screen.TextRow(2);
}

}  // namespace
}  // namespace velk
