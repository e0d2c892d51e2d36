// The realistic mix of today's traffic: the same lines from the same seed,
// the shares of each kind as a feed carries them, thousands of senders, and
// every line that carries a position decoded with one.
#include "TrafficMix.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>

#include "DecodeTestStation.h"
#include "app/ApplyPacket.h"
#include "app/Station.h"
#include "decode/DecodeLine.h"

namespace velk {
namespace {

using mix::Kind;
using mix::TrafficMix;

// The third generator has a different seed, so the test also fails if the seed is ignored and all
// three give one sequence.
TEST(TrafficMixTest, TheSameSeedGivesTheSameLines) {
  TrafficMix a(42);
  TrafficMix b(42);
  TrafficMix c(43);
  int differ = 0;
  for (int i = 0; i < 500; ++i) {
    const std::string line = a.Next();
    EXPECT_EQ(line, b.Next()) << i;
    differ += line != c.Next() ? 1 : 0;
  }
  // Up to 49 of the 500 pairs may match, so a few chance repeats between the two seeds do no harm.
  EXPECT_GT(differ, 450);
}

TEST(TrafficMixTest, SharesSendersAndPathsAsAFeedCarriesThem) {
  struct Share {
    Kind kind;
    double percent;
  };
  // These shares add up to 93 percent; the other 7 are the two weather kinds, checked as one sum
  // below.
  const Share shares[] = {{Kind::MicE, 30},      {Kind::Compressed, 20}, {Kind::Plain, 20},    {Kind::Object, 6},
                          {Kind::Message, 6},    {Kind::Status, 4},      {Kind::Telemetry, 3}, {Kind::ThirdParty, 2},
                          {Kind::Locator, 2}};
  constexpr int kLines = 20000;
  TrafficMix mix(7);
  std::map<Kind, int> counts;
  std::set<std::string> senders;
  int network = 0;
  int usedUp = 0;
  int direct = 0;
  for (int i = 0; i < kLines; ++i) {
    const std::string line = mix.Next();
    // LastKind() belongs to the line just drawn, so it is read before the next call of Next().
    ++counts[mix.LastKind()];
    senders.insert(line.substr(0, line.find('>')));
    // Cut at the first colon, so a path quoted inside the text of a packet is not counted.
    const std::string header = line.substr(0, line.find(':'));
    network += header.find(",TCPIP*,qAC,") != std::string::npos ? 1 : 0;
    usedUp += header.find("*,WIDE2*,qAR,") != std::string::npos ? 1 : 0;
    direct += header.find(",WIDE1-1,WIDE2-1,qAR,") != std::string::npos ? 1 : 0;
  }
  // A kind that never came up reads as 0 from the map and fails its share.
  for (const Share& share : shares) {
    EXPECT_NEAR(100.0 * counts[share.kind] / kLines, share.percent, 1.0) << static_cast<int>(share.kind);
  }
  EXPECT_NEAR(100.0 * (counts[Kind::Weather] + counts[Kind::WeatherNoPosition]) / kLines, 7, 1.0);
  EXPECT_GT(senders.size(), 4000u);
  EXPECT_NEAR(100.0 * network / kLines, 30, 2);
  // A twentieth of the lines is 1000, or 5 percent.
  EXPECT_GT(usedUp, kLines / 20);
  EXPECT_GT(direct, kLines / 20);
}

// The decoder takes every line of the mix that carries a position as one.
TEST(TrafficMixTest, EveryPositionOfTheMixIsDecoded) {
  Station s;
  testing::PrepareDecodeStation(s);
  s.cfg.otherFilter = -1;
  s.cfg.hopFilter = false;
  const DecodeContext ctx = StationDecodeContext(s);
  TrafficMix mix(11);
  std::map<Kind, int> placed;
  std::map<Kind, int> tried;
  for (int i = 0; i < 5000; ++i) {
    const std::string line = mix.Next();
    const Kind kind = mix.LastKind();
    const Packet p = DecodeLine(line, ctx);
    // Null when the packet's body is of another type, which counts as no position.
    const auto* report = std::get_if<Report>(&p.body);
    const bool position = report != nullptr && report->position.has_value();
    ++tried[kind];
    if (position) ++placed[kind];
    // A killed object of a kind that carries a position meets neither branch: it may decode with
    // or without one.
    if (mix::CarriesPosition(kind) && !(p.object && p.killed)) {
      EXPECT_TRUE(position) << line;
    } else if (!mix::CarriesPosition(kind)) {
      EXPECT_FALSE(position) << line;
    }
  }
  // At 30 percent about 1500 of the 5000 lines are Mic-E; the floor shows that the loop really
  // tried them.
  EXPECT_GT(tried[Kind::MicE], 1000);
}

}  // namespace
}  // namespace velk
