// A record of every byte the station writes to the TNC, for tests and for
// the operator who wants to see the conversation: control characters are
// shown as ^C and the like, and a new line follows each carriage return.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Serial.h"

namespace velk {

// The printable form of bytes written to the TNC.
std::string TncLogText(std::string_view bytes);

// Wraps a port and appends what is written through it to a log file.
class LoggedSerial : public SerialPort {
 public:
  // A link that writes on its own (a login, KISS frames) reports that to the
  // log too, one line each, as "[what] text".
  LoggedSerial(std::unique_ptr<SerialPort> inner, std::FILE* log);
  std::size_t BytesWaiting() override { return inner_->BytesWaiting(); }
  std::size_t Buffered() const override { return inner_->Buffered(); }
  std::string ReadAll() override { return inner_->ReadAll(); }
  bool Write(std::string_view bytes) override;
  int PollFd() const override { return inner_->PollFd(); }
  LinkState State() const override { return inner_->State(); }
  std::string DownReason() const override { return inner_->DownReason(); }
  void Service(double wallSeconds) override { inner_->Service(wallSeconds); }
  unsigned long Connections() const override { return inner_->Connections(); }
  double NextEventWall() const override { return inner_->NextEventWall(); }
  std::string Describe() const override { return inner_->Describe(); }
  std::size_t TakeDroppedLines() override { return inner_->TakeDroppedLines(); }
  std::vector<std::string> TakeNotices() override { return inner_->TakeNotices(); }
  void SetWireLog(std::function<void(std::string_view)> log) override { inner_->SetWireLog(std::move(log)); }
  bool CanTransmit() const override { return inner_->CanTransmit(); }
  bool AwaitingAnswer() const override { return inner_->AwaitingAnswer(); }
  bool AnswersInProgram() const override { return inner_->AnswersInProgram(); }
  SerialPort& Inner() { return *inner_; }

 private:
  std::unique_ptr<SerialPort> inner_;
  std::FILE* log_;
};

}  // namespace velk
