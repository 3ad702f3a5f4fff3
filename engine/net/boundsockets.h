#pragma once
// Listening TCP and bound UDP sockets on one chosen local address (IPv4),
// for services that must not answer on every interface: a development link
// binds the loopback address unless told otherwise. Non-blocking, like the
// sockets of sockets.h, whose connections they hand out.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/sockets.h"

namespace engine {

inline constexpr const char* kLoopbackHost = "127.0.0.1";

class BoundTcpListener {
 public:
  // Listens on host (a dotted address, "0.0.0.0" for every interface) at
  // port; port 0 takes any free port (see port()).
  bool listen(const std::string& host, std::uint16_t port, bool reuseAddress, std::string* error = nullptr,
              int backlog = 0);
  // The next waiting connection, or nullptr at once when none waits.
  std::unique_ptr<TcpConnection> accept();
  bool isOpen() const { return socket_.valid(); }
  void close() { socket_.reset(); }
  std::uint16_t port() const;

 private:
  SocketHandle socket_;
};

class BoundUdpSocket {
 public:
  bool bind(const std::string& host, std::uint16_t port, bool reuseAddress, std::string* error = nullptr);
  // Never waits: a full send buffer is a failed send.
  bool sendTo(std::string_view data, const SocketAddress& to, std::string* error = nullptr);
  // The next waiting datagram, or nothing at once when none waits.
  std::optional<Datagram> receive();
  bool isOpen() const { return socket_.valid(); }
  void close() { socket_.reset(); }
  std::uint16_t port() const;

 private:
  SocketHandle socket_;
};

}  // namespace engine
