// Serial channels: the TNC on channel 1 and the pointing device on channel 2.
// A port is opened by name and speed; the station counts the bytes waiting,
// reads all of them, and writes bytes. Real ports are termios devices and TCP
// bridges; tests use in-memory ports and pseudo-terminals.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

enum class LinkState { Closed, Up, Down };

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Bytes received and not yet read (pulls what the system has ready).
  virtual std::size_t BytesWaiting() = 0;
  // Bytes already taken from the system and not yet read, without asking the
  // system for more; kUnknownBuffered when the port cannot tell. A waiter
  // compares it with BytesWaiting to see whether bytes arrived unnoticed.
  static constexpr std::size_t kUnknownBuffered = static_cast<std::size_t>(-1);
  virtual std::size_t Buffered() const { return kUnknownBuffered; }
  // Takes every waiting byte.
  virtual std::string ReadAll() = 0;
  // Writes the bytes; false when they could not be handed to the link (it is
  // down): the caller must not count them as sent.
  virtual bool Write(std::string_view bytes) = 0;
  // A descriptor that becomes readable when bytes arrive, or -1.
  virtual int PollFd() const { return -1; }
  virtual LinkState State() const { return LinkState::Up; }
  // Called now and then by the loop: a dropped link tries to come back.
  virtual void Service(double /*wallSeconds*/) {}
  // How many times the link has come up since the port was made. A bridge
  // that drops the station and takes it back at once shows as a new number
  // though the link never looked down: whatever is set up per connection
  // (a TNC's init, a login) is sent again.
  virtual unsigned long Connections() const { return 1; }
  // Wall time (base clock) at which a simulated device has its next bytes
  // ready on its own; waiters sleep no longer than that. Real links: never.
  virtual double NextEventWall() const { return 1e300; }
  virtual std::string Describe() const = 0;
  // Received lines dropped whole since the last call (a link that had to let
  // lines go or one that brought lines too long to take); resets the count.
  // A byte link never drops: what the station has not read waits in the
  // system, so the sender is held back instead.
  virtual std::size_t TakeDroppedLines() { return 0; }
  // Texts the link has for the operator's status box (a server's comment
  // lines, counts of rejected frames, the set-up it sent), oldest first.
  virtual std::vector<std::string> TakeNotices() { return {}; }
  // Where a link that writes on its own (a login, KISS parameters, frames it
  // makes from the station's lines) reports, in readable form, what it wrote
  // to the wire; secrets are masked before they get there.
  virtual void SetWireLog(std::function<void(std::string_view)> /*log*/) {}
  // False for a link that only receives (a network feed without a passcode).
  virtual bool CanTransmit() const { return true; }
  // True while the link is up but waits for its far side to answer the set-up
  // it sent (a feed whose server has not answered the login yet): the station
  // takes it for still connecting, while its bytes go on being read.
  virtual bool AwaitingAnswer() const { return false; }
  // True for a link whose TNC conversation is answered inside the program
  // (a KISS TNC, a network feed): it keeps the call and path of the set-up
  // and has no beacon of its own, so a packet goes out as it is, without a
  // trip through command mode and without waiting for a prompt.
  virtual bool AnswersInProgram() const { return false; }
  // Why the link is not up, in a few words ("no such device", "permission
  // denied", "connection refused"); kept while it retries, "" once it is up
  // or when nothing has failed yet.
  virtual std::string DownReason() const { return ""; }
};

// An in-memory port: tests and scripts feed received bytes and read what was written.
class MemorySerial : public SerialPort {
 public:
  std::size_t BytesWaiting() override { return rx_.size(); }
  std::size_t Buffered() const override { return rx_.size(); }
  std::string ReadAll() override;
  bool Write(std::string_view bytes) override;
  LinkState State() const override { return up_ ? LinkState::Up : LinkState::Down; }
  std::string Describe() const override { return "memory"; }

  void Feed(std::string_view bytes) { rx_.append(bytes); }
  const std::string& Written() const { return tx_; }
  void ClearWritten() { tx_.clear(); }
  void SetUp(bool up) {
    if (up && !up_) ++connections_;
    up_ = up;
  }
  unsigned long Connections() const override { return connections_; }

 private:
  std::string rx_, tx_;
  bool up_ = true;
  unsigned long connections_ = 1;
};

// Opens a port from its name: "COMn:" (mapped through comDevices),
// a device path with optional ":SPEED", or "tcp:HOST:PORT". Devices that are
// missing or drop later are reopened every few seconds. nullptr when the
// name is malformed.
struct ComDeviceMap {
  std::string devices[4] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
};
std::unique_ptr<SerialPort> OpenSerial(const std::string& spec, int speed,
                                       const ComDeviceMap& map = {});

