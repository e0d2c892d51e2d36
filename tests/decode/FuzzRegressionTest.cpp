// Replays every input the decoder fuzzer once failed on (tests/fuzz/regressions)
// and the seed corpus, so what was fixed stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DecodeTestStation.h"
#include "decode/DoRcvPkt.h"

namespace velk {
namespace {

void Replay(const std::filesystem::path& dir, int& count) {
  if (!std::filesystem::is_directory(dir)) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int grid : {0, -1}) {
      Station s;
      testing::PrepareDecodeStation(s);
      s.cfg.gridInToFilter = grid;
      s.cfg.aeaTnc = grid;
      s.cfg.spaceMode = grid;
      s.tables.pendingFixStation = grid == 0 ? -1 : 1;
      s.core.screenMode = grid == 0 ? "MAP" : "VIEW";
      testing::Feed(s, bytes);
      testing::Feed(s, bytes);
      EXPECT_LE(s.tables.beaconCount, 78) << entry.path();
    }
    ++count;
  }
}

TEST(FuzzRegressionTest, EveryKeptInputIsHandled) {
  int count = 0;
  Replay(std::filesystem::path(VELK_SOURCE_DIR) / "tests/fuzz/regressions", count);
  Replay(std::filesystem::path(VELK_SOURCE_DIR) / "tests/fuzz/corpus", count);
  EXPECT_GT(count, 0) << "no fuzz inputs found";
}

}  // namespace
}  // namespace velk
