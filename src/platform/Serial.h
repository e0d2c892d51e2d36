// Serial channels: the TNC on channel 1 and the pointing device on channel 2.
// A port is opened by name and speed; the station counts the bytes waiting,
// reads all of them, and writes bytes. Real ports are termios devices and TCP
// bridges; tests use in-memory ports and pseudo-terminals.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace velk {

enum class LinkState { Closed, Up, Down };

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Bytes received and not yet read (pulls what the system has ready).
  virtual std::size_t BytesWaiting() = 0;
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
  virtual std::string Describe() const = 0;
};

// An in-memory port: tests and scripts feed received bytes and read what was written.
class MemorySerial : public SerialPort {
 public:
  std::size_t BytesWaiting() override { return rx_.size(); }
  std::string ReadAll() override;
  bool Write(std::string_view bytes) override;
  LinkState State() const override { return up_ ? LinkState::Up : LinkState::Down; }
  std::string Describe() const override { return "memory"; }

  void Feed(std::string_view bytes) { rx_.append(bytes); }
  const std::string& Written() const { return tx_; }
  void ClearWritten() { tx_.clear(); }
  void SetUp(bool up) { up_ = up; }

 private:
  std::string rx_, tx_;
  bool up_ = true;
};

// Opens a port from a specification: "COMn:" (mapped through comDevices),
// a device path with optional ":SPEED", or "tcp:HOST:PORT". Devices that are
// missing or drop later are reopened every few seconds. nullptr when the
// specification is malformed.
struct ComDeviceMap {
  std::string devices[4] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
};
std::unique_ptr<SerialPort> OpenSerial(const std::string& spec, int speed,
                                       const ComDeviceMap& map = {});

}  // namespace velk
