// A realistic mix of today's traffic as a network feed shows it, made with
// the encoder of the protocol: about 30 % Mic-E, 20 % compressed, 20 % plain
// positions (with and without stamps, extensions, altitude), 7 % weather,
// 6 % objects and items, 6 % messages, acks and bulletins, 4 % status, 3 %
// telemetry, 2 % third-party, 2 % locators; with today's paths (WIDE1-1,
// WIDE2-1, used-up aliases, TCPIP*, qAR, qAC) from thousands of senders, each
// with a home and a way of its own. The same seed gives the same lines.
// The benchmarks, the soak and tools/velk_mix use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velk::mix {

// What a line of the mix is.
enum class Kind {
  MicE,
  Compressed,
  Plain,
  Weather,            // with a position
  WeatherNoPosition,
  Object,             // an object or item, live or killed
  Message,            // messages, acks and bulletins
  Status,
  Telemetry,
  ThirdParty,
  Locator,
};
// Whether a line of this kind carries a position (of its sender, or of the
// object, item or relayed station it names).
bool CarriesPosition(Kind kind);

class TrafficMix {
 public:
  explicit TrafficMix(std::uint64_t seed, int senders = 5000);

  // The next monitored line ("SRC>DEST,PATH:info"), no line end.
  std::string Next();
  // The next `count` lines.
  std::vector<std::string> Lines(int count);
  // The kind of the line Next gave last.
  Kind LastKind() const { return last_; }

 private:
  std::uint64_t Random();
  int Below(int n) { return static_cast<int>(Random() % static_cast<std::uint64_t>(n)); }
  double Unit() { return static_cast<double>(Random() >> 11) / 9007199254740992.0; }

  std::string Call(int sender) const;
  std::string Path(bool network);
  std::string Header(int sender, const std::string& destination, bool network);
  void Advance();

  std::uint64_t state_;
  std::uint64_t seed_;
  int senders_;
  int minutes_ = 0;  // feed time in minutes since the start, for the stamps
  int lineCount_ = 0;
  int messageId_ = 1;
  Kind last_ = Kind::Plain;
};

}  // namespace velk::mix
