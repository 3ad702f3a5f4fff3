/*
 * Wraps descriptors in SocketHandle, so an early return on any failure path closes what was
 * opened. Sockets are created non-blocking, and the places that do wait go through waitFor(). TCP
 * input collects in buffer_, from which receiveLine() cuts one line per call, while UDP hands over
 * whole datagrams. Opening functions build a local handle first and store or return it only once
 * every step has succeeded.
 */
#include "engine/net/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Sockets";

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::string errnoText() { return std::strerror(errno); }

bool makeNonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  // The new flag is added to the ones read, so that other status flags stay set.
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

SocketHandle newSocket(int type, std::string* error) {
  SocketHandle s(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
  if (!s.valid()) {
    setError(error, errnoText());
  } else if (!makeNonBlocking(s.get())) {
    setError(error, errnoText());
    // A socket that would block is not handed out; callers need only test valid().
    s.reset();
  }
  return s;
}

// The host must be dotted text, not a name: callers pass it through resolveIPv4() first.
sockaddr_in toSockaddr(const SocketAddress& a) {
  sockaddr_in out{};
  out.sin_family = AF_INET;
  out.sin_port = htons(a.port);
  ::inet_pton(AF_INET, a.host.c_str(), &out.sin_addr);
  return out;
}

SocketAddress fromSockaddr(const sockaddr_in& in) {
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
  return SocketAddress{text, ntohs(in.sin_port)};
}

std::optional<SocketAddress> nameOf(int fd, bool peerSide) {
  if (fd < 0) return std::nullopt;
  sockaddr_in in{};
  socklen_t len = sizeof in;
  int rc = peerSide ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&in), &len)
                    : ::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &len);
  if (rc != 0) return std::nullopt;
  return fromSockaddr(in);
}

