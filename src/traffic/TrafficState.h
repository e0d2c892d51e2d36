// State of this subsystem, held inside the Station: the own packets last
// sent, the due times of the own transmissions, the outgoing message lines
// the scheduler serves, and the query waiting to be repeated.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/Clock.h"

#include "traffic/MessageState.h"

namespace velk {

inline constexpr int kOutMsgSlots = 11;  // outgoing message lines 1..10, slot 0 unused
inline constexpr int kInMsgSlots = 23;   // incoming message lines 1..22, slot 0 unused
// A message not acknowledged after this many sends is given up (bulletins,
// which nobody acknowledges, go on repeating).
inline constexpr int kMaxMessageSends = 10;

// What became of an outgoing line, kept beside its text so the text itself
// is never written over.
enum class OutcomeState { Waiting, Acked, GivenUp };
struct OutLineState {
  OutcomeState outcome = OutcomeState::Waiting;
  int sends = 0;  // times it went on the air
};

struct TrafficState {
  int forceFileSave = 0;   // write the log even when logging is off
  // When the next own beacon and position report are due.
  MonoTime beaconNext;
  MonoTime positNext;

  // Own packets and the TNC path.
  std::string wantedPath = " VIA RELAY";  // the path the next packet needs
  std::string lastPosit;                  // the last position packet sent, "" at start
  std::string tncBeaconText;              // a "BT" command waiting for the next beacon, "" none
  MonoTime lastSendTime;                  // when a packet was last handed to the TNC

  // The scheduler.
  MonoTime objectNextAny;      // earliest future due time of the own object
  MonoTime msgNextAny;         // earliest future due time among pending messages
  int objectActive = 0;        // -1 while an own object is being transmitted
  int msgPending = 0;          // -1 while an unacknowledged message waits
  MonoTime lastXmtMenuTime;    // when the last XMT menu command ended

  // Outgoing message and bulletin lines 1..outCount: route (3) + addressee
  // (9) + ":" + text + "{" + digit. The message code fills them; the
  // scheduler sends them.
  std::vector<std::string> outMsg = std::vector<std::string>(kOutMsgSlots);
  std::vector<OutLineState> outState = std::vector<OutLineState>(kOutMsgSlots);
  int outCount = 0;
  // The lines in use, 1..outCount.
  std::span<const std::string> OutLines() const {
    const int n = std::clamp(outCount, 0, static_cast<int>(outMsg.size()) - 1);
    return std::span<const std::string>(outMsg).subspan(1, static_cast<std::size_t>(n));
  }
  std::vector<MonoTime> msgNext = std::vector<MonoTime>(kOutMsgSlots);
  std::vector<double> msgPeriod = std::vector<double>(kOutMsgSlots, 8);

  // Incoming message lines 1..inCount, oldest first (slots 0..22): sender
  // (9) + ":" + text + "{" + digit. The backup files keep them too.
  std::vector<std::string> inMsg = std::vector<std::string>(kInMsgSlots);
  int inCount = 0;

  // A query is sent twice, on two successive housekeeping passes.
  std::string queryPacket;
  int queryRepeats = 0;

  // When the channel load was last measured.
  MonoTime channelLoadTime;

  // Received messages and bulletins (traffic/MessageState.h).
  MessageState msgs;
};

}  // namespace velk
