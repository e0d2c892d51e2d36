// AX.25 UI frames, the packets a KISS TNC hands over and takes: the
// addresses (destination, source, up to 8 digipeaters), control, PID and the
// information field; and the monitored line a text-mode TNC prints for one,
// "SRC-SSID>DST-SSID,DIGI1,DIGI2*:info", which every decoder of the station
// reads. Received frames are checked byte by byte: a malformed one is
// rejected with its reason, never half-read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

struct Ax25Address {
  std::string call;  // 1-6 characters A-Z and 0-9
  int ssid = 0;      // 0-15
  bool repeated = false;  // the H bit of a digipeater address

  // "CALL" or "CALL-SSID"; a '*' is not part of it.
  std::string Text() const;
  bool operator==(const Ax25Address&) const = default;
};

struct UiFrame {
  Ax25Address destination;
  Ax25Address source;
  std::vector<Ax25Address> digipeaters;  // up to 8
  std::string info;                      // 8-bit clean
  bool operator==(const UiFrame&) const = default;
};

inline constexpr std::size_t kMaxDigipeaters = 8;
inline constexpr std::size_t kMinAx25Bytes = 16;
inline constexpr std::size_t kMaxAx25Bytes = 330;

enum class Ax25Reject {
  None,
  TooShort,          // under 16 bytes
  TooLong,           // over 330 bytes
  NoEndOfAddresses,  // no end bit within 10 addresses
  TooFewAddresses,   // the end bit on the destination
  BadCharacter,      // a character byte with bit 0 set, or not A-Z, 0-9 or a blank
  BadCall,           // an empty call, or a blank inside one
  NotUi,             // control other than 0x03 or 0x13
  NotText,           // PID other than 0xF0
};
inline constexpr int kAx25RejectKinds = 9;
// A few words for the status box: "bad address character".
std::string_view Ax25RejectText(Ax25Reject reason);

struct Ax25Decoded {
  UiFrame frame;
  Ax25Reject reject = Ax25Reject::None;
  bool ok() const { return reject == Ax25Reject::None; }
};

// Takes a frame as a KISS data frame carries it (no flags, no checksum).
Ax25Decoded DecodeUiFrame(std::string_view bytes);
// The frame the station sends: C bit set on the destination, clear on the
// source, H bits as given, control 0x03, PID 0xF0.
std::string EncodeUiFrame(const UiFrame& frame);

// The monitored line of a frame. The information field ends at a CR, LF or
// NUL inside it, as the line reader would split there.
std::string MonitorLine(const UiFrame& frame);

// "CALL" or "CALL-SSID", letters in any case; nullopt when AX.25 cannot carry it.
std::optional<Ax25Address> ParseAx25Address(std::string_view text);
// A monitored line back into a frame ('*' sets the H bit of that digipeater
// and of every one before it); nullopt when a call is not an AX.25 address or
// there are more than 8 digipeaters.
std::optional<UiFrame> ParseMonitorLine(std::string_view line);

}  // namespace velk
