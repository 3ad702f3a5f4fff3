#pragma once
// A tiny HTTP server on 127.0.0.1 for the web client's tests. It runs on a
// thread of its own, answers each path as the test set it up, and stops when
// it goes out of scope. Nothing leaves the machine.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

class LoopbackHttpServer {
 public:
  enum class Kind {
    Answer,     // a well-formed answer with the given status and body
    Raw,        // the given bytes as they are, then the connection closes
    Silent,     // accepts, reads the request and never answers
  };
  struct Route {
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  void route(const std::string& path, Route r);
  int port() const { return port_; }
  std::string url(const std::string& path) const;
  // The request lines received, as "GET /path".
  std::vector<std::string> requestLines() const;

 private:
  void run();
  void serve(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requestLines_;
  std::vector<int> heldOpen_;
  std::thread thread_;
};

// A loopback port that nobody listens on: connecting to it is refused.
int closedLoopbackPort();

}  // namespace engine::testing
