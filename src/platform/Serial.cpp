// Serial port names and the in-memory port. The station names its ports as a
// DOS program did ("COM1:"); on the host they are device paths or TCP
// bridges, and this file decides which one a name means.
#include "platform/Serial.h"

#include <algorithm>
#include <string>

namespace velk {

namespace {

constexpr int kDefaultBaud = 300;
// BaudConstant in SerialLink.cpp needs a case for each speed listed here: its default is B9600, so
// a speed added only to this table would be accepted and then run at 9600.
constexpr int kSupportedBauds[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Strips spaces only. A tab at either end stays, and HasControlCharacters then refuses the name.
std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// The limit of nine digits keeps Number inside an int, as 999999999 still fits in 32 bits. An
// empty string is no number.
bool AllDigits(std::string_view s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// Only `s` is folded to upper case, so `prefix` must be given in capitals or its letters never
// match.
bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = (s[i] >= 'a' && s[i] <= 'z') ? static_cast<char>(s[i] - 'a' + 'A') : s[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// The cast matters where char is signed: the bytes of a UTF-8 name would be negative there and
// count as below 32.
bool HasControlCharacters(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 0x7f; });
}

// `rest` is HOST:PORT without its prefix. `name` must start with four characters such as "tcp:",
// because LinkSpec::Display cuts that many off.
std::optional<SerialSpec> ParseTcp(const std::string& name, std::string_view rest) {
  SerialSpec spec;
  spec.kind = SerialSpec::Kind::Tcp;
  spec.name = name;
  std::string_view host, port;
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    // In "[::1]:8001" the bracket closes at 4, so the host is the three characters "::1" and the
    // port starts at 6.
    if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':') return std::nullopt;
    host = rest.substr(1, close - 1);
    port = rest.substr(close + 2);
  } else {
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) return std::nullopt;  // a bare IPv6 address needs brackets
  }
  // A colon can only come from a bracketed address here, since the branch without brackets has
  // already refused it.
  const bool hostOk = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '_' || c == ':';
  });
  if (!hostOk || !AllDigits(port)) return std::nullopt;
  const int portNumber = Number(port);
  if (portNumber < 1 || portNumber > 65535) return std::nullopt;
  spec.host = std::string(host);
  spec.port = portNumber;
  return spec;
}

// Splits an optional ":SPEED" off the end of a device name.
std::optional<SerialSpec> ParseDevice(const std::string& name, std::string_view device, int speed) {
  SerialSpec spec;
  spec.name = name;
  const std::size_t colon = device.rfind(':');
  // "/dev/ttyS0:1200" splits into the path and 1200. A last field that isn't all digits stays part
  // of the path, so a device name may hold colons itself.
  if (colon != std::string_view::npos && AllDigits(device.substr(colon + 1))) {
    speed = Number(device.substr(colon + 1));
    device = device.substr(0, colon);
  }
  // A port opened without a speed runs at 300 baud, as it always did.
  if (speed == 0) speed = kDefaultBaud;
  if (device.empty() || !IsSupportedBaud(speed)) return std::nullopt;
  spec.device = std::string(device);
  spec.speed = speed;
  return spec;
}

}  // namespace

std::string MemorySerial::ReadAll() {
  std::string bytes;
  bytes.swap(rx_);
  return bytes;
}

bool MemorySerial::Write(std::string_view bytes) {
  if (!up_) return false;
  tx_.append(bytes);
  return true;
}

bool IsSupportedBaud(int speed) {
  return std::find(std::begin(kSupportedBauds), std::end(kSupportedBauds), speed) != std::end(kSupportedBauds);
}

// A name is tried as a TCP bridge, then as COM1 to COM4, then as a full device path. A speed
// written in the name replaces `speed`.
std::optional<SerialSpec> ParseSerialSpec(const std::string& text, int speed, const ComDeviceMap& map) {
  const std::string name = Trimmed(text);
  if (name.empty() || HasControlCharacters(name)) return std::nullopt;

  if (StartsWithIgnoringCase(name, "TCP:")) return ParseTcp(name, std::string_view(name).substr(4));

  // "COM5" doesn't match and falls through to the full-path test, which refuses it.
  if (StartsWithIgnoringCase(name, "COM") && name.size() >= 4 && name[3] >= '1' && name[3] <= '4') {
    std::string_view rest = std::string_view(name).substr(4);
    if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
    if (!rest.empty()) {
      if (!AllDigits(rest)) return std::nullopt;
      speed = Number(rest);
    }
    const std::string& device = map.devices[name[3] - '1'];
    if (device.empty() || device.front() != '/') return std::nullopt;
    // ParseDevice takes the speed back off the end: with the default map "COM2:1200" becomes
    // "/dev/ttyS1:1200", and a speed of 0 turns into 300 there.
    return ParseDevice(name, device + ":" + std::to_string(speed), speed);
  }

  // Relative names are refused: a device is always named by its full path.
  if (name.front() != '/') return std::nullopt;
  return ParseDevice(name, name, speed);
}

// "-1" is compared whole because AllDigits accepts no sign.
bool IsPasscode(std::string_view text) { return text == "-1" || (AllDigits(text) && text.size() <= 5); }

