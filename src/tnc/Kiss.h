// KISS framing, the byte protocol between a host and a TNC that leaves the
// radio protocol to the host: every frame sits between two FEND bytes, and
// FEND or FESC inside the data are sent as FESC TFEND and FESC TFESC. The
// first byte of a frame names the TNC port (high nibble) and the command (low
// nibble); only data frames carry received packets.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace velk {

namespace kiss {
inline constexpr unsigned char kFend = 0xC0;
inline constexpr unsigned char kFesc = 0xDB;
inline constexpr unsigned char kTfend = 0xDC;
inline constexpr unsigned char kTfesc = 0xDD;
inline constexpr unsigned char kReturn = 0xFF;  // the whole byte: leave KISS mode

enum Command : int {
  kData = 0,
  kTxDelay = 1,
  kPersistence = 2,
  kSlotTime = 3,
  kTxTail = 4,
  kFullDuplex = 5,
  kSetHardware = 6,
};
}  // namespace kiss

struct KissFrame {
  int port = 0;     // 0..15
  int command = 0;  // kiss::Command
  std::string data;
};

// One frame ready for the wire: FEND, the type byte, the escaped data, FEND.
std::string KissEncode(int port, int command, std::string_view data);

// What the decoder set aside, for the operator's status.
struct KissCounts {
  long frames = 0;         // data frames handed on
  long badEscapes = 0;     // frames dropped for FESC followed by something else
  long otherCommands = 0;  // frames of other commands (ignored)
  long oversize = 0;       // frames longer than any AX.25 frame
};

// Takes the byte stream from the TNC in any split and gives the frames.
class KissDecoder {
 public:
  // Longer frames are dropped whole: no AX.25 frame comes near this.
  static constexpr std::size_t kMaxFrameBytes = 1024;

  void Feed(std::string_view bytes);
  bool HasFrame() const { return !ready_.empty(); }
  KissFrame TakeFrame();
  const KissCounts& Counts() const { return counts_; }

 private:
  void EndFrame();

  std::string current_;   // the frame being received, type byte first, unescaped
  bool inFrame_ = false;  // a FEND has opened a frame
  bool escaped_ = false;  // the last byte was FESC
  bool broken_ = false;   // this frame is dropped at its FEND
  std::deque<KissFrame> ready_;
  KissCounts counts_;
};

// The KISS parameters a TNC is given when the link comes up, in the file's
// units: delays in 10 ms, persistence P for p = (P + 1) / 256.
struct KissParameters {
  int txDelay = 30;
  int persist = 63;
  int slotTime = 10;
  int txTail = 0;
  int fullDuplex = 0;
};

// Reads "TXDELAY 30" lines (names in any case, "*" and "#" comments); a
// line it does not understand or a value outside 0..255 is skipped and named
// in *problems. Missing names keep their defaults.
KissParameters ParseKissParameters(std::string_view text, std::string* problems = nullptr);
// The parameter frames for `port`, one after another, ready for the wire.
std::string KissParameterFrames(const KissParameters& p, int port);

}  // namespace velk
