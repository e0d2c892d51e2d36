#include "tnc/FeedLink.h"

#include <cmath>
#include <cstdio>

namespace velk {

namespace {

std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::string FeedLoginLine(const FeedIdentity& who, const std::string& passcode, std::string_view version) {
  std::string line = "user " + who.call + " pass " + (passcode.empty() ? std::string("-1") : passcode) + " vers VELK " +
                     std::string(version);
  if (who.latitude && who.longitude && std::isfinite(*who.latitude) && std::isfinite(*who.longitude)) {
    line += " filter r/" + Degrees(*who.latitude) + "/" + Degrees(*who.longitude) + "/" + std::to_string(who.rangeKm);
  }
  return line;
}

FeedLink::FeedLink(std::unique_ptr<SerialPort> wire, Clock* clock, std::string passcode,
                   std::function<FeedIdentity()> identity, std::string version)
    : EmulatedLink(std::move(wire), clock),
      passcode_(std::move(passcode)),
      transmits_(!passcode_.empty() && passcode_ != "-1"),
      identity_(std::move(identity)),
      version_(std::move(version)) {}

void FeedLink::OnUp() {
  lines_.Clear();
  const FeedIdentity who = identity_();
  const std::string line = FeedLoginLine(who, passcode_, version_);
  const bool sent = WriteWire(line + "\r\n");
  // The passcode is a secret: the log and the screen only ever see it masked.
  LogWire(std::string(sent ? "[login] " : "[login not sent] ") +
          FeedLoginLine(who, transmits_ ? "*****" : "-1", version_));
  Notice(sent ? " Logged in to the network feed as " + who.call : " Network feed: login not sent");
  if (!who.latitude) Notice(" Network feed: no own position, so no range filter");
  if (!transmits_) Notice(" Network feed: no passcode, receive only, transmit off");
}

void FeedLink::Absorb(std::string_view bytes) {
  lines_.Append(bytes);
  while (std::optional<std::string> line = lines_.TakeLine()) {
    if (line->empty()) continue;
    if ((*line)[0] == '#') {
      Notice(" " + *line);
      continue;
    }
    Deliver(*line);
  }
  // A line too long to take (one that never ends among them) is dropped
  // whole by the line buffer; the station hears of it as lines dropped.
  CountDropped(lines_.TakeDroppedLines());
}

bool FeedLink::SendFrame(const TncTransmit& frame) {
  if (!transmits_) return false;
  const std::string line = frame.source + ">VELK,TCPIP*:" + frame.info;
  if (line.find_first_of("\r\n") != std::string::npos) return false;
  const bool sent = WriteWire(line + "\r\n");
  LogWire(std::string(sent ? "[feed] " : "[feed not sent] ") + line);
  return sent;
}

}  // namespace velk
