// Replays the inputs the file readers' fuzzer once failed on
// (tests/fuzz/regressions/readers) and its seed corpus through the same
// harness, so what was fixed stays fixed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../fuzz/ReadersHarness.h"

namespace velk {
namespace {

TEST(ReadersFuzzRegressionTest, EveryKeptInputIsHandled) {
  int replayed = 0;
  for (const char* dir : {"tests/fuzz/regressions/readers", "tests/fuzz/corpus-readers"}) {
    const std::filesystem::path path = std::filesystem::path(VELK_SOURCE_DIR) / dir;
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      fuzz::FeedReaders(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "the seed corpus is missing";
}

}  // namespace
}  // namespace velk
