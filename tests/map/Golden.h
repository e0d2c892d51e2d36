// Golden pictures of the map tests: the page drawn, pixel for pixel, against
// a palette PNG under tests/map/golden.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Framebuffer.h"
#include "platform/Png.h"

namespace velk {

inline const std::filesystem::path kGoldenDir = std::filesystem::path(VELK_SOURCE_DIR) / "tests/map/golden";

// Compares the active page with a golden PNG, pixel for pixel. With
// UPDATE_GOLDENS=1 the golden is written instead (and must then be reviewed).
inline ::testing::AssertionResult MatchesGolden(const Framebuffer& fb, const std::string& name) {
  const std::filesystem::path path = kGoldenDir / (name + ".png");
  const char* update = std::getenv("UPDATE_GOLDENS");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(kGoldenDir);
    std::string error;
    if (!WritePng(fb, path.string(), fb.ActivePage(), &error)) {
      return ::testing::AssertionFailure() << "cannot write " << path << ": " << error;
    }
    return ::testing::AssertionSuccess();
  }
  const std::optional<PngImage> golden = ReadPngIndices(path.string());
  if (!golden) return ::testing::AssertionFailure() << "golden " << path << " missing (UPDATE_GOLDENS=1 makes it)";
  if (golden->width != fb.Width() || golden->height != fb.Height()) {
    return ::testing::AssertionFailure() << name << ": golden is " << golden->width << " x " << golden->height;
  }
  const auto& pixels = fb.PagePixels(fb.ActivePage());
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < fb.Height(); ++y) {
    for (int x = 0; x < fb.Width(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
      if (golden->indices[i] != pixels[i]) {
        if (differing++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  const std::string actualPath = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
  WritePng(fb, actualPath, fb.ActivePage());
  return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, first at (" << firstX
                                       << "," << firstY << "); the picture drawn is in " << actualPath;
}

}  // namespace velk
