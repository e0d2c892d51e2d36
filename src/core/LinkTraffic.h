// What the station keeps about traffic across its two links: which packets
// it has just seen (so one heard on the radio and on the feed is shown and
// logged once), where each station was last heard (radio, network, both),
// and the gateway's counts and queue. Times are seconds of the monotonic
// clock, which never jumps.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Link.h"

namespace velk {

// A packet heard on both links within this time is the same packet.
inline constexpr double kDuplicateWindowSeconds = 30;
// A station heard on the radio within this time is "on the radio" for the
// routing of messages and the gateway.
inline constexpr double kHeardOnRadioSeconds = 30 * 60;

// The packets of the last 30 s by their source, destination and
// information (not their path, which differs between the links).
class DuplicateWindow {
 public:
  // True when the same packet came on the other link within the window:
  // the caller drops it. Either way the packet is remembered.
  bool SeenOnOtherLink(const std::string& key, LinkKind via, double wallSeconds);
  // True when the same packet came within the window on any link; either
  // way it is remembered (the gateway passes a packet heard again over a
  // digipeater once).
  bool SeenRecently(const std::string& key, double wallSeconds);
  std::size_t Size() const { return order_.size(); }

  static constexpr std::size_t kMaxPackets = 20000;

 private:
  struct Seen {
    double wall = 0;
    LinkKind via = LinkKind::Radio;
  };
  void Forget(double wallSeconds);
  std::unordered_map<std::string, Seen> seen_;
  std::deque<std::pair<double, std::string>> order_;
};

struct HeardStation {
  std::optional<double> radioWall;    // last heard on the radio (directly or over digipeaters)
  int radioHops = 0;                  // the digipeaters that packet went through
  std::optional<double> networkWall;  // last heard on the feed
  HeardOn last = HeardOn::Nowhere;    // where the last packet came from
};

// Where the stations were heard, by call (upper case, with its SSID).
class HeardTable {
 public:
  void Note(std::string_view call, LinkKind via, int hops, double wallSeconds);
  // The last packet of the station also came on the other link.
  void NoteBoth(std::string_view call);
  const HeardStation* Find(std::string_view call) const;
  // Heard on the radio within kHeardOnRadioSeconds (and within `maxHops`
  // digipeaters when given).
  bool OnRadio(std::string_view call, double wallSeconds, int maxHops = 99) const;
  std::size_t Size() const { return stations_.size(); }

  static constexpr std::size_t kMaxStations = 20000;

 private:
  std::unordered_map<std::string, HeardStation> stations_;
};

// Where a station was last heard, for the last three columns of the lists
// while a feed runs beside the radio: "RF ", "NET", or "R+N" when its last
// packet came on both links; blanks when it was never heard on either.
std::string HeardOnMark(const HeardTable& heard, std::string_view call);
// A list row of 80 columns with that mark of `call` in columns 78 to 80
// (the row's own columns 1 to 77 kept).
std::string WithHeardOnMark(const HeardTable& heard, std::string_view row, std::string_view call);

// Where an own message goes: on the radio when the addressee was heard
// there in the last 30 minutes, to the network when it was heard only
// there, both ways when it was never heard.
enum class Route { Radio, Network, Both };
Route RouteFor(const HeardTable& heard, std::string_view addressee, double wallSeconds);

// The gateway's part of the station.
struct GateState {
  DuplicateWindow gated;  // the radio packets passed to the feed in the last 30 s
  long toNetwork = 0;  // radio packets passed to the feed
  long toRadio = 0;    // network packets sent on the radio
  // Network packets waiting for the radio, one every kGateToRadioSeconds.
  std::deque<std::string> toRadioQueue;
  double nextToRadioWall = 0;
  // Senders of gated messages whose next position on the feed goes to the
  // radio too, with when that was asked.
  std::unordered_map<std::string, double> positionWanted;
  bool offNoticeShown = false;  // the notice that the gateway cannot run
  long shownToNetwork = 0;      // the counts the status box last showed
  long shownToRadio = 0;
};
inline constexpr double kGateToRadioSeconds = 5;
inline constexpr std::size_t kMaxGateQueue = 20;

// Everything above, as the station holds it.
struct LinkTraffic {
  DuplicateWindow duplicates;
  HeardTable heard;
  GateState gate;
  long duplicatesDropped = 0;
  // The link the line now being decoded came on; replies (an ack) go back
  // that way.
  LinkKind lineVia = LinkKind::Radio;
};

}  // namespace velk