std::string LinkSpec::Display() const {
  switch (kind) {
    case Kind::None: return "none";
    case Kind::Script: return "script";
    case Kind::Sim: return file.empty() ? "sim" : "sim:" + file;
    case Kind::Text: return link.name;
    case Kind::Kiss: return link.kind == SerialSpec::Kind::Tcp ? "kiss-tcp:" + link.name.substr(4) : "kiss:" + link.name;
    // The mask is five stars whatever the passcode's length, so the length doesn't show either.
    case Kind::Feed: return "net:" + link.name.substr(4) + (passcode.empty() ? "" : ":*****");
  }
  return "";
}

// `*error` is written only on failure; on success it keeps what it held.
std::optional<LinkSpec> ParseLinkSpec(const std::string& text, int speed, const ComDeviceMap& map, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<LinkSpec> {
    if (error) *error = why;
    return std::nullopt;
  };
  const std::string name = Trimmed(text);
  LinkSpec spec;
  if (name.empty()) return fail("no link named");
  if (HasControlCharacters(name)) return fail("control characters in the link name");
  std::string upper = name;
  // Only this copy is folded, as file names and device paths taken from `name` must keep their
  // case.
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (upper == "NONE") return spec;
  if (upper == "SCRIPT") {
    spec.kind = LinkSpec::Kind::Script;
    return spec;
  }
  // A bare "sim" replays the traffic the station ships (the demo's).
  if (upper == "SIM") {
    spec.kind = LinkSpec::Kind::Sim;
    return spec;
  }
  if (StartsWithIgnoringCase(name, "SIM:")) {
    spec.kind = LinkSpec::Kind::Sim;
    spec.file = name.substr(4);
    if (spec.file.empty()) return fail("sim: needs a capture file");
    return spec;
  }
  if (StartsWithIgnoringCase(name, "KISS-TCP:")) {
    // The name is rebuilt with "tcp:" in front so that Display can cut four characters from it, as
    // for a feed.
    const std::optional<SerialSpec> tcp = ParseTcp("tcp:" + name.substr(9), std::string_view(name).substr(9));
    if (!tcp) return fail("kiss-tcp: wants HOST:PORT");
    spec.kind = LinkSpec::Kind::Kiss;
    spec.link = *tcp;
    return spec;
  }
  if (StartsWithIgnoringCase(name, "KISS:")) {
    const std::optional<SerialSpec> device = ParseSerialSpec(name.substr(5), speed, map);
    // ParseSerialSpec also accepts "tcp:HOST:PORT", so the kind is checked: KISS over TCP has to
    // be written "kiss-tcp:".
    if (!device || device->kind != SerialSpec::Kind::Device) return fail("kiss: wants DEVICE[:SPEED]");
    spec.kind = LinkSpec::Kind::Kiss;
    spec.link = *device;
    return spec;
  }
  if (StartsWithIgnoringCase(name, "NET:")) {
    std::string rest = name.substr(4);
    // HOST:PORT:PASSCODE: the passcode is the third field, after the port.
    const std::size_t close = rest.rfind(']');
    const std::size_t last = rest.rfind(':');
    // In "host:14580:12345" `last` is 10 and `before` is 4, with the port between them. With
    // `last` at 0, `last - 1` would wrap round and search the whole string, hence the test.
    const std::size_t before = last == std::string::npos || last == 0 ? std::string::npos : rest.rfind(':', last - 1);
    // Colons inside brackets don't count: "[::1]:14580" has `before` at 2 and `close` at 4, so no
    // passcode is taken.
    if (before != std::string::npos && (close == std::string::npos || before > close) &&
        AllDigits(std::string_view(rest).substr(before + 1, last - before - 1))) {
      spec.passcode = rest.substr(last + 1);
      rest = rest.substr(0, last);
      // A trailing colon, as in "host:14580:", gives an empty passcode and is refused here rather
      // than read as none.
      if (!IsPasscode(spec.passcode)) return fail("net: the passcode is -1 or a number");
    }
    std::optional<SerialSpec> tcp = ParseTcp("tcp:" + rest, rest);
    if (!tcp) return fail("net: wants HOST:PORT[:PASSCODE]");
    // Set for feeds only; other links keep 0, which turns the silence check in LinkPort::Service
    // off.
    tcp->silenceSeconds = kFeedSilenceSeconds;
    spec.kind = LinkSpec::Kind::Feed;
    spec.link = *tcp;
    return spec;
  }
  const std::optional<SerialSpec> plain = ParseSerialSpec(name, speed, map);
  if (!plain) return fail("not a link: \"" + name + "\"");
  spec.kind = LinkSpec::Kind::Text;
  spec.link = *plain;
  return spec;
}

// Null means a malformed name only. A device that is missing still gives a port, with its link
// down.
std::unique_ptr<SerialPort> OpenSerial(const std::string& spec, int speed, const ComDeviceMap& map) {
  const std::optional<SerialSpec> parsed = ParseSerialSpec(spec, speed, map);
  if (!parsed) return nullptr;
  return OpenSerialLink(*parsed);
}

}  // namespace velk
