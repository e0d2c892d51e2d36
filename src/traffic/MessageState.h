// The message side of the station's traffic: the repeat counts of the
// received messages, the number of the last own message, and the bulletins
// heard. The message lines themselves live beside the scheduler that sends
// them (TrafficState), the traffic monitor beside the station tables.
#pragma once

#include <string>
#include <vector>

namespace velk {

inline constexpr int kInDupSlots = 23;        // parallel to the incoming lines 1..22
inline constexpr int kMsgLinesTotal = 22;     // incoming and outgoing lines together
inline constexpr int kBulletinSlots = 25;     // bulletin lines 1..23, 24 is the scratch line
inline constexpr int kBulletinTop = 23;
inline constexpr int kBulletinScratch = 24;
inline constexpr int kBulletinWidth = 80;

struct MessageState {
  // Parallel to the received lines (TrafficState::inMsg): how many times
  // the same message came again.
  std::vector<int> inDup = std::vector<int>(kInDupSlots, 0);
  int msgSeq = 0;  // number of the last own message sent, cycles 1..9
  // Sender (9) + "{" + ID of the numbered messages stored lately, newest
  // last: a retry is known by them even after its line was killed.
  std::vector<std::string> recentIds;

  // Bulletins heard (and the own ones), in ascending text order.
  std::vector<std::string> bulletins = std::vector<std::string>(kBulletinSlots, std::string(kBulletinWidth, ' '));
  int bulletinCount = 0;
  int groupBlankLines = 0;  // separator lines the page added when last drawn
};

}  // namespace velk
