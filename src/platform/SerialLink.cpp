// The real serial links: a termios device (a serial port or a USB adapter)
// and a TCP connection to a serial-to-network bridge. Both are non-blocking
// descriptors behind one port that buffers what it reads, reports a dropped
// link as down instead of failing the station, and reopens it by itself.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Serial.h"

namespace velk {

namespace {

// A connect to a bridge that neither accepts nor refuses is given up after this.
constexpr double kConnectTimeoutSeconds = 5;
// A Write gives up when the line has taken no byte for this long.
constexpr double kWriteStallSeconds = 1;

speed_t BaudConstant(int speed) {
  switch (speed) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

std::string ErrorText(int number) { return std::strerror(number); }

class LinkPort : public SerialPort {
 public:
  explicit LinkPort(SerialSpec spec) : spec_(std::move(spec)) { Open(); }
  ~LinkPort() override { Close(); }
  LinkPort(const LinkPort&) = delete;
  LinkPort& operator=(const LinkPort&) = delete;

  std::size_t BytesWaiting() override {
    Pull();
    return buffer_.size();
  }

  std::size_t Buffered() const override { return buffer_.size(); }

  std::string ReadAll() override {
    Pull();
    std::string bytes;
    bytes.swap(buffer_);
    return bytes;
  }

  bool Write(std::string_view bytes) override;

  int PollFd() const override { return state_ == LinkState::Up ? fd_ : -1; }
  LinkState State() const override { return state_; }
  void Service(double wallSeconds) override;
  unsigned long Connections() const override { return connections_; }
  std::string Describe() const override;
  std::string DownReason() const override;

 private:
  void Open();
  bool OpenDevice();
  bool OpenTcp();
  bool ConnectFrom(std::size_t first);
  void Close();
  void Drop(int errorNumber);
  void Pull();
  void FinishConnect(double wallSeconds);
  void CameUp() {
    state_ = LinkState::Up;
    ++connections_;
  }
  bool WaitWritable(std::chrono::steady_clock::time_point deadline);

  SerialSpec spec_;
  int fd_ = -1;
  LinkState state_ = LinkState::Down;
  unsigned long connections_ = 0;  // times the link came up
  bool connecting_ = false;       // TCP connect under way
  double connectStartWall_ = std::numeric_limits<double>::quiet_NaN();
  double lastAttemptWall_ = -std::numeric_limits<double>::infinity();
  int lastErrno_ = 0;
  int reasonErrno_ = 0;      // the last failure, kept through the retries until the link is up
  std::string lookupError_;  // why the bridge's host name gave no address
  struct Address {
    int family = 0;
    int protocol = 0;
    sockaddr_storage storage{};
    socklen_t length = 0;
  };
  std::vector<Address> addresses_;  // of the bridge, from the last lookup
  std::size_t nextAddress_ = 0;
  std::string buffer_;
  unsigned long long received_ = 0;  // bytes read since the port was made
  unsigned long long receivedSeen_ = 0;  // received_ at the last silence check
  double lastHeardWall_ = std::numeric_limits<double>::quiet_NaN();
};

void LinkPort::Open() {
  lastErrno_ = 0;
  const bool opened = spec_.kind == SerialSpec::Kind::Tcp ? OpenTcp() : OpenDevice();
  if (!opened) {
    if (lastErrno_ == 0) lastErrno_ = EIO;
    reasonErrno_ = lastErrno_;
    Close();
    state_ = LinkState::Down;
  } else if (state_ == LinkState::Up) {
    reasonErrno_ = 0;
  }
}

bool LinkPort::OpenDevice() {
  fd_ = ::open(spec_.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    lastErrno_ = errno;
    return false;
  }
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) {
    lastErrno_ = errno;  // not a terminal: a file or a directory named by mistake
    return false;
  }
  // Raw 8N1 without any handshake lines: the TNC talks plain bytes.
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // One byte satisfies a read, so a read that returns nothing means the line
  // hung up rather than "no data yet" (which is EAGAIN on this descriptor).
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, BaudConstant(spec_.speed));
  ::cfsetospeed(&tio, BaudConstant(spec_.speed));
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
    lastErrno_ = errno;
    return false;
  }
  ::tcflush(fd_, TCIFLUSH);
  CameUp();
  return true;
}

