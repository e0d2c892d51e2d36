// The pointing device (a serial mouse or trackball in its three-byte form): a
// lead byte of 192 and up carrying the two buttons and the high bits of the
// motion, then a byte of 128 and up for each of the x and y motions. The map
// turns its packets into cursor steps and commands; a prompt that waits takes
// a button as its answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk {

struct PointerPacket {
  bool first = false;   // the first button
  bool second = false;  // the second button
  int dx = 0;           // motion, -128..127
  int dy = 0;
};

// What the reader keeps between reads; the default is a valid start.
struct PointerReader {
  std::string buffer;  // bytes of a packet not yet complete
  // A button was seen: the device repeats its packet while the button is
  // held, so the next read drops what came.
  bool flush = false;
  // Motion read while a prompt waited, for the map cursor once it is back.
  int heldDx = 0;
  int heldDy = 0;

  bool HasHeldMotion() const { return heldDx != 0 || heldDy != 0; }
};

// Takes the bytes read from the device and returns the packets complete in
// them, in order. After a packet with a button the next call drops its bytes.
std::vector<PointerPacket> TakePointerPackets(PointerReader& reader, std::string_view bytes);

}  // namespace velk
