// A network feed: a TCP connection to a server of the position network. The
// server first sends comment lines starting with "#" (a banner, the reply to
// the login, keepalives about every 20 s), which go to the status box and
// never to the decoder; every other line is a monitored line. The station
// logs in with one line whenever the connection comes up, and the link counts
// as up only once the server has answered the login ("# logresp CALL
// verified, server NAME"). Only a verified login for the station's own call
// may send: the station's lines then go to the server as they are written
// (whole server lines, "SRC>DST,PATH:info"); otherwise the feed receives only.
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
  int rangeKm = 100;                // the range filter's radius
  std::string filter;               // the whole filter; empty: the range filter around the position
};

// "user CALL pass PASSCODE vers VELK VERSION filter FILTER" (the range
// filter r/LAT/LON/KM unless a filter is given; no filter without either),
// without its CR LF. The passcode is written as given: callers that show or
// log the line mask it first.
std::string FeedLoginLine(const FeedIdentity& who, const std::string& passcode, std::string_view version);

// The server's answer to a login, "# logresp CALL verified, server NAME".
struct LoginReply {
  std::string call;
  bool verified = false;  // "verified" (not "unverified")
  std::string server;
};
std::optional<LoginReply> ParseLoginReply(std::string_view line);
// Whether a login may send: the server said verified, for the call that
// logged in (case aside), and the passcode is one (-1 never is).
bool LoginVerified(const LoginReply& reply, std::string_view loginCall, std::string_view passcode);

class FeedLink : public EmulatedLink {
 public:
  // `passcode` empty or "-1": receive only.
  FeedLink(std::unique_ptr<SerialPort> wire, Clock* clock, std::string passcode,
           std::function<FeedIdentity()> identity, std::string version);

  std::string Describe() const override { return "network feed " + Wire().Describe(); }
  // Until the server has answered the login of this connection.
  bool AwaitingAnswer() const override { return Wire().State() == LinkState::Up && !answered_; }
  bool CanTransmit() const override { return Wire().State() == LinkState::Up && answered_ && verified_; }
  // Whole server lines, each ended by a line end; a line with control
  // characters inside, or any line without a verified login, is not sent.
  bool Write(std::string_view bytes) override;

 protected:
  void OnUp() override;
  void Absorb(std::string_view bytes) override;
  bool SendFrame(const TncTransmit& frame) override;

 private:
  std::string passcode_;
  std::function<FeedIdentity()> identity_;
  std::string version_;
  std::string loginCall_;
  bool answered_ = false;
  bool verified_ = false;
  LineBuffer lines_;
};

}  // namespace velk
