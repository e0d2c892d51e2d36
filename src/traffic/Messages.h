// Messages between operators: the operator's own messages (typed, numbered,
// repeated until acknowledged), the messages received for the operator
// (stored once, acknowledged every time they come), and the traffic between
// other stations that the traffic monitor shows. Bulletins share the outgoing
// lines and the on-air form; their receiving side is traffic/Bulletins.h.
#pragma once

#include <string>
#include <string_view>
#include "traffic/TrafficContext.h"

namespace velk {


// Key S: the operator types an addressee (optionally "/" + a two-letter path
// name) and a text; the new line goes out at once and then repeats.
void EnterMessage(TrafficContext s);

// Key E: erases one own line, on the messages screen (or on CGA): the first
// acknowledged one, else the first that is not a bulletin, else line 1.
void EraseOwnLine(TrafficContext s);
// The first acknowledged own line only, to make room for a new one. True
// when a line was erased.
bool EraseAckedLine(TrafficContext s);
// Removes own line `index` (1..outCount) with its due time and interval.
void DeleteOwnLine(TrafficContext s, int index);
// How many own messages (not bulletins) still wait for their acknowledgement.
int MessagesWaiting(const TrafficState& traffic);

// Key K (on the messages screen, or on CGA): drops the oldest received
// message. The key redraws the screen afterwards.
void KillOldest(TrafficContext s);

// A received message or acknowledgement: `line` is the monitored line, the
// header's ":" is at column `colon`, `sender` is the sender's call10.
void ReceiveMessage(TrafficContext s, std::string_view line, int colon, std::string_view sender);
// An acknowledgement from `sender` for the own line numbered `digit`.
void AckReceived(TrafficContext s, std::string_view sender, char digit);
// Stores message `m` (sender (9) + ":" + text) received in `line` unless it
// is a repeat; returns the answer to send back after the sender's call:
// ":ack" + digit, or ":rej" + digit when there is no room.
std::string StoreIncoming(TrafficContext s, std::string_view line, std::string_view m);
// Traffic between two other stations, for the traffic monitor.
void StoreMail(TrafficContext s, std::string_view line, int colon, std::string_view sender, std::string_view addressee);

// A received message text as shown: without its "{" + ID (also the
// "{MM}AA" form) at the end.
std::string WithoutMessageId(std::string_view text);

// The addressee of a received message: the information field up to its
// first blank, or its 9 characters, upper-cased.
std::string ReceivedAddressee(std::string_view line, int colon);

}  // namespace velk
