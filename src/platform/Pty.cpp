// Pseudo-terminal pairs for tests and the TNC simulator.
#include "platform/Pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>

namespace velk {

namespace {

// Rounded up so a short remaining time such as 0.0004 s waits 1 ms instead of turning into a poll
// that returns at once.
int Milliseconds(double seconds) { return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds * 1000)); }

}  // namespace

// Each early return destroys the half-built pair, and the destructor closes whichever descriptors
// were already open.
std::unique_ptr<Pty> Pty::Open() {
  std::unique_ptr<Pty> pty(new Pty);
  pty->masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty->masterFd_ < 0) return nullptr;
  // Both calls must succeed before the slave can be opened by name.
  if (::grantpt(pty->masterFd_) != 0 || ::unlockpt(pty->masterFd_) != 0) return nullptr;
  char name[128];
  if (::ptsname_r(pty->masterFd_, name, sizeof name) != 0) return nullptr;
  pty->slaveName_ = name;
  pty->slaveFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty->slaveFd_ < 0) return nullptr;
  // Raw both ways: no echo, no line editing, no CR/LF translation.
  termios tio{};
  if (::tcgetattr(pty->slaveFd_, &tio) != 0) return nullptr;
  ::cfmakeraw(&tio);
  if (::tcsetattr(pty->slaveFd_, TCSANOW, &tio) != 0) return nullptr;
  // Only the master is made non-blocking. Write and Read rely on this: a full or empty line gives
  // EAGAIN instead of stalling them past their time limits.
  const int flags = ::fcntl(pty->masterFd_, F_GETFL);
  if (flags < 0 || ::fcntl(pty->masterFd_, F_SETFL, flags | O_NONBLOCK) != 0) return nullptr;
  return pty;
}

Pty::~Pty() {
  CloseMaster();
  if (slaveFd_ >= 0) ::close(slaveFd_);
}

// Both descriptors become -1, so a second call or the destructor finds nothing left to close, and
// later reads and writes stop early.
void Pty::CloseMaster() {
  if (masterFd_ >= 0) ::close(masterFd_);
  masterFd_ = -1;
  // Without the held slave the other side sees the hang-up at once.
  if (slaveFd_ >= 0) ::close(slaveFd_);
  slaveFd_ = -1;
}

bool Pty::Write(std::string_view bytes) {
  // One deadline covers the whole text and is not extended by partial progress; it is looked at
  // only when the master takes no more bytes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!bytes.empty()) {
    if (masterFd_ < 0) return false;
    const ssize_t n = ::write(masterFd_, bytes.data(), bytes.size());
    if (n > 0) {
      // A write may take only part of the text, so the rest goes round again.
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    const auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{masterFd_, POLLOUT, 0};
    if (::poll(&p, 1, Milliseconds(left)) <= 0) return false;
  }
  return true;
}

std::string Pty::Read(double timeoutSeconds) {
  std::string bytes;
  if (masterFd_ < 0) return bytes;
  pollfd p{masterFd_, POLLIN, 0};
  // Waits for the first byte only. A hang-up also ends this wait, and the read below then yields
  // an empty result.
  if (::poll(&p, 1, Milliseconds(timeoutSeconds)) <= 0) return bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(masterFd_, chunk, sizeof chunk);
    if (n > 0) {
      bytes.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return bytes;  // EAGAIN: nothing more ready; EIO: the slave side is closed
  }
}

// The result can be shorter than `wanted` on a time-out or hang-up, and longer when more is ready:
// asking for 4 with 10 waiting returns all 10, because Read drains the line.
std::string Pty::ReadExactly(std::size_t wanted, double timeoutSeconds) {
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (bytes.size() < wanted) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    // Each round gets only the time still left, so many small arrivals cannot stretch the total
    // wait.
    const std::string more = Read(left);
    if (more.empty()) break;  // timed out, or the slave side hung up
    bytes += more;
  }
  return bytes;
}

}  // namespace velk
