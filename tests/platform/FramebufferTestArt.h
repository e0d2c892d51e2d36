// Helpers for the screen tests: a region of the active page as ASCII art, one
// hex digit per colour, compared with an expected picture and shown side by
// side with it on failure.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Framebuffer.h"

namespace velk::testart {

// Rows of hex digits for the w x h block whose top-left pixel is (x, y);
// off-screen pixels show as '#'.
inline std::vector<std::string> Region(const Framebuffer& fb, int x, int y, int w, int h) {
  std::vector<std::string> rows;
  for (int r = 0; r < h; ++r) {
    std::string row;
    for (int c = 0; c < w; ++c) {
      const int v = fb.Point(x + c, y + r);
      row += v < 0 ? '#' : "0123456789ABCDEF"[v];
    }
    rows.push_back(row);
  }
  return rows;
}

// Expected art uses '.' for colour 0 so pictures are easy to read.
inline ::testing::AssertionResult RegionIs(const Framebuffer& fb, int x, int y, const std::vector<std::string>& art) {
  const int h = static_cast<int>(art.size());
  const int w = h == 0 ? 0 : static_cast<int>(art[0].size());
  const std::vector<std::string> actual = Region(fb, x, y, w, h);
  bool same = true;
  std::vector<std::string> expected = art;
  for (int r = 0; r < h; ++r) {
    for (char& ch : expected[r])
      if (ch == '.') ch = '0';
    if (expected[r] != actual[r]) same = false;
  }
  if (same) return ::testing::AssertionSuccess();
  std::string text = "region at (" + std::to_string(x) + "," + std::to_string(y) + ")\n  expected" +
                     std::string(w > 8 ? w - 6 : 2, ' ') + "actual\n";
  for (int r = 0; r < h; ++r)
    text += "  " + art[r] + "  " + actual[r] + (expected[r] == actual[r] ? "" : "   <-- differs") + "\n";
  return ::testing::AssertionFailure() << text;
}

// Number of pixels of the active page that are not colour 0.
inline int LitPixels(const Framebuffer& fb) {
  int n = 0;
  for (int y = 0; y < fb.Height(); ++y)
    for (int x = 0; x < fb.Width(); ++x) n += fb.Point(x, y) != 0;
  return n;
}

}  // namespace velk::testart
