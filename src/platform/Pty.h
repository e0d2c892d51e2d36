// A pseudo-terminal pair: the slave end looks like a serial device to the
// station, the master end plays the TNC. Tests use it to pass bytes through
// the real serial code, and a TNC simulator program can sit on the master.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace velk {

class Pty {
 public:
  // A new raw pair, or nullptr when the system has none to give.
  static std::unique_ptr<Pty> Open();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // The slave's device path ("/dev/pts/N"): what the station opens.
  const std::string& SlaveName() const { return slaveName_; }
  int MasterFd() const { return masterFd_; }

  // Writes all bytes to the master (they arrive on the slave); false when
  // the pair is closed or the bytes did not get through within a second.
  bool Write(std::string_view bytes);
  // Reads what the slave side sent, waiting up to `timeoutSeconds` for the
  // first byte and then taking whatever else is ready.
  std::string Read(double timeoutSeconds);
  // Reads until `wanted` bytes have come or `timeoutSeconds` have passed.
  std::string ReadExactly(std::size_t wanted, double timeoutSeconds);

  // Closes the master end, as a TNC simulator that exits does: the slave
  // side hangs up.
  void CloseMaster();

 private:
  Pty() = default;
  int masterFd_ = -1;
  int slaveFd_ = -1;  // held open so the pair survives the station closing and reopening its end
  std::string slaveName_;
};

}  // namespace velk
