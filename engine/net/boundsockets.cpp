/*
 * Opens TCP and UDP sockets on one given IPv4 address. Both classes get their socket from
 * boundSocket, which either returns a fully bound handle or closes what it had opened and gives
 * the reason. Opening again closes the earlier socket first, so after a failure the object is
 * closed rather than still on its old address. The error string is optional everywhere and is
 * written only on failure.
 */
#include "engine/net/boundsockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::optional<sockaddr_in> toSockaddr(const std::string& host, std::uint16_t port) {
  sockaddr_in out{};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  // inet_pton gives 1 only for a dotted address. Host names are not looked up, so "localhost" is
  // refused.
  if (::inet_pton(AF_INET, host.c_str(), &out.sin_addr) != 1) return std::nullopt;
  return out;
}

// A non-blocking socket bound to host:port, or an invalid handle and the
// reason.
SocketHandle boundSocket(int type, const std::string& host, std::uint16_t port, bool reuseAddress,
                         std::string* error) {
  auto addr = toSockaddr(host, port);
  if (!addr) {
    setError(error, "not an IPv4 address: " + host);
    return {};
  }
  SocketHandle s(::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  int yes = 1;
  // The chain stops at the first call that fails, so errno below belongs to that call.
  // SO_REUSEADDR has to be set before bind() to have an effect on it.
  if (!s.valid() ||
      (reuseAddress && ::setsockopt(s.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0) ||
      ::bind(s.get(), reinterpret_cast<sockaddr*>(&*addr), sizeof *addr) != 0) {
    // The text is taken before the return closes s, since closing could change errno.
    setError(error, std::strerror(errno));
    return {};
  }
  return s;
}

}  // namespace

bool BoundTcpListener::listen(const std::string& host, std::uint16_t port, bool reuseAddress, std::string* error,
                              int backlog) {
  // Closed first, or the old socket would still hold the port when the same one is asked for
  // again.
  close();
  SocketHandle s = boundSocket(SOCK_STREAM, host, port, reuseAddress, error);
  if (!s.valid()) return false;
  if (::listen(s.get(), backlog) != 0) {
    setError(error, std::strerror(errno));
    return false;
  }
  // Stored only once listen() has succeeded, so isOpen() is never true for a socket that is bound
  // but not listening.
  socket_ = std::move(s);
  return true;
}

std::unique_ptr<TcpConnection> BoundTcpListener::accept() { return acceptWaiting(socket_); }

std::uint16_t BoundTcpListener::port() const { return localPort(socket_); }

bool BoundUdpSocket::bind(const std::string& host, std::uint16_t port, bool reuseAddress, std::string* error) {
  close();
  socket_ = boundSocket(SOCK_DGRAM, host, port, reuseAddress, error);
  return isOpen();
}

bool BoundUdpSocket::sendTo(std::string_view data, const SocketAddress& to, std::string* error) {
  auto dest = toSockaddr(to.host, to.port);
  if (!isOpen() || !dest) {
    setError(error, isOpen() ? "not an IPv4 address: " + to.host : "socket closed");
    return false;
  }
  ssize_t n = ::sendto(socket_.get(), data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
                       reinterpret_cast<sockaddr*>(&*dest), sizeof *dest);
  // An error gives -1, which differs from every possible size, so this one test also covers it; an
  // empty datagram returns 0 and counts as sent.
  if (n != static_cast<ssize_t>(data.size())) {
    setError(error, std::strerror(errno));
    return false;
  }
  return true;
}

std::optional<Datagram> BoundUdpSocket::receive() { return receiveWaiting(socket_); }

std::uint16_t BoundUdpSocket::port() const { return localPort(socket_); }

}  // namespace engine
