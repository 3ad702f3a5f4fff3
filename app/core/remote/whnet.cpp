/*
 * Moves text messages over TCP or UDP and sorts what arrives. enterFrame, called by the frame poll
 * when a runtime was given and otherwise by the owner, reads what is waiting and passes messages
 * to deliver, which offers them to the file receiver before onMsg. Callbacks run in the middle of
 * this reading and may close or replace the channel, so the loops check their connection or socket
 * again before reading on. TCP learns that the peer has gone from the connection itself, UDP from
 * a bye datagram.
 */
#include "app/core/remote/whnet.h"

#include <charconv>
#include <fstream>

#include "engine/core/log.h"
#include "engine/io/atomicwrite.h"
#include "engine/net/base64.h"

namespace whnet {
namespace {

constexpr const char* kTag = "whnet";
constexpr std::string_view kHello = "cmd=hello";
constexpr std::string_view kBye = "cmd=bye";

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Reads lines while they are complete; false when the connection failed.
bool drainLines(engine::TcpConnection& conn, const std::function<void(const std::string&)>& deliver,
                const std::function<bool()>& stillOpen) {
  std::string line;
  // stillOpen must come first: the last deliver may have destroyed conn, and readable would then
  // touch a dead object.
  while (stillOpen() && conn.readable()) {
    auto status = conn.receiveLine(line);
    // Waiting only ends the reading for this frame; it is not a failure, so the caller keeps the
    // connection.
    if (status == engine::LineStatus::Waiting) return true;
    if (status == engine::LineStatus::Closed) return false;
    deliver(line);
  }
  return true;
}

}  // namespace

// --- Endpoint --------------------------------------------------------------

Endpoint::Endpoint(engine::Runtime* runtime) {
  if (runtime) poll_ = std::make_unique<engine::FramePoll>(*runtime, [this] { enterFrame(); });
}

void Endpoint::notify(const std::function<void(Endpoint&)>& callback) {
  if (callback) engine::Runtime::guarded("remote link callback", [&] { callback(*this); });
}

// The return value does not depend on onFile: a file line counts as handled even when nobody
// listens for finished files.
bool Endpoint::dealMsgRecvFile(std::string_view line) {
  std::optional<FileRecord> finished;
  bool fileLine = receiver_.deal(line, finished);
  if (finished && onFile) engine::Runtime::guarded("remote link onFile", [&] { onFile(*this, *finished); });
  return fileLine;
}

// The length is checked before the file receiver sees the line, so the limit holds for file data
// too. A line of exactly kMaxLineBytes still passes.
void Endpoint::deliver(const std::string& line) {
  if (line.size() > kMaxLineBytes) {
    engine::log::error(kTag, "line of " + std::to_string(line.size()) + " bytes refused (longest is " +
                                 std::to_string(kMaxLineBytes) + ")");
    return;
  }
  if (dealMsgRecvFile(line)) return;
  if (onMsg) engine::Runtime::guarded("remote link onMsg", [&] { onMsg(*this, line); });
}

bool Endpoint::sendFile(const std::string& fileName, const engine::Folders& folders, engine::BaseFolder folder) {
  auto path = folders.resolve(fileName, folder);
  std::ifstream in;
  if (path) in.open(*path, std::ios::binary);
  if (!path || !in.is_open()) {
    engine::log::error(kTag, "cannot send " + fileName + ": cannot open it");
    return false;
  }
  // The peer learns the bare name, never where the file lives here.
  bool ok = sendMsg("fname=" + path->filename().string());
  char chunk[kChunkBytes];
  // The last read usually comes up short and sets the stream's fail state, yet gcount still
  // reports its bytes, so they are sent before the loop ends. The n > 0 test avoids an empty data
  // line when the size is an exact multiple of the chunk; an empty file sends just its name and
  // the end mark.
  while (ok && in) {
    in.read(chunk, sizeof chunk);
    auto n = static_cast<std::size_t>(in.gcount());
    if (n > 0) ok = sendMsg("fdata=" + engine::base64::encode(std::string_view(chunk, n)));
  }
  return ok && sendMsg("f=EOF");
}

// --- TCP server ------------------------------------------------------------

TcpServer::~TcpServer() {
  // Resets the client directly instead of through dropClient, so onClose does not run on an object
  // being destroyed.
  client_.reset();
  listener_.close();
}

bool TcpServer::startServer(std::uint16_t port, bool reuse, std::string* error, const std::string& host) {
  // Starting again ends the earlier run first, so a client still connected is dropped and onClose
  // runs even if the new listen then fails.
  endServer();
  std::string why;
  if (!listener_.listen(host, port, reuse, &why, 0)) {
    engine::log::error(kTag, "tcp server on " + host + ":" + std::to_string(port) + " failed: " + why);
    setError(error, why);
    return false;
  }
  return true;
}

void TcpServer::dropClient() {
  if (!client_) return;
  // The client is gone before onClose runs, so a callback that sends gets false and one that ends
  // the server does not trigger a second onClose.
  client_.reset();
  notify(onClose);
}

void TcpServer::endServer() {
  dropClient();
  listener_.close();
}

bool TcpServer::sendMsg(std::string_view text) { return client_ && client_->sendLine(text); }

std::optional<engine::SocketAddress> TcpServer::getpeername() const {
  return client_ ? client_->peer() : std::nullopt;
}

void TcpServer::enterFrame() {
  if (!running()) return;
  if (!client_) {
    // Accepting only while no client is served keeps to one peer.
    client_ = listener_.accept();
    if (!client_) return;
    client_->setNoDelay(true);
    notify(onAccept);
    // Reading starts with the next frame. Returning here also covers an onAccept callback that has
    // already ended the server.
    return;
  }
  // conn serves as an identity: after a callback it is used only if client_ still holds the same
  // pointer. Without the second check, a client dropped by a callback could be dropped again.
  engine::TcpConnection* conn = client_.get();
  if (!drainLines(*conn, [this](const std::string& l) { deliver(l); },
                  [this, conn] { return client_.get() == conn; }) &&
      client_.get() == conn) {
    dropClient();
  }
}

// --- UDP server ------------------------------------------------------------

UdpServer::~UdpServer() { socket_.close(); }

bool UdpServer::startServer(std::uint16_t port, bool reuse, std::string* error, const std::string& host) {
  endServer();
  std::string why;
  if (!socket_.bind(host, port, reuse, &why)) {
    engine::log::error(kTag, "udp server on " + host + ":" + std::to_string(port) + " failed: " + why);
    setError(error, why);
    return false;
  }
  return true;
}

void UdpServer::endServer() {
  if (!running()) return;
  // The goodbye needs both the peer and the open socket, so it goes out before either is cleared.
  // Unlike the TCP server, this does not call onClose.
  if (peer_) socket_.sendTo(kBye, *peer_);
  peer_.reset();
  socket_.close();
}

bool UdpServer::sendMsg(std::string_view text) {
  if (!peer_) {
    engine::log::warning(kTag, "**** udp:sendMsg with no lastip!");
    return false;
  }
  std::string why;
  if (!socket_.sendTo(text, *peer_, &why)) {
    engine::log::error(kTag, "udp send failed: " + why);
    return false;
  }
  return true;
}

// The first hello claims the link, and other senders are ignored until the holder says bye. A
// repeated hello from the holder is answered again and runs onAccept again. Both words must match
// the whole datagram.
void UdpServer::receive(const engine::Datagram& d) {
  if (!peer_ && d.data == kHello) {
    peer_ = d.from;
  } else if (!peer_ || d.from != *peer_) {
    engine::log::warning(kTag, "datagram from " + d.from.host + ":" + std::to_string(d.from.port) +
                                   (peer_ ? " ignored: another peer holds the link" : " ignored: no hello yet"));
    return;
  }
  if (d.data == kHello) {
    // The answer goes to peer_, which is why it had to be set above.
    sendMsg(kHello);
    notify(onAccept);
  } else if (d.data == kBye) {
    peer_.reset();
    notify(onClose);
  } else {
    deliver(d.data);
  }
}

void UdpServer::enterFrame() {
  // running() is tested each round because a callback may have ended the server.
  for (int i = 0; i < kMaxDatagramsPerFrame && running(); ++i) {
    auto d = socket_.receive();
    if (!d) return;
    receive(*d);
  }
}

// --- TCP client ------------------------------------------------------------

TcpClient::~TcpClient() { conn_.reset(); }

bool TcpClient::connect(const std::string& host, std::uint16_t port, int timeoutMs, std::string* error) {
  close();
  std::string why;
  conn_ = engine::TcpConnection::connect(host, port, timeoutMs, &why);
  if (!conn_) {
    setError(error, why);
    return false;
  }
  conn_->setNoDelay(true);
  // An earlier close leaves closing_ set. It must be cleared before onAccept, or a close() made
  // from that callback would be ignored.
  closing_ = false;
  notify(onAccept);
  return true;
}

void TcpClient::close() {
  if (!conn_ || closing_) return;
  // Set before onClose runs, and kept until the next successful connect, so a nested close()
  // returns at once.
  closing_ = true;
  conn_.reset();
  notify(onClose);
}

bool TcpClient::sendMsg(std::string_view text) { return conn_ && conn_->sendLine(text); }

std::optional<engine::SocketAddress> TcpClient::getpeername() const {
  return conn_ ? conn_->peer() : std::nullopt;
}

void TcpClient::enterFrame() {
  if (!conn_) return;
  engine::TcpConnection* conn = conn_.get();
  if (!drainLines(*conn, [this](const std::string& l) { deliver(l); },
                  [this, conn] { return conn_.get() == conn; }) &&
      conn_.get() == conn) {
    close();
  }
}

// --- UDP client ------------------------------------------------------------

UdpClient::~UdpClient() { socket_.close(); }

bool UdpClient::connect(const std::string& host, std::uint16_t port, int timeoutMs, std::string* error) {
  close();
  socket_ = engine::UdpSocket();
  std::string why;
  if (!socket_.connect(host, port, &why) || !socket_.send(kHello, &why)) {
    socket_.close();
    setError(error, why);
    return false;
  }
  std::optional<engine::Datagram> reply;
  // One wait and one receive: connect blocks the caller for this step, unlike enterFrame.
  if (socket_.waitReadable(timeoutMs)) reply = socket_.receive();
  if (!reply) {
    socket_.close();
    setError(error, "timeout");
    return false;
  }
  // rfind from position 0 tests only the start of the reply, so any command is accepted as an
  // answer.
  if (reply->data.rfind("cmd=", 0) != 0) {
    socket_.close();
    setError(error, "whnet:Wrong server response: " + reply->data);
    return false;
  }
  closing_ = false;
  // A first reply other than hello is already a message; it is delivered here, before connect
  // returns, so that it is not lost.
  if (reply->data != kHello) deliver(reply->data);
  return true;
}

void UdpClient::close() {
  if (!socket_.isOpen() || closing_) return;
  // The bye must leave while the socket is still open.
  socket_.send(kBye);
  closing_ = true;
  socket_.close();
  notify(onClose);
}

bool UdpClient::sendMsg(std::string_view text) { return socket_.isOpen() && socket_.send(text); }

std::optional<engine::SocketAddress> UdpClient::getpeername() const { return socket_.peer(); }

void UdpClient::enterFrame() {
  for (int i = 0; i < kMaxDatagramsPerFrame && socket_.isOpen(); ++i) {
    auto d = socket_.receive();
    if (!d) return;
    if (d->data == kBye) {
      notify(onClose);
    } else {
      deliver(d->data);
    }
  }
}

// --- Helpers ---------------------------------------------------------------

std::pair<std::string, std::uint16_t> getAddrPortFromURL(std::string_view url) {
  std::uint16_t port = 80;
  if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
    if (url.substr(0, scheme) == "https") port = 443;
    url = url.substr(scheme + 3);
  }
  // With no "/", find gives npos and substr keeps the whole text.
  url = url.substr(0, url.find('/'));
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return {std::string(url), port};
  std::string_view digits = url.substr(colon + 1);
  std::uint16_t given = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), given);
  // "host:8443" gives 8443. "host:" has no digits and "host:70000" overflows 16 bits, so both keep
  // the scheme's default port; the host is still cut at the colon.
  if (ec != std::errc{} || end != digits.data() + digits.size()) {
    engine::log::warning(kTag, "bad port in " + std::string(url) + ", using " + std::to_string(port));
  } else {
    port = given;
  }
  return {std::string(url.substr(0, colon)), port};
}

bool tryConnectTCPServer(const std::string& host, std::uint16_t port, int timeoutMs, std::string* error) {
  // The connection is a temporary, closed as soon as the comparison is made.
  return engine::TcpConnection::connect(host, port, timeoutMs, error) != nullptr;
}

std::optional<std::filesystem::path> saveReceivedFile(const FileRecord& record, const engine::Folders& folders) {
  // The name was chosen by the peer, so it is checked before it takes part in any path.
  if (!isBareFileName(record.name)) {
    engine::log::error(kTag, "received file name refused: " + record.name);
    return std::nullopt;
  }
  auto path = folders.resolve(record.name, engine::BaseFolder::Temporary);
  // The order counts: the folder is made ready only once the path resolves, and the write is tried
  // only after both succeed.
  if (!path || !folders.ensureWritable() || !engine::writeFileAtomically(*path, record.data)) return std::nullopt;
  return path;
}

}  // namespace whnet
