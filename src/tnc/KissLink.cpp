/*
 * Bridges raw KISS bytes and the text lines the rest of the station works with. Absorb runs
 * incoming bytes through the decoder, the port filter and the AX.25 decoding before Deliver gets a
 * line; SendFrame goes the other way and writes only after each address and the length have
 * passed. The decoder and the counters last as long as the object, so totals carry on when OnUp
 * runs again.
 */
#include "tnc/KissLink.h"

#include <string>

namespace velk {

// Only the low four bits of the port are kept, so 16 becomes port 0.
KissLink::KissLink(std::unique_ptr<SerialPort> wire, Clock* clock, KissParameters parameters, int kissPort)
    : EmulatedLink(std::move(wire), clock), parameters_(parameters), kissPort_(kissPort & 0x0F) {}

void KissLink::OnUp() {
  // A TNC that was powered off or a software TNC that restarted has lost
  // them; sending them again costs five short frames.
  const bool sent = WriteWire(KissParameterFrames(parameters_, kissPort_));
  const std::string text = "TXDELAY " + std::to_string(parameters_.txDelay) + " PERSIST " +
                           std::to_string(parameters_.persist) + " SLOTTIME " + std::to_string(parameters_.slotTime) +
                           " TXTAIL " + std::to_string(parameters_.txTail) + " FULLDUP " +
                           std::to_string(parameters_.fullDuplex);
  LogWire(std::string(sent ? "[kiss parameters] " : "[kiss parameters not sent] ") + text);
  Notice(sent ? " KISS parameters sent" : " KISS parameters not sent");
}

void KissLink::Absorb(std::string_view bytes) {
  decoder_.Feed(bytes);
  // These two cover this call alone, so a batch with several rejects gives one notice naming the
  // latest reason.
  long rejectedNow = 0;
  Ax25Reject lastReason = Ax25Reject::None;
  while (decoder_.HasFrame()) {
    const KissFrame frame = decoder_.TakeFrame();
    if (frame.port != kissPort_) {
      ++otherPorts_;
      continue;
    }
    const Ax25Decoded decoded = DecodeUiFrame(frame.data);
    if (!decoded.ok()) {
      ++rejected_[static_cast<std::size_t>(decoded.reject)];
      ++rejectedNow;
      lastReason = decoded.reject;
      continue;
    }
    Deliver(MonitorLine(decoded.frame));
  }
  const KissCounts& counts = decoder_.Counts();
  // The decoder's counts are running totals, so what was already reported is subtracted: bad
  // escapes going from 2 to 3 with oversize unchanged gives 1.
  const long brokenNow = counts.badEscapes - reported_.badEscapes + counts.oversize - reported_.oversize;
  reported_ = counts;
  if (rejectedNow > 0) {
    long total = 0;
    for (long n : rejected_) total += n;
    Notice(" KISS: " + std::to_string(total) + " frames rejected, last: " + std::string(Ax25RejectText(lastReason)));
  }
  if (brokenNow > 0) Notice(" KISS: " + std::to_string(brokenNow) + " broken frames dropped");
}

bool KissLink::SendFrame(const TncTransmit& t) {
  UiFrame frame;
  const std::optional<Ax25Address> source = ParseAx25Address(t.source);
  const std::optional<Ax25Address> destination = ParseAx25Address(t.destination);
  if (!source || !destination || t.via.size() > kMaxDigipeaters) {
    Notice(" KISS: cannot send " + t.source + ">" + t.destination + " as AX.25");
    return false;
  }
  frame.source = *source;
  frame.destination = *destination;
  for (const std::string& via : t.via) {
    const std::optional<Ax25Address> digi = ParseAx25Address(via);
    if (!digi) {
      Notice(" KISS: cannot send via " + via + " as AX.25");
      return false;
    }
    frame.digipeaters.push_back(*digi);
  }
  frame.info = t.info;
  // The limit applies to the AX.25 bytes, measured before KissEncode wraps them.
  if (EncodeUiFrame(frame).size() > kMaxAx25Bytes) {
    Notice(" KISS: frame too long to send");
    return false;
  }
  const bool sent = WriteWire(KissEncode(kissPort_, kiss::kData, EncodeUiFrame(frame)));
  LogWire(std::string(sent ? "[kiss] " : "[kiss not sent] ") + t.Text());
  return sent;
}

}  // namespace velk
