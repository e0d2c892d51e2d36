// A network feed: a TCP connection to a server of the position network. The
// server first sends comment lines starting with "#" (a banner, the reply to
// the login, keepalives about every 20 s), which go to the status box and
// never to the decoder; every other line is a monitored line. The station
// logs in with one line whenever the connection comes up. With a passcode
// the station's own packets go to the server as "CALL>VELK,TCPIP*:info";
// without one the feed is receive only and nothing is sent.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tnc/EmulatedLink.h"
#include "tnc/LineReader.h"

namespace velk {

// Who logs in, read from the station each time the connection comes up.
struct FeedIdentity {
  std::string call;                 // the own call
  std::optional<double> latitude;   // degrees, north positive; none when no own position is set
  std::optional<double> longitude;  // degrees, east positive
  int rangeKm = 100;                // the filter's radius
};

// "user CALL pass PASSCODE vers VELK VERSION filter r/LAT/LON/KM" (the filter
// left out without a position), without its CR LF. The passcode is written
// as given: callers that show or log the line mask it first.
std::string FeedLoginLine(const FeedIdentity& who, const std::string& passcode, std::string_view version);

class FeedLink : public EmulatedLink {
 public:
  // `passcode` empty or "-1": receive only.
  FeedLink(std::unique_ptr<SerialPort> wire, Clock* clock, std::string passcode,
           std::function<FeedIdentity()> identity, std::string version);

  std::string Describe() const override { return "network feed " + Wire().Describe(); }
  bool CanTransmit() const override { return transmits_; }

 protected:
  void OnUp() override;
  void Absorb(std::string_view bytes) override;
  bool SendFrame(const TncTransmit& frame) override;

 private:
  std::string passcode_;
  bool transmits_;
  std::function<FeedIdentity()> identity_;
  std::string version_;
  LineBuffer lines_;
};

}  // namespace velk
