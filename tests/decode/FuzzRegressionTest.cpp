// Replays every input a fuzz target once failed on (tests/fuzz/regressions,
// a folder a target) and each target's seed corpus through the same harness
// the fuzzer runs, so what was fixed stays fixed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzz/DoRcvPktHarness.h"
#include "../fuzz/OutsideDataHarness.h"
#include "../fuzz/ReadersHarness.h"

namespace velk {
namespace {

// Collects the plain files that lie directly in the given folders below VELK_SOURCE_DIR.
// Subfolders are not entered, so "tests/fuzz/regressions" does not bring in its "readers" and
// "outside" folders, whose inputs belong to other harnesses.
std::vector<std::filesystem::path> KeptInputs(std::initializer_list<const char*> dirs) {
  std::vector<std::filesystem::path> paths;
  for (const char* dir : dirs) {
    const std::filesystem::path path = std::filesystem::path(VELK_SOURCE_DIR) / dir;
    // A folder that is absent adds nothing; directory_iterator would throw on it.
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') paths.push_back(entry.path());
    }
  }
  return paths;
}

// Hands the full bytes of each file to feed, which returns nothing to compare; the trace names the
// file if a check inside feed fails. An empty list fails the test, since a loop over nothing would
// pass.
void Replay(const std::vector<std::filesystem::path>& paths, void (*feed)(const std::uint8_t*, std::size_t)) {
  ASSERT_FALSE(paths.empty()) << "the seed corpus is missing";
  for (const auto& path : paths) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

TEST(FuzzRegressionTest, EveryKeptInputIsHandled) {
  Replay(KeptInputs({"tests/fuzz/regressions", "tests/fuzz/corpus"}), fuzz::FeedDecoder);
}

TEST(ReadersFuzzRegressionTest, EveryKeptInputIsHandled) {
  Replay(KeptInputs({"tests/fuzz/regressions/readers", "tests/fuzz/corpus-readers"}), fuzz::FeedReaders);
}

TEST(OutsideDataFuzzRegressionTest, EveryKeptInputIsHandled) {
  Replay(KeptInputs({"tests/fuzz/regressions/outside", "tests/fuzz/corpus-outside"}), fuzz::FeedOutsideData);
  // The ASSERT in Replay returns from Replay alone, so this removal still runs when no input was
  // found.
  std::filesystem::remove_all(fuzz::ScratchHome());
}

}  // namespace
}  // namespace velk