bool waitFor(int fd, short events, int timeoutMs) {
  // A positive result also covers an error or hang-up on the descriptor, so the caller must still
  // look at the outcome of its operation.
  pollfd p{fd, events, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  return rc > 0;
}

bool bindAll(SocketHandle& s, std::uint16_t port, bool reuseAddress, std::string* error) {
  int yes = 1;
  // Has to be set before bind(), which is where the option takes effect.
  if (reuseAddress && ::setsockopt(s.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0) {
    setError(error, errnoText());
    return false;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  // Port 0 lets the system choose; localPort() then reads back the port it chose.
  addr.sin_port = htons(port);
  if (::bind(s.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    setError(error, errnoText());
    return false;
  }
  return true;
}

}  // namespace

SocketHandle& SocketHandle::operator=(SocketHandle&& o) noexcept {
  // Releasing the source first leaves it holding -1, so its destructor will not close the
  // descriptor that now belongs here.
  if (this != &o) reset(o.release());
  return *this;
}

int SocketHandle::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

// Closes the descriptor held so far and takes over fd; the default of -1 just closes. Do not pass
// the descriptor already held, which would be closed and then kept.
void SocketHandle::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

std::optional<SocketAddress> resolveIPv4(const std::string& host, std::uint16_t port, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (rc != 0 || !found) {
    setError(error, std::string("cannot resolve ") + host + ": " + ::gai_strerror(rc));
    return std::nullopt;
  }
  // Takes the first address found and copies it out, because the list is freed below. The lookup
  // named no service, so the port is filled in by hand.
  SocketAddress out = fromSockaddr(*reinterpret_cast<sockaddr_in*>(found->ai_addr));
  out.port = port;
  ::freeaddrinfo(found);
  return out;
}

// --- TCP -------------------------------------------------------------------

TcpConnection::TcpConnection(SocketHandle socket) : socket_(std::move(socket)) {}

std::unique_ptr<TcpConnection> TcpConnection::connect(const std::string& host, std::uint16_t port, int timeoutMs,
                                                      std::string* error) {
  auto address = resolveIPv4(host, port, error);
  if (!address) return nullptr;
  SocketHandle s = newSocket(SOCK_STREAM, error);
  if (!s.valid()) return nullptr;
  sockaddr_in to = toSockaddr(*address);
  if (::connect(s.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    // On a non-blocking socket this error only means that the handshake is under way.
    if (errno != EINPROGRESS) {
      setError(error, errnoText());
      return nullptr;
    }
    if (!waitFor(s.get(), POLLOUT, timeoutMs)) {
      setError(error, "timeout");
      return nullptr;
    }
    // Becoming writable means the attempt is over, not that it succeeded: a refused connection
    // wakes the wait too. SO_ERROR holds the real result, 0 for success.
    int soError = 0;
    socklen_t len = sizeof soError;
    ::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError != 0) {
      setError(error, std::strerror(soError));
      return nullptr;
    }
  }
  return std::make_unique<TcpConnection>(std::move(s));
}

void TcpConnection::close() {
  socket_.reset();
  // Unread input goes as well, so lines that had arrived but were not yet taken are lost.
  buffer_.clear();
}

bool TcpConnection::setNoDelay(bool on) {
  int value = on ? 1 : 0;
  return isOpen() && ::setsockopt(socket_.get(), IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0;
}

bool TcpConnection::readable() const {
  if (!isOpen()) return false;
  // The buffer is checked first because poll() knows nothing of bytes already read from the
  // socket: after "a\nb\n" arrives at once and "a" is taken, only buffer_ shows that "b" is
  // waiting.
  return buffer_.find('\n') != std::string::npos || peerClosed_ || waitFor(socket_.get(), POLLIN, 0);
}

bool TcpConnection::send(std::string_view data, int sendTimeoutMs) {
  if (!isOpen()) return false;
  std::size_t sent = 0;
  while (sent < data.size()) {
    // May take only part of the data, hence the loop and the running offset. MSG_NOSIGNAL turns a
    // vanished peer into an error return instead of a SIGPIPE, which by default would end the
    // process.
    ssize_t n = ::send(socket_.get(), data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The time-out applies to each wait for room, not to the whole call. On failure part of the
      // data may already have gone out, so sending it again could repeat bytes.
      if (!waitFor(socket_.get(), POLLOUT, sendTimeoutMs)) {
        log::error(kTag, "send timed out");
        return false;
      }
    } else {
      log::error(kTag, "send failed: " + errnoText());
      return false;
    }
  }
  return true;
}

bool TcpConnection::sendLine(std::string_view line, int sendTimeoutMs) {
  // An embedded line feed would reach the peer as two messages.
  if (line.find('\n') != std::string_view::npos) {
    log::error(kTag, "a line cannot hold a line feed");
    return false;
  }
  std::string out(line);
  out += '\n';
  return send(out, sendTimeoutMs);
}

// Reads what is waiting; false when the socket failed.
bool TcpConnection::fill() {
  char chunk[4096];
  // Reads until the socket is empty, the peer has ended or an error occurs. The peer's end is
  // remembered in peerClosed_, and since it is not a failure, lines received before it can still
  // be taken.
  while (!peerClosed_) {
    ssize_t n = ::recv(socket_.get(), chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
      // The limit applies only while no line feed is buffered: 1,048,577 bytes without one fail,
      // but the same amount holding a complete line passes.
      if (buffer_.size() > kMaxLineBytes && buffer_.find('\n') == std::string::npos) return false;
      continue;
    }
    if (n == 0) {
      peerClosed_ = true;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      break;
    } else {
      return false;
    }
  }
  return true;
}

LineStatus TcpConnection::receiveLine(std::string& line) {
  if (!isOpen()) return LineStatus::Closed;
  // The socket is read only when no complete line is buffered, so several lines that arrived
  // together come out one per call.
  if (buffer_.find('\n') == std::string::npos && !fill()) {
    // Logged before close(), which empties the buffer whose size selects the message and may also
    // change errno.
    log::error(kTag, "connection dropped: " + (buffer_.size() > kMaxLineBytes ? "line too long" : errnoText()));
    close();
    return LineStatus::Closed;
  }
  auto end = buffer_.find('\n');
  if (end == std::string::npos) {
    // A partial line at the peer's end is not a message.
    return peerClosed_ ? LineStatus::Closed : LineStatus::Waiting;
  }
  line.clear();
  for (std::size_t i = 0; i < end; ++i) {
    // Drops every carriage return, not just one before the line feed: "a\rb\r\n" gives "ab".
    if (buffer_[i] != '\r') line += buffer_[i];
  }
  // Removes the line and its line feed; what follows stays for the next call.
  buffer_.erase(0, end + 1);
  return LineStatus::Line;
}

std::optional<SocketAddress> TcpConnection::peer() const { return nameOf(socket_.get(), true); }
std::optional<SocketAddress> TcpConnection::local() const { return nameOf(socket_.get(), false); }

bool TcpListener::listen(std::uint16_t port, bool reuseAddress, std::string* error, int backlog) {
  // An earlier socket is closed first, so a failed call leaves the listener closed rather than on
  // its old port.
  close();
  SocketHandle s = newSocket(SOCK_STREAM, error);
  if (!s.valid() || !bindAll(s, port, reuseAddress, error)) return false;
  if (::listen(s.get(), backlog) != 0) {
    setError(error, errnoText());
    return false;
  }
  socket_ = std::move(s);
  return true;
}

std::unique_ptr<TcpConnection> acceptWaiting(const SocketHandle& listener) {
  if (!listener.valid()) return nullptr;
  // The flags are passed here because an accepted socket does not take over the listener's
  // non-blocking mode on Linux.
  SocketHandle s(::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
  if (!s.valid()) return nullptr;
  return std::make_unique<TcpConnection>(std::move(s));
}

std::uint16_t localPort(const SocketHandle& socket) {
  auto a = nameOf(socket.get(), false);
  return a ? a->port : 0;
}

std::unique_ptr<TcpConnection> TcpListener::accept() { return acceptWaiting(socket_); }

std::uint16_t TcpListener::port() const { return localPort(socket_); }

// --- UDP -------------------------------------------------------------------

bool UdpSocket::bind(std::uint16_t port, bool reuseAddress, std::string* error) {
  close();
  SocketHandle s = newSocket(SOCK_DGRAM, error);
  if (!s.valid() || !bindAll(s, port, reuseAddress, error)) return false;
  socket_ = std::move(s);
  return true;
}

bool UdpSocket::ensureOpen(std::string* error) {
  // Such a socket has no port of its own choosing; the system assigns one when it is first used to
  // send or connect.
  if (!isOpen()) socket_ = newSocket(SOCK_DGRAM, error);
  return isOpen();
}

bool UdpSocket::connect(const std::string& host, std::uint16_t port, std::string* error) {
  auto address = resolveIPv4(host, port, error);
  if (!address || !ensureOpen(error)) return false;
  sockaddr_in to = toSockaddr(*address);
  if (::connect(socket_.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    setError(error, errnoText());
    return false;
  }
  return true;
}

bool UdpSocket::sendTo(std::string_view data, const SocketAddress& to, std::string* error) {
  if (!ensureOpen(error)) return false;
  // The host is resolved on each call, so a name works here as well as a dotted address.
  auto address = resolveIPv4(to.host, to.port, error);
  if (!address) return false;
  sockaddr_in dest = toSockaddr(*address);
  ssize_t n = ::sendto(socket_.get(), data.data(), data.size(), MSG_NOSIGNAL,
                       reinterpret_cast<sockaddr*>(&dest), sizeof dest);
  if (n != static_cast<ssize_t>(data.size())) {
    setError(error, errnoText());
    return false;
  }
  return true;
}

bool UdpSocket::send(std::string_view data, std::string* error) {
  if (!isOpen()) {
    setError(error, "not connected");
    return false;
  }
  ssize_t n = ::send(socket_.get(), data.data(), data.size(), MSG_NOSIGNAL);
  if (n != static_cast<ssize_t>(data.size())) {
    setError(error, errnoText());
    return false;
  }
  return true;
}

std::optional<Datagram> receiveWaiting(const SocketHandle& socket) {
  if (!socket.valid()) return std::nullopt;
  // As large as the biggest UDP payload over IPv4, so no datagram is cut short; it is shrunk to
  // the received size below.
  std::string buf(UdpSocket::kMaxDatagramBytes, '\0');
  sockaddr_in from{};
  socklen_t len = sizeof from;
  ssize_t n;
  do {
    n = ::recvfrom(socket.get(), buf.data(), buf.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
  } while (n < 0 && errno == EINTR);
  // A refused earlier send shows up here as an error; it is no datagram.
  if (n < 0) return std::nullopt;
  // An empty datagram is valid: n is 0 and the result holds empty data, unlike the empty optional
  // that means nothing was received.
  buf.resize(static_cast<std::size_t>(n));
  return Datagram{std::move(buf), fromSockaddr(from)};
}

std::optional<Datagram> UdpSocket::receive() { return receiveWaiting(socket_); }

bool UdpSocket::waitReadable(int timeoutMs) const { return isOpen() && waitFor(socket_.get(), POLLIN, timeoutMs); }

std::uint16_t UdpSocket::port() const { return localPort(socket_); }

std::optional<SocketAddress> UdpSocket::peer() const { return nameOf(socket_.get(), true); }

}  // namespace engine
