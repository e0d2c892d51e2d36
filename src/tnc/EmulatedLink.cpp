#include "tnc/EmulatedLink.h"

namespace velk {

namespace {
// Notices kept for the status box before the oldest are let go.
constexpr std::size_t kMaxNotices = 32;
// The wire is read only while the lines made for the station are fewer than
// this, so a burst waits in the wire's system buffers, not in memory here.
constexpr std::size_t kReadBelowBytes = kSerialBufferBytes;
// Lines past this are dropped whole; reading stops well before it is reached.
constexpr std::size_t kMaxOutputBytes = 4 * kSerialBufferBytes;
}  // namespace

EmulatedLink::EmulatedLink(std::unique_ptr<SerialPort> wire, Clock* clock)
    : wire_(std::move(wire)), tnc_(clock, [this](const TncTransmit& frame) { return SendFrame(frame); }) {}

void EmulatedLink::Pump() {
  const bool up = wire_->State() == LinkState::Up;
  // Every new connection gets the set-up, also one that came between two
  // looks without the wire ever seeming down.
  if (up && wire_->Connections() != setUpConnection_) {
    setUpConnection_ = wire_->Connections();
    OnUp();
  }
  if (up && tnc_.OutputSize() < kReadBelowBytes && wire_->BytesWaiting() > 0) Absorb(wire_->ReadAll());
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
  if (tnc_.OutputSize() + line.size() > kMaxOutputBytes) {
    ++dropped_;
    return;
  }
  tnc_.OutputLine(line);
}

std::size_t EmulatedLink::TakeDroppedLines() {
  const std::size_t dropped = dropped_ + wire_->TakeDroppedLines();
  dropped_ = 0;
  return dropped;
}

std::vector<std::string> EmulatedLink::TakeNotices() {
  std::vector<std::string> all;
  all.swap(notices_);
  return all;
}

}  // namespace velk
