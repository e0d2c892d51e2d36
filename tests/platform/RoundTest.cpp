// The pixel rounding the drawing primitives use gives std::lround's answer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Framebuffer.h"

namespace velk {
namespace {

TEST(RoundHalfAway, MatchesTheLibraryRounding) {
  const double values[] = {0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                           0.5000000000000001, 319.5, -319.5, 639.4999999, 1e6 + 0.5, -1e6 - 0.5, 4503599627370495.5,
                           1e15 - 0.5, 1e15, -1e15, 1e300, -1e300, std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(), 123.25, -123.75};
  for (const double v : values) EXPECT_EQ(RoundHalfAway(v), std::lround(v)) << v;
  // Every quarter step over the screen and beyond it, both signs.
  for (int q = -40000; q <= 40000; ++q) ASSERT_EQ(RoundHalfAway(q / 4.0), std::lround(q / 4.0)) << q / 4.0;
}

}  // namespace
}  // namespace velk
