// Replays every input the decoder fuzzer once failed on (tests/fuzz/regressions)
// and its seed corpus, through the same harness, so what was fixed stays fixed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzz/DoRcvPktHarness.h"

namespace velk {
namespace {

std::vector<std::filesystem::path> KeptInputs() {
  std::vector<std::filesystem::path> paths;
  for (const char* dir : {"tests/fuzz/regressions", "tests/fuzz/corpus"}) {
    const std::filesystem::path path = std::filesystem::path(VELK_SOURCE_DIR) / dir;
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') paths.push_back(entry.path());
    }
  }
  return paths;
}

TEST(FuzzRegressionTest, EveryKeptInputIsHandled) {
  const std::vector<std::filesystem::path> paths = KeptInputs();
  ASSERT_FALSE(paths.empty()) << "the seed corpus is missing";
  for (const auto& path : paths) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fuzz::FeedDecoder(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

}  // namespace
}  // namespace velk
