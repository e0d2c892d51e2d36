// Elapsed station time around midnight, where the clock starts over.
#include <gtest/gtest.h>

#include "core/StationTime.h"

namespace velk {
namespace {

TEST(StationTime, ElapsedSecondsRoundTheDial) {
  struct Row {
    const char* name;
    double from, to, elapsed;
  } rows[] = {
      {"same moment", 100, 100, 0},
      {"half a second later", 100, 100.5, 0.5},
      {"read begun before midnight, seen after it", 86399.5, 0.25, 0.75},
      {"ten minutes across midnight", 86100, 300, 600},
      {"an hour across midnight", 84600, 1800, 3600},
      {"a timer a moment ahead", 500.5, 500, -0.5},
      {"a timer a moment ahead, across midnight", 0.5, 86399.5, -1},
      {"never (0) in the afternoon", 0, 50000, 50000},
      {"never (0) just before midnight", 0, 86300, 86300},
      {"a timer half a minute ahead", 1030, 1000, -30},
      {"late evening to early morning", 79200, 21600, 28800},
  };
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(ElapsedSeconds(r.from, r.to), r.elapsed) << r.name;
}

}  // namespace
}  // namespace velk
