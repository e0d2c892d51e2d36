// A KISS TNC on a serial device or over TCP (a software TNC): the station
// frames and unframes AX.25 itself. Received UI frames on the configured
// KISS port become the monitored lines a text TNC prints; malformed ones are
// counted by reason for the status box; the station's converse lines go out
// as UI frames from MYCALL to the UNPROTO destination over its path. The
// KISS parameters are sent each time the link comes up.
#pragma once

#include <array>
#include <memory>

#include "tnc/Ax25.h"
#include "tnc/EmulatedLink.h"
#include "tnc/Kiss.h"

namespace velk {

class KissLink : public EmulatedLink {
 public:
  // Frames are taken from and sent to TNC port `kissPort` (0-15).
  KissLink(std::unique_ptr<SerialPort> wire, Clock* clock, KissParameters parameters, int kissPort);

  std::string Describe() const override { return "KISS " + Wire().Describe(); }

  // Frames rejected since the link was made, by reason.
  long Rejected(Ax25Reject reason) const { return rejected_[static_cast<std::size_t>(reason)]; }
  const KissCounts& Counts() const { return decoder_.Counts(); }

 protected:
  void OnUp() override;
  void Absorb(std::string_view bytes) override;
  bool SendFrame(const TncTransmit& frame) override;

 private:
  KissParameters parameters_;
  int kissPort_;
  KissDecoder decoder_;
  KissCounts reported_;  // decoder counts already noticed
  long otherPorts_ = 0;
  std::array<long, kAx25RejectKinds> rejected_{};
};

}  // namespace velk
