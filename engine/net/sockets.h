#pragma once
// Non-blocking TCP and UDP sockets (IPv4) for a line protocol polled once a
// frame. Nothing here waits, except where the caller names a time-out: a
// connect, a UDP wait for an answer and a send into a full buffer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SocketAddress {
  std::string host;  // dotted IPv4
  std::uint16_t port = 0;
  bool operator==(const SocketAddress&) const = default;
};

// Owns one descriptor and closes it.
class SocketHandle {
 public:
  SocketHandle() = default;
  explicit SocketHandle(int fd) : fd_(fd) {}
  ~SocketHandle() { reset(); }
  SocketHandle(SocketHandle&& o) noexcept : fd_(o.release()) {}
  SocketHandle& operator=(SocketHandle&& o) noexcept;
  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

enum class LineStatus { Line, Waiting, Closed };

class TcpConnection {
 public:
  // A peer that sends more than this without a line end is cut off, so that
  // it cannot fill the memory.
  static constexpr std::size_t kMaxLineBytes = 1 << 20;

  explicit TcpConnection(SocketHandle socket);

  // Connects, waiting at most timeoutMs; nullptr and the reason on failure.
  static std::unique_ptr<TcpConnection> connect(const std::string& host, std::uint16_t port, int timeoutMs,
                                                std::string* error = nullptr);

  bool isOpen() const { return socket_.valid(); }
  void close();
  bool setNoDelay(bool on);

  // True when a line, data or the peer's end is waiting: no wait.
  bool readable() const;

  // Sends all of data; waits at most sendTimeoutMs for room in a full buffer.
  bool send(std::string_view data, int sendTimeoutMs = 1000);
  bool sendLine(std::string_view line, int sendTimeoutMs = 1000);

  // One line without its line feed (carriage returns dropped), or Waiting
  // while the rest of a line has not arrived, or Closed when the peer went
  // (or broke the line limit). Never waits.
  LineStatus receiveLine(std::string& line);

  std::optional<SocketAddress> peer() const;
  std::optional<SocketAddress> local() const;

 private:
  bool fill();

  SocketHandle socket_;
  std::string buffer_;
  bool peerClosed_ = false;
};

class TcpListener {
 public:
  // Listens on all interfaces; port 0 takes any free port (see port()).
  bool listen(std::uint16_t port, bool reuseAddress, std::string* error = nullptr, int backlog = 1);
  // The next waiting connection, or nullptr at once when none waits.
  std::unique_ptr<TcpConnection> accept();
  bool isOpen() const { return socket_.valid(); }
  void close() { socket_.reset(); }
  std::uint16_t port() const;

 private:
  SocketHandle socket_;
};

struct Datagram {
  std::string data;
  SocketAddress from;
};

class UdpSocket {
 public:
  static constexpr std::size_t kMaxDatagramBytes = 65507;

  // Binds to all interfaces; port 0 takes any free port.
  bool bind(std::uint16_t port, bool reuseAddress, std::string* error = nullptr);
  // Fixes the socket to one peer: send() goes there and only its datagrams
  // arrive. Opens an unbound socket first when needed.
  bool connect(const std::string& host, std::uint16_t port, std::string* error = nullptr);

  bool sendTo(std::string_view data, const SocketAddress& to, std::string* error = nullptr);
  bool send(std::string_view data, std::string* error = nullptr);
  // The next waiting datagram, or nothing at once when none waits.
  std::optional<Datagram> receive();
  // Waits at most timeoutMs for a datagram; true when one is waiting.
  bool waitReadable(int timeoutMs) const;

  bool isOpen() const { return socket_.valid(); }
  void close() { socket_.reset(); }
  std::uint16_t port() const;
  std::optional<SocketAddress> peer() const;

 private:
  bool ensureOpen(std::string* error);
  SocketHandle socket_;
};

// Never waiting, on a socket of any of the classes here or of
// boundsockets.h: the next connection a listening socket holds, the next
// datagram, the local port (0 when closed).
std::unique_ptr<TcpConnection> acceptWaiting(const SocketHandle& listener);
std::optional<Datagram> receiveWaiting(const SocketHandle& socket);
std::uint16_t localPort(const SocketHandle& socket);

// Resolves host (a name or dotted address) to an IPv4 address.
std::optional<SocketAddress> resolveIPv4(const std::string& host, std::uint16_t port, std::string* error = nullptr);

}  // namespace engine
