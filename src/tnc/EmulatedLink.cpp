/*
 * Moves data between the station, the TNC interpreter and the wire. Pump does the shared work for
 * BytesWaiting, ReadAll, Write and Service: it spots the wire coming up, hands received bytes to
 * Absorb and ticks the interpreter. Lines passed to Deliver wait in the interpreter's output until
 * ReadAll takes them.
 */
#include "tnc/EmulatedLink.h"

namespace velk {

namespace {
// Notices kept for the status box before the oldest are let go.
constexpr std::size_t kMaxNotices = 32;
}  // namespace

EmulatedLink::EmulatedLink(std::unique_ptr<SerialPort> wire, Clock* clock)
    : wire_(std::move(wire)), tnc_(clock, [this](const TncTransmit& frame) { return SendFrame(frame); }) {}

void EmulatedLink::Pump() {
  const bool up = wire_->State() == LinkState::Up;
  // Comparing with the previous state runs OnUp once per rise, and before Absorb sees any byte of
  // the new connection.
  if (up && !wasUp_) OnUp();
  wasUp_ = up;
  if (up && wire_->BytesWaiting() > 0) Absorb(wire_->ReadAll());
  tnc_.Tick();
  if (notices_.size() > kMaxNotices) notices_.erase(notices_.begin(), notices_.end() - kMaxNotices);
}

std::size_t EmulatedLink::BytesWaiting() {
  Pump();
  return tnc_.OutputSize();
}

std::string EmulatedLink::ReadAll() {
  Pump();
  return tnc_.TakeOutput();
}

bool EmulatedLink::Write(std::string_view bytes) {
  Pump();
  if (wire_->State() != LinkState::Up) return false;
  return tnc_.Write(bytes);
}

void EmulatedLink::Service(double wallSeconds) {
  wire_->Service(wallSeconds);
  Pump();
}

void EmulatedLink::Deliver(std::string_view line) {
  // A line that does not fit is dropped whole, so the station never reads half a packet.
  if (tnc_.OutputSize() + line.size() > kSerialBufferBytes) {
    dropped_ += line.size() + 1;
    return;
  }
  tnc_.OutputLine(line);
}

std::size_t EmulatedLink::TakeDroppedBytes() {
  const std::size_t dropped = dropped_ + wire_->TakeDroppedBytes();
  dropped_ = 0;
  return dropped;
}

std::vector<std::string> EmulatedLink::TakeNotices() {
  std::vector<std::string> all;
  all.swap(notices_);
  return all;
}

}  // namespace velk
