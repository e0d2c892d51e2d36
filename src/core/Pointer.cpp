/*
 * Turns the raw byte stream into motion and button packets, keeping up to two trailing bytes in
 * the reader for the next call; bytes below 192 met where a lead is expected are skipped.
 */
#include "core/Pointer.h"

namespace velk {

std::vector<PointerPacket> TakePointerPackets(PointerReader& reader, std::string_view bytes) {
  std::vector<PointerPacket> packets;
  if (reader.flush) {
    reader.buffer.clear();
    reader.flush = false;
    return packets;
  }
  reader.buffer += bytes;
  const std::string& buf = reader.buffer;
  std::size_t i = 0;
  const auto next = [&]() { return static_cast<unsigned char>(buf[i++]); };
  while (buf.size() - i > 2) {
    const int lead = next();
    if (lead < 192) continue;
    int e = lead - 192;
    PointerPacket p;
    if (e >= 32) {
      e -= 32;
      p.first = true;
    }
    if (e >= 16) {
      e -= 16;
      p.second = true;
    }
    // Lead bits 0-1 top up dx, bits 2-3 dy: lead 195 with x byte 191 gives 63 + 192 = 255, which
    // folds to -1 below.
    const int dyHigh = (e >= 8 ? 128 : 0) + ((e & 7) >= 4 ? 64 : 0);
    const int dxHigh = 64 * (e & 3);
    if (i < buf.size() && static_cast<unsigned char>(buf[i]) >= 128) p.dx = next() - 128 + dxHigh;
    if (i < buf.size() && static_cast<unsigned char>(buf[i]) >= 128) p.dy = next() - 128 + dyHigh;
    if (p.dx > 127) p.dx -= 256;
    if (p.dy > 127) p.dy -= 256;
    if (p.first || p.second) reader.flush = true;
    packets.push_back(p);
  }
  reader.buffer.erase(0, i);
  return packets;
}

}  // namespace velk
