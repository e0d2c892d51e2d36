/*
 * Logs in to a position server over a byte link and passes the server's lines on to the station.
 * On each new connection the pump in EmulatedLink calls OnUp, which forgets the previous verdict
 * and sends the login; Absorb then sorts what arrives and sets answered_ and verified_ from the
 * login reply. Those two flags, together with the wire's state, decide whether Write lets the
 * station's lines out. Write goes straight to the wire, past the command interpreter of the base
 * class.
 */
#include "tnc/FeedLink.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace velk {

namespace {

std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

bool SameCall(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Skips blanks, returns the next word and leaves `at` just behind it, so repeated calls walk the
// line; at the end of the text the result is empty.
std::string_view Word(std::string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  const std::size_t start = at;
  while (at < text.size() && text[at] != ' ') ++at;
  return text.substr(start, at - start);
}

}  // namespace

std::string FeedLoginLine(const FeedIdentity& who, const std::string& passcode, std::string_view version) {
  std::string line = "user " + who.call + " pass " + (passcode.empty() ? std::string("-1") : passcode) + " vers VELK " +
                     std::string(version);
  // A filter given by the station wins over the range filter. Coordinates that are not finite add
  // no filter, so "nan" or "inf" never reaches the server.
  if (!who.filter.empty()) {
    line += " filter " + who.filter;
  } else if (who.latitude && who.longitude && std::isfinite(*who.latitude) && std::isfinite(*who.longitude)) {
    line += " filter r/" + Degrees(*who.latitude) + "/" + Degrees(*who.longitude) + "/" + std::to_string(who.rangeKm);
  }
  return line;
}

std::optional<LoginReply> ParseLoginReply(std::string_view line) {
  std::size_t at = 0;
  // The two calls depend on running left to right: the first takes "#", the second "logresp".
  if (Word(line, at) != "#" || Word(line, at) != "logresp") return std::nullopt;
  LoginReply reply;
  reply.call = std::string(Word(line, at));
  std::string_view verdict = Word(line, at);
  // In "# logresp XZ9QQ verified, server NODE1" the third word after "#" is "verified,"; without
  // its comma it matches the test below.
  if (!verdict.empty() && verdict.back() == ',') verdict.remove_suffix(1);
  if (reply.call.empty() || (verdict != "verified" && verdict != "unverified")) return std::nullopt;
  reply.verified = verdict == "verified";
  if (Word(line, at) == "server") reply.server = std::string(Word(line, at));
  return reply;
}

bool LoginVerified(const LoginReply& reply, std::string_view loginCall, std::string_view passcode) {
  return reply.verified && SameCall(reply.call, loginCall) && !passcode.empty() && passcode != "-1";
}

FeedLink::FeedLink(std::unique_ptr<SerialPort> wire, Clock* clock, std::string passcode,
                   std::function<FeedIdentity()> identity, std::string version)
    : EmulatedLink(std::move(wire), clock),
      passcode_(std::move(passcode)),
      identity_(std::move(identity)),
      version_(std::move(version)) {}

void FeedLink::OnUp() {
  // A partial line left from the previous connection would otherwise run together with the first
  // line of this one.
  lines_.Clear();
  answered_ = false;
  verified_ = false;
  const FeedIdentity who = identity_();
  // Kept for Absorb, which accepts a verdict only for the call that logged in here, even if the
  // station's call changes meanwhile.
  loginCall_ = who.call;
  const bool withPasscode = !passcode_.empty() && passcode_ != "-1";
  const std::string line = FeedLoginLine(who, passcode_, version_);
  const bool sent = WriteWire(line + "\r\n");
  // The passcode is a secret: the log and the screen only ever see it masked.
  LogWire(std::string(sent ? "[login] " : "[login not sent] ") +
          FeedLoginLine(who, withPasscode ? "*****" : "-1", version_));
  // Each fits the status box's 20 characters.
  Notice(sent ? " Feed login: " + who.call : " Feed login not sent");
  if (who.filter.empty() && !who.latitude) Notice(" No range filter");
  if (!withPasscode) Notice(" Feed: receive only");
}

void FeedLink::Absorb(std::string_view bytes) {
  lines_.Append(bytes);
  while (std::optional<std::string> line = lines_.TakeLine()) {
    // Also guards the look at the first character below.
    if (line->empty()) continue;
    if ((*line)[0] == '#') {
      if (const std::optional<LoginReply> reply = ParseLoginReply(*line)) {
        answered_ = true;
        verified_ = LoginVerified(*reply, loginCall_, passcode_);
        LogWire("[logresp] " + *line);
        if (!verified_) Notice(" Feed: transmit off");
        continue;
      }
      Notice(" " + *line);
      continue;
    }
    Deliver(*line);
  }
  // A line too long to take (one that never ends among them) is dropped
  // whole by the line buffer; the station hears of it as lines dropped.
  CountDropped(lines_.TakeDroppedLines());
}

bool FeedLink::Write(std::string_view bytes) {
  // Reads what the wire has first, so a login answer that has come is seen.
  BytesWaiting();
  if (Wire().State() != LinkState::Up) {
    answered_ = false;
    verified_ = false;
  }
  if (!CanTransmit()) return false;
  bool all = true;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::string_view line = bytes.substr(0, end);
    // "A\r\nB" gives "A", an empty piece that is skipped, and "B". Text without a line end goes
    // out as a line too; nothing is kept for the next call.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.empty()) continue;
    bool clean = line.size() <= kMaxLineChars && line[0] != '#';
    // The cast keeps bytes from 128 up, negative where char is signed, from counting as control
    // characters.
    for (char c : line) clean = clean && static_cast<unsigned char>(c) >= 32;
    const bool sent = clean && WriteWire(std::string(line) + "\r\n");
    LogWire(std::string(sent ? "[feed] " : "[feed not sent] ") + std::string(line));
    // One refused line does not stop those after it, but makes the whole call return false.
    all = all && sent;
  }
  return all;
}

bool FeedLink::SendFrame(const TncTransmit&) {
  // The station writes whole server lines; the command interpreter is not used.
  return false;
}

}  // namespace velk
