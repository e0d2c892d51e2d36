/*
 * Converts UI frames between three forms: raw bytes, the UiFrame struct and the monitored text
 * line. DecodeUiFrame and EncodeUiFrame go between bytes and struct through ReadAddress and
 * WriteAddress; MonitorLine and ParseMonitorLine go between struct and text through Text and
 * ParseAx25Address. The functions share no state, so they can be called in any order. The readers
 * stop at the first error and return no partial frame, while the writers check nothing and rely on
 * the caller for a well-formed UiFrame.
 */
#include "tnc/Ax25.h"

namespace velk {

namespace {

constexpr std::size_t kAddressBytes = 7;
// Destination, source and eight digipeaters, so the address field takes at most 10 * 7 = 70 bytes.
constexpr std::size_t kMaxAddresses = 2 + kMaxDigipeaters;
constexpr unsigned char kEndOfAddresses = 0x01;
constexpr unsigned char kHBit = 0x80;  // H on a digipeater, C on destination and source
constexpr unsigned char kUi = 0x03;
constexpr unsigned char kUiPoll = 0x13;
constexpr unsigned char kPidNoLayer3 = 0xF0;

bool CallCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// One 7-byte address; the reason when its characters are not a call.
Ax25Reject ReadAddress(std::string_view bytes, Ax25Address& out) {
  std::string call;
  bool blank = false;
  for (std::size_t i = 0; i < 6; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Characters travel shifted left by one, which leaves bit 0 clear: 'A' (0x41) is sent as 0x82.
    // Bit 0 may only be set in the seventh byte, where it ends the address list.
    if (b & 0x01) return Ax25Reject::BadCharacter;
    const char c = static_cast<char>(b >> 1);
    if (c == ' ') {
      blank = true;
      continue;
    }
    if (!CallCharacter(c)) return Ax25Reject::BadCharacter;
    if (blank) return Ax25Reject::BadCall;  // a blank is padding, never inside a call
    call += c;
  }
  if (call.empty()) return Ax25Reject::BadCall;
  const auto ssidByte = static_cast<unsigned char>(bytes[6]);
  out.call = call;
  // The SSID sits in bits 1-4: 0x6E gives 0x37 after the shift and 7 after the mask. The two bits
  // above it are ignored.
  out.ssid = (ssidByte >> 1) & 0x0F;
  out.repeated = (ssidByte & kHBit) != 0;
  return Ax25Reject::None;
}

void WriteAddress(std::string& out, const Ax25Address& a, bool highBit, bool last) {
  for (std::size_t i = 0; i < 6; ++i) {
    // A short call is padded with blanks, each sent as 0x40; characters past the sixth are not
    // written.
    const char c = i < a.call.size() ? a.call[i] : ' ';
    out += static_cast<char>(static_cast<unsigned char>(c) << 1);
  }
  // 0x60 sets the two reserved bits. SSID 7 gives 0x6E, 0xEE with the high bit, and 0xEF when it
  // is also the last address.
  unsigned char ssid = static_cast<unsigned char>(0x60 | ((a.ssid & 0x0F) << 1));
  if (highBit) ssid |= kHBit;
  if (last) ssid |= kEndOfAddresses;
  out += static_cast<char>(ssid);
}

}  // namespace

std::string Ax25Address::Text() const { return ssid == 0 ? call : call + "-" + std::to_string(ssid); }

std::string_view Ax25RejectText(Ax25Reject reason) {
  switch (reason) {
    case Ax25Reject::None: return "accepted";
    case Ax25Reject::TooShort: return "too short";
    case Ax25Reject::TooLong: return "too long";
    case Ax25Reject::NoEndOfAddresses: return "no end of addresses";
    case Ax25Reject::TooFewAddresses: return "one address";
    case Ax25Reject::BadCharacter: return "bad address character";
    case Ax25Reject::BadCall: return "bad call";
    case Ax25Reject::NotUi: return "not a UI frame";
    case Ax25Reject::NotText: return "not a text PID";
  }
  return "?";
}

Ax25Decoded DecodeUiFrame(std::string_view bytes) {
  Ax25Decoded result;
  // Empties the frame first, so addresses decoded before the error do not leave with the reason.
  auto reject = [&](Ax25Reject why) {
    result.frame = {};
    result.reject = why;
    return result;
  };
  if (bytes.size() < kMinAx25Bytes) return reject(Ax25Reject::TooShort);
  if (bytes.size() > kMaxAx25Bytes) return reject(Ax25Reject::TooLong);
  std::size_t count = 0;
  bool ended = false;
  while (!ended) {
    // Must come before the substr: it guarantees a full seven bytes, which field[6] and
    // ReadAddress index without checking. The count limit also bounds the loop when no address has
    // the end bit.
    if (count == kMaxAddresses || (count + 1) * kAddressBytes > bytes.size()) {
      return reject(Ax25Reject::NoEndOfAddresses);
    }
    const std::string_view field = bytes.substr(count * kAddressBytes, kAddressBytes);
    ended = (static_cast<unsigned char>(field[6]) & kEndOfAddresses) != 0;
    // Tested before the characters are read, so a frame ending on its destination gets this reason
    // even when the call is bad too.
    if (ended && count == 0) return reject(Ax25Reject::TooFewAddresses);
    Ax25Address address;
    if (const Ax25Reject bad = ReadAddress(field, address); bad != Ax25Reject::None) return reject(bad);
    // The C bits of destination and source carry no meaning for a monitor.
    if (count < 2) address.repeated = false;
    if (count == 0) {
      result.frame.destination = address;
    } else if (count == 1) {
      result.frame.source = address;
    } else {
      result.frame.digipeaters.push_back(address);
    }
    ++count;
  }
  const std::size_t at = count * kAddressBytes;
  // The 16-byte minimum covers only two addresses, control and PID (14 + 2). Each digipeater moves
  // the control byte on by seven, so a frame with one needs 23 bytes. An empty information field
  // is accepted.
  if (bytes.size() < at + 2) return reject(Ax25Reject::TooShort);
  const auto control = static_cast<unsigned char>(bytes[at]);
  // Both control values are accepted but the difference is not kept; EncodeUiFrame writes 0x03 for
  // either.
  if (control != kUi && control != kUiPoll) return reject(Ax25Reject::NotUi);
  if (static_cast<unsigned char>(bytes[at + 1]) != kPidNoLayer3) return reject(Ax25Reject::NotText);
  result.frame.info = std::string(bytes.substr(at + 2));
  return result;
}

std::string EncodeUiFrame(const UiFrame& frame) {
  std::string out;
  out.reserve(kAddressBytes * (2 + frame.digipeaters.size()) + 2 + frame.info.size());
  WriteAddress(out, frame.destination, true, false);
  // Exactly one address may carry the end bit, or a receiver would take the following address for
  // control and PID. The source has it only when no digipeaters follow.
  WriteAddress(out, frame.source, false, frame.digipeaters.empty());
  for (std::size_t i = 0; i < frame.digipeaters.size(); ++i) {
    WriteAddress(out, frame.digipeaters[i], frame.digipeaters[i].repeated, i + 1 == frame.digipeaters.size());
  }
  out += static_cast<char>(kUi);
  out += static_cast<char>(kPidNoLayer3);
  out += frame.info;
  return out;
}

std::string MonitorLine(const UiFrame& frame) {
  std::string line = frame.source.Text() + ">" + frame.destination.Text();
  // The size stands for "none repeated", since no index reaches it. Otherwise the last repeated
  // digipeater wins and gets the only star: A and B repeated, C not, prints "A,B*,C".
  std::size_t lastRepeated = frame.digipeaters.size();
  for (std::size_t i = 0; i < frame.digipeaters.size(); ++i) {
    if (frame.digipeaters[i].repeated) lastRepeated = i;
  }
  for (std::size_t i = 0; i < frame.digipeaters.size(); ++i) {
    line += "," + frame.digipeaters[i].Text();
    if (i == lastRepeated) line += '*';
  }
  line += ':';
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
  // When nothing is found, end is npos and the append takes the whole field.
  const std::size_t end = frame.info.find_first_of(std::string_view("\r\n\0", 3));
  line.append(frame.info, 0, end);
  return line;
}

std::optional<Ax25Address> ParseAx25Address(std::string_view text) {
  Ax25Address a;
  const std::size_t dash = text.find('-');
  // Without a dash the length is npos, so the call is the whole text.
  const std::string_view call = text.substr(0, dash);
  if (call.empty() || call.size() > 6) return std::nullopt;
  for (char c : call) {
    const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (!CallCharacter(u)) return std::nullopt;
    a.call += u;
  }
  if (dash != std::string_view::npos) {
    const std::string_view ssid = text.substr(dash + 1);
    if (ssid.empty() || ssid.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : ssid) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    // Two digits can reach 99, so the range is checked on the finished number. "-0" is accepted
    // and Text() then leaves it out.
    if (n > 15) return std::nullopt;
    a.ssid = n;
  }
  return a;
}

std::optional<UiFrame> ParseMonitorLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  const std::size_t gt = line.find('>');
  // The first colon ends the header, so later colons belong to the information. A '>' found only
  // after it is information text too, and the line is refused.
  if (colon == std::string_view::npos || gt == std::string_view::npos || gt > colon) return std::nullopt;
  UiFrame frame;
  const std::optional<Ax25Address> source = ParseAx25Address(line.substr(0, gt));
  if (!source) return std::nullopt;
  frame.source = *source;
  std::string_view path = line.substr(gt + 1, colon - gt - 1);
  bool first = true;
  while (true) {
    const std::size_t comma = path.find(',');
    std::string_view word = path.substr(0, comma);
    bool star = false;
    if (!word.empty() && word.back() == '*') {
      star = true;
      word.remove_suffix(1);
    }
    // An empty word, as in "A>B,,C" or after a trailing comma, gives no address and refuses the
    // whole line.
    std::optional<Ax25Address> address = ParseAx25Address(word);
    if (!address || (first && star)) return std::nullopt;
    if (first) {
      frame.destination = *address;
    } else {
      if (frame.digipeaters.size() == kMaxDigipeaters) return std::nullopt;
      frame.digipeaters.push_back(*address);
      // A digipeater marked as heard through was preceded by those before it.
      if (star) {
        for (Ax25Address& d : frame.digipeaters) d.repeated = true;
      }
    }
    first = false;
    if (comma == std::string_view::npos) break;
    path.remove_prefix(comma + 1);
  }
  frame.info = std::string(line.substr(colon + 1));
  return frame;
}

}  // namespace velk
