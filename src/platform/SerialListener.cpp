// The far side of a TCP link: a listener like a serial-to-network bridge's
// and the stream of one accepted connection. A TNC simulator can offer
// itself this way, and tests drop and restore links with it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>

#include "platform/Serial.h"

namespace velk {

namespace {

// Plays the accepting end of a TCP link. TcpListener::Listen binds a socket, Accept waits for a
// connection and hands its descriptor to an FdStream, which owns it from then on and closes it.
// Accepted sockets are non-blocking, so waiting is done in poll, with seconds turned into
// milliseconds here. Rounding up makes 0.0004 s a wait of 1 ms instead of 0; zero or less only
// looks at what is ready.
int Milliseconds(double seconds) { return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds * 1000)); }

}  // namespace

// The one-second deadline is set once and, unlike in LinkPort::Write, is not moved by progress.
// After false, part of the bytes may already have been sent.
bool FdStream::Write(std::string_view bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!bytes.empty()) {
    if (fd_ < 0) return false;
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{fd_, POLLOUT, 0};
    if (left <= 0 || ::poll(&p, 1, Milliseconds(left)) <= 0) return false;
  }
  return true;
}

std::string FdStream::Read(double timeoutSeconds) {
  std::string bytes;
  if (fd_ < 0) return bytes;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, Milliseconds(timeoutSeconds)) <= 0) return bytes;
  char chunk[4096];
  for (;;) {
    // MSG_DONTWAIT ends the loop once the socket is empty, even if the descriptor given to the
    // constructor is a blocking one.
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      bytes.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // errno means something only when n is negative, so 0 is tested first. Bytes read before the
    // close are still returned.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) peerClosed_ = true;
    return bytes;
  }
}

// The time-out covers all the reads together. The result may be short, or longer than `wanted`,
// since Read takes whatever is ready: asking for 4 with 10 waiting gives 10.
std::string FdStream::ReadExactly(std::size_t wanted, double timeoutSeconds) {
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (bytes.size() < wanted) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    const std::string more = Read(left);
    // A closed peer makes poll return at once, so going on would spin until the deadline.
    if (more.empty()) break;
    bytes += more;
  }
  return bytes;
}

// Setting -1 lets the destructor run after an explicit Close without closing a descriptor number
// that has since been reused.
void FdStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::unique_ptr<TcpListener> TcpListener::Listen(int port, const std::string& address) {
  if (port < 0 || port > 65535) return nullptr;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // Takes a dotted IPv4 address only; a name such as "localhost" gives nullptr.
  if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) return nullptr;
  // The constructor is private, which rules out make_unique. From here on an early return closes
  // the socket through the destructor.
  std::unique_ptr<TcpListener> listener(new TcpListener);
  listener->fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener->fd_ < 0) return nullptr;
  // A restarted bridge takes its old port again at once.
  const int one = 1;
  ::setsockopt(listener->fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(listener->fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return nullptr;
  if (::listen(listener->fd_, 4) != 0) return nullptr;
  socklen_t length = sizeof addr;
  // Reads back the port the system picked when `port` was 0.
  if (::getsockname(listener->fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) return nullptr;
  listener->port_ = ntohs(addr.sin_port);
  return listener;
}

TcpListener::~TcpListener() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<FdStream> TcpListener::Accept(double timeoutSeconds) {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, Milliseconds(timeoutSeconds)) <= 0) return nullptr;
  // The listening socket is non-blocking, so a connection that vanished after poll gives an error
  // here, not a hang.
  const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_unique<FdStream>(fd);
}

}  // namespace velk
