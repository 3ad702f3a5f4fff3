/*
 * Answers HTTP requests on loopback from one background thread. The constructor binds and listens
 * before it starts the thread, so the port is known and clients can connect as soon as the object
 * exists. run() accepts a connection and hands it to serve(), which reads up to the blank line
 * after the headers, records the request and sends what the route says, one connection at a time.
 * Routes and recorded lines are shared with the test's thread under mutex_, and the atomic stop_
 * ends the polling loops.
 */
#include "loopbackhttpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace engine::testing {
namespace {

int boundLoopbackSocket(int type) {
  int fd = ::socket(AF_INET, type, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which portOf() reads back after the bind.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind");
  return fd;
}

int portOf(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

void sendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // A send may take just part of the data, so the loop goes on from sent. MSG_NOSIGNAL makes a
    // closed peer an error return instead of a SIGPIPE, which would end the test process.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

const char* reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

int closedLoopbackPort() {
  int fd = boundLoopbackSocket(SOCK_STREAM);
  int port = portOf(fd);
  ::close(fd);
  return port;
}

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = boundLoopbackSocket(SOCK_STREAM);
  ::listen(listenFd_, 16);
  port_ = portOf(listenFd_);
  thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Set before the join, or the join would never return. The descriptors are closed after it, when
  // the thread has finished with them.
  stop_ = true;
  thread_.join();
  for (int fd : heldOpen_) ::close(fd);
  ::close(listenFd_);
}

void LoopbackHttpServer::route(const std::string& path, Route r) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(r);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requestLines() const {
  std::lock_guard lock(mutex_);
  return requestLines_;
}

void LoopbackHttpServer::run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd >= 0) serve(fd);
  }
}

void LoopbackHttpServer::serve(int fd) {
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  // "GET /a HTTP/1.1" gives "GET" and "/a"; a line without a space gives an empty path.
  std::string line = request.substr(0, request.find("\r\n"));
  std::string method = line.substr(0, line.find(' '));
  std::string path = line.size() > method.size() + 1 ? line.substr(method.size() + 1) : "";
  path = path.substr(0, path.find(' '));
  Route r;
  {
    // The route is copied under the lock, so a slow send does not block route() or requestLines().
    std::lock_guard lock(mutex_);
    requestLines_.push_back(method + " " + path);
    auto it = routes_.find(path);
    if (it == routes_.end()) {
      r.status = 404;
      r.body = "not here";
    } else {
      r = it->second;
    }
  }
  if (r.kind == Kind::Silent) {
    heldOpen_.push_back(fd);  // closed when the server stops
    return;
  }
  if (r.kind == Kind::Raw) {
    sendAll(fd, r.body);
  } else {
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reasonOf(r.status) + "\r\n";
    head += "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [k, v] : r.headers) head += k + ": " + v + "\r\n";
    sendAll(fd, head + "\r\n" + r.body);
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

}  // namespace engine::testing
