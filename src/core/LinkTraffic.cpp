/*
 * Remembers recent packets and where each station was last heard, so that repeats can be
 * recognised, list rows marked and messages routed. The packet checks drop expired entries before
 * looking a key up, which relies on callers passing times that never run backwards. Note fills the
 * heard table; the mark and route functions only read it.
 */
#include "core/LinkTraffic.h"

#include <algorithm>
#include <cctype>

namespace velk {

namespace {

// Makes "n0call-7*" and "N0CALL-7 " one key, so every table access has to go through here.
std::string CallKey(std::string_view call) {
  std::string key;
  for (char c : call) {
    if (c == ' ' || c == '*') continue;
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

}  // namespace

// The queue is in order of arrival, so the loop can stop at the first entry young enough. A packet
// stored at 0 and again at 20 has two queue entries; at 31 the first goes, but the map's time is
// 20, so the key stays.
void DuplicateWindow::Forget(double wallSeconds) {
  while (!order_.empty() && (wallSeconds - order_.front().first > kDuplicateWindowSeconds ||
                             order_.size() > kMaxPackets)) {
    const auto it = seen_.find(order_.front().second);
    // A newer sighting of the same packet keeps its entry.
    if (it != seen_.end() && it->second.wall == order_.front().first) seen_.erase(it);
    order_.pop_front();
  }
}

bool DuplicateWindow::SeenOnOtherLink(const std::string& key, LinkKind via, double wallSeconds) {
  Forget(wallSeconds);
  const auto it = seen_.find(key);
  // A repeat on the same link is no duplicate: it falls through and restarts the window.
  if (it != seen_.end() && it->second.via != via && wallSeconds - it->second.wall <= kDuplicateWindowSeconds) {
    return true;
  }
  seen_[key] = Seen{wallSeconds, via};
  order_.emplace_back(wallSeconds, key);
  return false;
}

bool DuplicateWindow::SeenRecently(const std::string& key, double wallSeconds) {
  Forget(wallSeconds);
  const auto it = seen_.find(key);
  // A hit leaves the stored time alone, so a packet heard at 0, 20 and 31 counts as new at 31.
  if (it != seen_.end() && wallSeconds - it->second.wall <= kDuplicateWindowSeconds) return true;
  seen_[key] = Seen{wallSeconds, LinkKind::Radio};
  order_.emplace_back(wallSeconds, key);
  return false;
}

void HeardTable::Note(std::string_view call, LinkKind via, int hops, double wallSeconds) {
  const std::string key = CallKey(call);
  if (key.empty()) return;
  if (stations_.size() >= kMaxStations && stations_.find(key) == stations_.end()) {
    // Full: the station heard longest ago makes room.
    auto oldest = stations_.begin();
    auto lastHeard = [](const HeardStation& h) {
      // A link never heard on counts as infinitely long ago, so the other one decides.
      return std::max(h.radioWall.value_or(-1e300), h.networkWall.value_or(-1e300));
    };
    for (auto it = stations_.begin(); it != stations_.end(); ++it) {
      if (lastHeard(it->second) < lastHeard(oldest->second)) oldest = it;
    }
    stations_.erase(oldest);
  }
  HeardStation& h = stations_[key];
  if (via == LinkKind::Radio) {
    h.radioWall = wallSeconds;
    h.radioHops = hops;
    h.last = HeardOn::Radio;
  } else {
    h.networkWall = wallSeconds;
    h.last = HeardOn::Network;
  }
}

// Needs an earlier Note, and the next Note overwrites the mark.
void HeardTable::NoteBoth(std::string_view call) {
  const auto it = stations_.find(CallKey(call));
  if (it != stations_.end()) it->second.last = HeardOn::Both;
}

const HeardStation* HeardTable::Find(std::string_view call) const {
  const auto it = stations_.find(CallKey(call));
  return it == stations_.end() ? nullptr : &it->second;
}

bool HeardTable::OnRadio(std::string_view call, double wallSeconds, int maxHops) const {
  const HeardStation* h = Find(call);
  // The hops are those of the latest radio packet, not the fewest seen.
  return h && h->radioWall && wallSeconds - *h->radioWall <= kHeardOnRadioSeconds && h->radioHops <= maxHops;
}

std::string HeardOnMark(const HeardTable& heard, std::string_view call) {
  std::string bare(call);
  while (!bare.empty() && bare.back() == ' ') bare.pop_back();
  const HeardStation* h = heard.Find(bare);
  if (!h) return "   ";
  switch (h->last) {
    case HeardOn::Radio: return "RF ";
    case HeardOn::Network: return "NET";
    case HeardOn::Both: return "R+N";
    case HeardOn::Nowhere: break;
  }
  return "   ";
}

std::string WithHeardOnMark(const HeardTable& heard, std::string_view row, std::string_view call) {
  std::string line(row.substr(0, std::min<std::size_t>(row.size(), 77)));
  line.resize(77, ' ');
  return line + HeardOnMark(heard, call);
}

Route RouteFor(const HeardTable& heard, std::string_view addressee, double wallSeconds) {
  if (heard.OnRadio(addressee, wallSeconds)) return Route::Radio;
  const HeardStation* h = heard.Find(addressee);
  // Any feed time will do here, however old; a station whose radio time has expired and that has
  // none gets both.
  if (h && h->networkWall) return Route::Network;
  return Route::Both;
}

}  // namespace velk