bool LinkPort::OpenTcp() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(spec_.port);
  // FIXME: a host name is looked up with a blocking call; bridges are usually
  // given as addresses or local names, which answer at once.
  if (const int failed = ::getaddrinfo(spec_.host.c_str(), port.c_str(), &hints, &found); failed != 0 || !found) {
    lastErrno_ = EHOSTUNREACH;
    lookupError_ = failed != 0 ? ::gai_strerror(failed) : "no address";
    return false;
  }
  lookupError_.clear();
  addresses_.clear();
  for (addrinfo* ai = found; ai; ai = ai->ai_next) {
    Address address;
    address.family = ai->ai_family;
    address.protocol = ai->ai_protocol;
    address.length = std::min<socklen_t>(ai->ai_addrlen, sizeof address.storage);
    std::memcpy(&address.storage, ai->ai_addr, address.length);
    addresses_.push_back(address);
  }
  ::freeaddrinfo(found);
  return ConnectFrom(0);
}

// Starts a connect to each address in turn from `first` until one is under
// way; a name such as "localhost" may give an address the bridge does not
// listen on before the one it does.
bool LinkPort::ConnectFrom(std::size_t first) {
  for (nextAddress_ = first; nextAddress_ < addresses_.size();) {
    const Address& address = addresses_[nextAddress_++];
    fd_ = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, address.protocol);
    if (fd_ < 0) {
      lastErrno_ = errno;
      continue;
    }
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A peer that vanished without closing (a bridge powered off, a network
    // gone) is found by the system's keepalive probes and by unacknowledged
    // data timing out; the read then fails and the link is reopened.
    const int idleSeconds = 60, probeSeconds = 10, probes = 3;
    const unsigned userTimeoutMs = 60000;
    ::setsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_KEEPINTVL, &probeSeconds, sizeof probeSeconds);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) {
      CameUp();
      return true;
    }
    if (errno == EINPROGRESS) {
      connecting_ = true;
      return true;
    }
    lastErrno_ = errno;
    ::close(fd_);
    fd_ = -1;
  }
  return false;
}

void LinkPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connecting_ = false;
  connectStartWall_ = std::numeric_limits<double>::quiet_NaN();
}

void LinkPort::Drop(int errorNumber) {
  lastErrno_ = errorNumber;
  reasonErrno_ = errorNumber;
  lastHeardWall_ = std::numeric_limits<double>::quiet_NaN();
  Close();
  state_ = LinkState::Down;
}

void LinkPort::Pull() {
  if (state_ != LinkState::Up) return;
  char chunk[4096];
  for (;;) {
    // Only as much as the buffer has room for: the rest stays in the system,
    // which holds the sender back until the station has read what it has.
    const std::size_t room = kSerialBufferBytes - std::min(kSerialBufferBytes, buffer_.size());
    if (room == 0) return;
    const ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, room));
    if (n > 0) {
      const std::size_t got = static_cast<std::size_t>(n);
      buffer_.append(chunk, got);
      received_ += got;
      continue;
    }
    if (n == 0) {
      Drop(ECONNRESET);  // the bridge closed or the device hung up
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) Drop(errno);
    return;
  }
}

bool LinkPort::WaitWritable(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  pollfd p{fd_, POLLOUT, 0};
  const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
    // Let the next write find out why; it will drop the link.
    return !(p.revents & POLLNVAL);
  }
  return true;
}