// A port name taken apart. `speed` is the device's baud rate (the
// ":SPEED" suffix wins over the configured one; none at all means 300 baud);
// a TCP bridge has none.
struct SerialSpec {
  enum class Kind { Device, Tcp };
  Kind kind = Kind::Device;
  std::string name;    // as the operator wrote it, for Describe
  std::string device;  // host device path
  int speed = 0;
  std::string host;    // TCP: host name or address ("[::1]" written without brackets here)
  int port = 0;        // TCP: 1..65535
  // TCP: a link that has received nothing for this long is taken for dead
  // and reopened (0: never; a quiet radio channel is no sign of a dead peer).
  double silenceSeconds = 0;
};
// nullopt when the name is malformed: an unknown name, a relative
// device path, a speed that no serial line runs at, a TCP port out of range.
std::optional<SerialSpec> ParseSerialSpec(const std::string& spec, int speed, const ComDeviceMap& map = {});
// The usual line speeds, 300 to 115200 baud.
bool IsSupportedBaud(int speed);
// What a TNC link name asks for: the text-mode TNC on a serial device or a
// TCP bridge, a KISS TNC on either, a network feed, the simulated TNC, the
// script's in-memory port, or none. The one parser of "--tnc" and of the
// configured link.
struct LinkSpec {
  enum class Kind { None, Script, Sim, Text, Kiss, Feed };
  Kind kind = Kind::None;
  SerialSpec link;       // Text, Kiss, Feed: the byte link underneath (a feed is always TCP)
  std::string file;      // Sim: the capture file; empty: the shipped demo traffic
  std::string passcode;  // Feed: the login passcode, empty when none was given
  // The name as written, with a passcode masked: safe to show and to save.
  std::string Display() const;
  static LinkSpec Of(Kind kind) {
    LinkSpec spec;
    spec.kind = kind;
    return spec;
  }
};
// "none", "script", "sim" (the shipped traffic), "sim:FILE", "kiss:DEVICE[:SPEED]", "kiss-tcp:HOST:PORT",
// "net:HOST:PORT[:PASSCODE]", or a text TNC's port name as ParseSerialSpec
// reads it. nullopt with the reason in *error when the name is malformed.
std::optional<LinkSpec> ParseLinkSpec(const std::string& text, int speed, const ComDeviceMap& map = {},
                                      std::string* error = nullptr);
// A network passcode: -1 (receive only) or 0..99999.
bool IsPasscode(std::string_view text);
// A feed server that sends nothing (not even its keepalive comment, which
// comes about every 20 s) for this long is taken for gone.
inline constexpr double kFeedSilenceSeconds = 90;

// Opens the link of a parsed port name (never null: a device that is
// missing now is a port whose link is down and comes back by itself).
std::unique_ptr<SerialPort> OpenSerialLink(const SerialSpec& spec);
// The few words DownReason gives for a system error number ("" for 0).
std::string LinkFaultReason(int errorNumber);
// Seconds between attempts to bring a dropped link back.
inline constexpr double kSerialRetrySeconds = 3;
// The most a port holds unread. A port reads from the system only while it
// holds less, so a station busy decoding (or kept from reading) leaves the
// rest in the system's buffers: a TCP peer or a serial line is held back
// there, and nothing is dropped or cut.
inline constexpr std::size_t kSerialBufferBytes = 64 * 1024;

// One end of a byte stream on a descriptor (an accepted TCP connection), for
// programs and tests that play the far side of a link.
class FdStream {
 public:
  explicit FdStream(int fd) : fd_(fd) {}
  ~FdStream() { Close(); }
  FdStream(const FdStream&) = delete;
  FdStream& operator=(const FdStream&) = delete;

  // All bytes or false (closed, or not through within a second).
  bool Write(std::string_view bytes);
  // Waits up to `timeoutSeconds` for the first byte, then takes what is ready.
  // Empty on time-out or when the other side closed.
  std::string Read(double timeoutSeconds);
  std::string ReadExactly(std::size_t wanted, double timeoutSeconds);
  void Close();
  int Fd() const { return fd_; }
  // True once a read found the other side had closed.
  bool PeerClosed() const { return peerClosed_; }

 private:
  int fd_;
  bool peerClosed_ = false;
};

// A listening TCP socket such as a serial-to-network bridge offers; by
// default on the loopback address only.
class TcpListener {
 public:
  // port 0 picks a free one. nullptr when the address cannot be bound.
  static std::unique_ptr<TcpListener> Listen(int port, const std::string& address = "127.0.0.1");
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  int Port() const { return port_; }
  // The next connection, waiting up to `timeoutSeconds`; nullptr when none came.
  std::unique_ptr<FdStream> Accept(double timeoutSeconds);

 private:
  TcpListener() = default;
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace velk
