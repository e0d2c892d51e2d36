// The pointing device's packets, read from bytes that may arrive split anywhere.
#include "core/Pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velk {
namespace {

std::string Packet(int lead, int x, int y) {
  return std::string{static_cast<char>(lead), static_cast<char>(x), static_cast<char>(y)};
}

TEST(Pointer, PacketsReadTheSameHoweverTheBytesAreSplit) {
  // Motion only: +3/-2, then -100/+64 using the high bits of the lead byte,
  // with a stray byte between them that is skipped.
  const std::string bytes = Packet(192 + 8, 128 + 3, 128 + 126) + "\x05" + Packet(192 + 2 + 0, 128 + 28, 128 + 64);
  const std::vector<std::pair<int, int>> expected = {{3, -2}, {-100, 64}};
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    PointerReader reader;
    std::vector<PointerPacket> got = TakePointerPackets(reader, bytes.substr(0, cut));
    for (const PointerPacket& p : TakePointerPackets(reader, bytes.substr(cut))) got.push_back(p);
    // The last packet's final byte may be read on the next call only.
    for (const PointerPacket& p : TakePointerPackets(reader, "")) got.push_back(p);
    ASSERT_EQ(got.size(), expected.size()) << "cut at " << cut;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].dx, expected[i].first) << "cut at " << cut << ", packet " << i;
      EXPECT_EQ(got[i].dy, expected[i].second) << "cut at " << cut << ", packet " << i;
      EXPECT_FALSE(got[i].first || got[i].second) << "cut at " << cut;
    }
  }
}

TEST(Pointer, AButtonFlushesTheRepeatsThatFollow) {
  PointerReader reader;
  const std::vector<PointerPacket> first = TakePointerPackets(reader, Packet(192 + 32, 128, 128));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].first);
  EXPECT_TRUE(reader.flush);
  EXPECT_TRUE(TakePointerPackets(reader, Packet(192 + 32, 128, 128)).empty()) << "the repeat was read";
  EXPECT_FALSE(reader.flush);
  const std::vector<PointerPacket> second = TakePointerPackets(reader, Packet(192 + 16, 128 + 1, 128));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_TRUE(second[0].second);
  EXPECT_EQ(second[0].dx, 1);
}

}  // namespace
}  // namespace velk
