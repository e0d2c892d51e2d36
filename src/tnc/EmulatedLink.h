// A link that speaks frames, not a TNC's text (a KISS TNC, a network feed),
// behind the port the station talks to as it talks to a text TNC: the TNC
// command interpreter inside answers the station's conversation and turns
// its converse lines into frames; what the wire brings is turned into
// monitored lines. The wire underneath is any byte link (serial device, TCP)
// and heals as it does; whenever it comes up, the link's own set-up (KISS
// parameters, a login) goes out before anything else.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Serial.h"
#include "tnc/TncEmulator.h"

namespace velk {

class Clock;

class EmulatedLink : public SerialPort {
 public:
  EmulatedLink(std::unique_ptr<SerialPort> wire, Clock* clock);

  std::size_t BytesWaiting() override;
  std::size_t Buffered() const override { return tnc_.OutputSize(); }
  std::string ReadAll() override;
  // The station's bytes for the interpreter; false while the wire is down or
  // when a frame made from them was not written.
  bool Write(std::string_view bytes) override;
  int PollFd() const override { return wire_->PollFd(); }
  LinkState State() const override { return wire_->State(); }
  std::string DownReason() const override { return wire_->DownReason(); }
  void Service(double wallSeconds) override;
  unsigned long Connections() const override { return wire_->Connections(); }
  double NextEventWall() const override { return tnc_.NextBeaconWall(); }
  std::size_t TakeDroppedLines() override;
  std::vector<std::string> TakeNotices() override;
  void SetWireLog(std::function<void(std::string_view)> log) override { wireLog_ = std::move(log); }
  bool AnswersInProgram() const override { return true; }

  const TncEmulator& Tnc() const { return tnc_; }
  SerialPort& Wire() { return *wire_; }
  const SerialPort& Wire() const { return *wire_; }

 protected:
  // The link's set-up, sent each time the wire comes up.
  virtual void OnUp() = 0;
  // Bytes from the wire, in any split.
  virtual void Absorb(std::string_view bytes) = 0;
  // One frame of the station's; false when it was not written.
  virtual bool SendFrame(const TncTransmit& frame) = 0;

  // A monitored line for the station; dropped whole and counted when the
  // station has not read the bounded buffer for a long time.
  void Deliver(std::string_view line);
  // Lines the link itself had to drop (too long to take).
  void CountDropped(std::size_t lines) { dropped_ += lines; }
  void Notice(std::string text) { notices_.push_back(std::move(text)); }
  void LogWire(std::string_view text) {
    if (wireLog_) wireLog_(text);
  }
  // Writes to the wire; false when the bytes did not get through.
  bool WriteWire(std::string_view bytes) { return wire_->Write(bytes); }

 private:
  void Pump();

  std::unique_ptr<SerialPort> wire_;
  TncEmulator tnc_;
  unsigned long setUpConnection_ = 0;  // the wire's connection the set-up went out on
  std::size_t dropped_ = 0;  // lines
  std::vector<std::string> notices_;
  std::function<void(std::string_view)> wireLog_;
};

}  // namespace velk
