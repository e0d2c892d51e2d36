// State of the packet decoder, held inside the Station: the values derived
// from the line being handled (the decoders hand them to each other), the
// flags the line loop reads afterwards, and the little the decoder keeps
// between lines (the last ping, the space-station heard time, the echo mark).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace velk {

struct DecodeState {
  // Flags of the current line, cleared by the line loop before each line.
  int positPending = 0;     // -1 when positRecord is ready for UpdatePosit
  int bcnPending = 0;       // -1 while the station's text still has to be stored
  int sameText = 0;         // -1 when the received text equals the stored one
  std::string positRecord;  // the position record the decoder finished
  // A new station text to show once the position of the same packet is
  // posted: the prompt line shows one of the two, not both in turn.
  std::string beaconLine;

  // Values derived from the current line by AcceptHeader (1-based columns).
  int srcLen = 0;           // length of the source field
  int hdrEnd = 0;           // column of the ":" that ends the header
  std::string call10;       // station key of the sender (or of a relabelled object)
  std::string toPrefix;     // first two characters of the destination
  int acceptCode = 0;       // 0 dropped, 1 a packet of the protocol, 99 compressed report
  int skipPath = 0;         // -1 when the path is too long for the position to be used

  // Kept between lines.
  std::optional<MonoTime> lastPingTime;    // the last "Ping! " answered with a sound
  std::optional<MonoTime> spaceHeardTime;  // the space station was last heard (cleared once served)
  int successMark = 0;                     // -1 once an own packet came back in space mode
  MonoTime successTime;                    // when successMark was set
};

}  // namespace velk
