#pragma once
// The transport of the remote link between a device and the desktop build:
// channels of text lines over TCP (one line a message, ended by a line
// feed) or UDP (one datagram a message, with a "cmd=hello" / "cmd=bye"
// exchange), polled once a frame on the event loop, and files sent in
// Base64 chunks (see filereceiver.h). The servers run on the desktop; the
// clients are the device's side, used by tools/remote and the tests.
//
// What a peer sends is not trusted: servers bind the loopback address
// unless asked for another, serve one peer at a time, refuse lines longer
// than kMaxLineBytes, and no frame ever waits on the network. Callbacks run
// inside the frame; an exception they throw is logged, not passed on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/core/remote/filereceiver.h"
#include "engine/core/runtime.h"
#include "engine/io/folders.h"
#include "engine/net/boundsockets.h"
#include "engine/net/framepoll.h"
#include "engine/net/sockets.h"

namespace whnet {

// The longest line of the protocol is a full data line (690 characters);
// the rest leaves room for the longest command.
inline constexpr std::size_t kMaxLineBytes = 1024;
// At most this many datagrams are taken in one frame, so that a flood
// cannot hold the loop.
inline constexpr int kMaxDatagramsPerFrame = 256;
inline constexpr int kDefaultTimeoutMs = 2000;

// One end of a channel: the callbacks, the file receiver and sending files.
class Endpoint {
 public:
  virtual ~Endpoint() = default;
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;

  std::function<void(Endpoint&)> onAccept;
  std::function<void(Endpoint&)> onClose;
  std::function<void(Endpoint&, const std::string&)> onMsg;
  std::function<void(Endpoint&, const FileRecord&)> onFile;

  virtual bool sendMsg(std::string_view text) = 0;
  virtual std::optional<engine::SocketAddress> getpeername() const = 0;
  // Drains what is waiting; runs by itself each frame when the object was
  // given a runtime.
  virtual void enterFrame() = 0;

  // Sends fileName from the folder as "fname=", "fdata=" lines and
  // "f=EOF"; false, sending nothing, when the file cannot be read.
  bool sendFile(const std::string& fileName, const engine::Folders& folders, engine::BaseFolder folder);

  // True when the line belonged to a file transfer; a finished file goes to
  // onFile.
  bool dealMsgRecvFile(std::string_view line);

 protected:
  explicit Endpoint(engine::Runtime* runtime);
  // A received message: refused when too long, else to the file receiver
  // and, when it is no file line, to onMsg.
  void deliver(const std::string& line);
  void notify(const std::function<void(Endpoint&)>& callback);

 private:
  FileReceiver receiver_;
  std::unique_ptr<engine::FramePoll> poll_;
};

class TcpServer : public Endpoint {
 public:
  explicit TcpServer(engine::Runtime* runtime = nullptr) : Endpoint(runtime) {}
  ~TcpServer() override;

  // Listens on host:port (port 0: any free port); false and the reason on
  // failure, with nothing left open.
  bool startServer(std::uint16_t port, bool reuse, std::string* error = nullptr,
                   const std::string& host = engine::kLoopbackHost);
  // Drops the client (calling onClose) and stops listening.
  void endServer();
  bool running() const { return listener_.isOpen(); }
  std::uint16_t port() const { return listener_.port(); }

  bool sendMsg(std::string_view text) override;
  std::optional<engine::SocketAddress> getpeername() const override;
  void enterFrame() override;

 private:
  void dropClient();

  engine::BoundTcpListener listener_;
  std::unique_ptr<engine::TcpConnection> client_;
};

class UdpServer : public Endpoint {
 public:
  explicit UdpServer(engine::Runtime* runtime = nullptr) : Endpoint(runtime) {}
  ~UdpServer() override;

  bool startServer(std::uint16_t port, bool reuse, std::string* error = nullptr,
                   const std::string& host = engine::kLoopbackHost);
  // Says "cmd=bye" to the peer and closes.
  void endServer();
  bool running() const { return socket_.isOpen(); }
  std::uint16_t port() const { return socket_.port(); }

  bool sendMsg(std::string_view text) override;
  // The peer of the session: the first sender of "cmd=hello", until it
  // says "cmd=bye".
  std::optional<engine::SocketAddress> getpeername() const override { return peer_; }
  void enterFrame() override;

 private:
  void receive(const engine::Datagram& d);

  engine::BoundUdpSocket socket_;
  std::optional<engine::SocketAddress> peer_;
};

class TcpClient : public Endpoint {
 public:
  explicit TcpClient(engine::Runtime* runtime = nullptr) : Endpoint(runtime) {}
  ~TcpClient() override;

  bool connect(const std::string& host, std::uint16_t port, int timeoutMs = kDefaultTimeoutMs,
               std::string* error = nullptr);
  void close();
  bool connected() const { return conn_ != nullptr; }

  bool sendMsg(std::string_view text) override;
  std::optional<engine::SocketAddress> getpeername() const override;
  void enterFrame() override;

 private:
  std::unique_ptr<engine::TcpConnection> conn_;
  bool closing_ = false;
};

class UdpClient : public Endpoint {
 public:
  explicit UdpClient(engine::Runtime* runtime = nullptr) : Endpoint(runtime) {}
  ~UdpClient() override;

  // Says "cmd=hello" and waits at most timeoutMs for the answer.
  bool connect(const std::string& host, std::uint16_t port, int timeoutMs = kDefaultTimeoutMs,
               std::string* error = nullptr);
  void close();
  bool connected() const { return socket_.isOpen(); }

  bool sendMsg(std::string_view text) override;
  std::optional<engine::SocketAddress> getpeername() const override;
  void enterFrame() override;

 private:
  engine::UdpSocket socket_;
  bool closing_ = false;
};

// Host and port of an address: 443 for "https://", else 80, unless a port
// follows a ":"; a path is dropped.
std::pair<std::string, std::uint16_t> getAddrPortFromURL(std::string_view url);

// Whether a TCP server answers at host:port within timeoutMs.
bool tryConnectTCPServer(const std::string& host, std::uint16_t port, int timeoutMs = kDefaultTimeoutMs,
                         std::string* error = nullptr);

// Stores a received file under its bare name in the temporary folder,
// whole or not at all; the path, or nothing (logged).
std::optional<std::filesystem::path> saveReceivedFile(const FileRecord& record, const engine::Folders& folders);

}  // namespace whnet