bool LinkPort::Write(std::string_view bytes) {
  if (state_ != LinkState::Up) return false;
  const bool socket = spec_.kind == SerialSpec::Kind::Tcp;
  // A slow line drains its buffer at its own pace, so the wait is measured
  // from the last progress: a line that takes nothing for a while is stuck,
  // and the station must not hang on it.
  const auto stall = std::chrono::milliseconds(static_cast<long>(kWriteStallSeconds * 1000));
  auto deadline = std::chrono::steady_clock::now() + stall;
  while (!bytes.empty()) {
    const ssize_t n = socket ? ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                             : ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      deadline = std::chrono::steady_clock::now() + stall;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitWritable(deadline)) {
        lastErrno_ = ETIMEDOUT;  // the link stays up; this write did not get through
        return false;
      }
      continue;
    }
    Drop(n < 0 ? errno : EIO);
    return false;
  }
  return true;
}

void LinkPort::FinishConnect(double wallSeconds) {
  if (std::isnan(connectStartWall_)) connectStartWall_ = wallSeconds;
  pollfd p{fd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) > 0) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
      const double startWall = connectStartWall_;
      Drop(error);
      if (ConnectFrom(nextAddress_)) {
        connectStartWall_ = startWall;
        FinishConnect(wallSeconds);
      }
      return;
    }
    connecting_ = false;
    connectStartWall_ = std::numeric_limits<double>::quiet_NaN();
    CameUp();
    lastErrno_ = 0;
    reasonErrno_ = 0;
    return;
  }
  if (std::fabs(wallSeconds - connectStartWall_) >= kConnectTimeoutSeconds) Drop(ETIMEDOUT);
}

void LinkPort::Service(double wallSeconds) {
  if (connecting_) {
    FinishConnect(wallSeconds);
    return;
  }
  if (state_ == LinkState::Up) {
    // A hang-up shows here even while the station is not reading.
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) Pull();
    if (state_ == LinkState::Up && spec_.silenceSeconds > 0) {
      if (received_ != receivedSeen_ || std::isnan(lastHeardWall_) || wallSeconds < lastHeardWall_) {
        receivedSeen_ = received_;
        lastHeardWall_ = wallSeconds;
      } else if (wallSeconds - lastHeardWall_ >= spec_.silenceSeconds) {
        Drop(ETIMEDOUT);  // the peer went silent: reopen rather than wait for ever
      }
    }
    return;
  }
  // The clock going back (midnight on a wall of seconds since midnight, or a
  // reset) must not stop the retries.
  if (wallSeconds - lastAttemptWall_ < kSerialRetrySeconds && wallSeconds >= lastAttemptWall_) return;
  lastAttemptWall_ = wallSeconds;
  Open();
  if (connecting_) FinishConnect(wallSeconds);
}

std::string LinkPort::DownReason() const {
  if (state_ == LinkState::Up) return "";
  if (!lookupError_.empty()) return "unknown host";
  return LinkFaultReason(reasonErrno_);
}

std::string LinkPort::Describe() const {
  std::string text = spec_.name;
  if (spec_.kind == SerialSpec::Kind::Device) {
    if (spec_.name != spec_.device) text += " (" + spec_.device + ")";
    text += " " + std::to_string(spec_.speed) + " baud";
  }
  if (state_ == LinkState::Up) return text + " up";
  if (connecting_) return text + " connecting";
  text += " down";
  if (!lookupError_.empty()) {
    text += ": " + spec_.host + ": " + lookupError_;
  } else if (lastErrno_ != 0) {
    text += ": " + ErrorText(lastErrno_);
  }
  return text + ", retrying";
}

}  // namespace

std::string LinkFaultReason(int errorNumber) {
  switch (errorNumber) {
    case 0: return "";
    case ENOENT:
    case ENODEV:
    case ENXIO: return "no such device";
    case EACCES:
    case EPERM: return "permission denied";
    case ECONNREFUSED: return "connection refused";
    case ETIMEDOUT: return "no answer";
    case EHOSTUNREACH:
    case ENETUNREACH: return "unreachable";
    case EBUSY: return "device busy";
    case ENOTTY: return "not a serial device";
    default: {
      std::string text = ErrorText(errorNumber);
      if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

std::unique_ptr<SerialPort> OpenSerialLink(const SerialSpec& spec) { return std::make_unique<LinkPort>(spec); }

}  // namespace velk
