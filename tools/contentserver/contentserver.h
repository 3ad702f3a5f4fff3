#pragma once
// A stand-in for the maker's content server: a small HTTP/1.1 file server on
// the loopback address that serves a folder of fixtures (GET only, one
// request a connection). Text fixtures (.xml, .json) may write "$SERVER/"
// where their own address belongs; it is replaced by the server's base
// address, so lists can point at images on whatever port the server got.
//
// It runs on a thread of its own, so a test that drives the app's loop can
// start it on a free port, make it fail a request, or make it stop halfway
// through a body as a server that goes away would.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/io/folders.h"
#include "engine/net/boundsockets.h"

namespace zendra::contentserver {

inline const std::string kServerToken = "$SERVER/";

inline std::string contentTypeFor(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".xml") return "application/xml";
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

// "/zorvane/a.xml?a=timestamp" -> "zorvane/a.xml"; nothing for a path that
// could leave the fixture folder or is not plain.
inline std::optional<std::string> fixtureName(const std::string& target) {
  std::string path = target.substr(0, target.find('?'));
  if (path.empty() || path.front() != '/') return std::nullopt;
  path.erase(0, 1);
  if (path.empty() || path.find('%') != std::string::npos || path.find('\\') != std::string::npos) return std::nullopt;
  if (!engine::isSafeRelativeName(path)) return std::nullopt;
  return path;
}

class ContentServer {
 public:
  explicit ContentServer(std::filesystem::path root) : root_(std::move(root)) {}
  ~ContentServer() { stop(); }
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Listens on the loopback address; port 0 takes a free port.
  bool start(std::uint16_t port = 0, std::string* error = nullptr) {
    if (!listener_.listen(engine::kLoopbackHost, port, true, error, 16)) return false;
    port_ = listener_.port();
    running_ = true;
    thread_ = std::thread([this] { loop(); });
    return true;
  }

  // Stops listening and ends the thread; a stopped server refuses connections.
  void stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    listener_.close();
  }

  bool running() const { return running_; }
  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>/"
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // The next request for the fixture gets this status and no body.
  void failNext(const std::string& name, int status) {
    std::lock_guard lock(mutex_);
    failures_[name] = status;
  }
  // The next request for the fixture announces its whole length, sends only
  // the first `bytes` bytes, and then the server stops.
  void stopMidway(const std::string& name, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    cuts_[name] = bytes;
  }
  // Requests received for a fixture name (the query left out).
  int requests(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
  }
  int totalRequests() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [name, count] : counts_) n += count;
    return n;
  }

 private:
  void loop() {
    while (running_) {
      auto connection = listener_.accept();
      if (!connection) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      serve(*connection);
    }
  }

  // The request line, with the headers read and dropped; nothing when the
  // client goes or stalls.
  static std::optional<std::string> readRequest(engine::TcpConnection& c) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::string line, first;
    while (std::chrono::steady_clock::now() < deadline) {
      switch (c.receiveLine(line)) {
        case engine::LineStatus::Line:
          if (first.empty()) {
            first = line;
            if (first.empty()) return std::nullopt;
          } else if (line.empty()) {
            return first;
          }
          break;
        case engine::LineStatus::Waiting:
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          break;
        case engine::LineStatus::Closed:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

  static std::string head(int status, const std::string& reason, std::size_t length, const std::string& type) {
    std::ostringstream out;
    out << "HTTP/1.1 " << status << " " << reason << "\r\nContent-Length: " << length
        << "\r\nConnection: close\r\n";
    if (!type.empty()) out << "Content-Type: " << type << "\r\n";
    out << "\r\n";
    return out.str();
  }

  std::optional<std::string> readFixture(const std::string& name) const {
    std::error_code ec;
    const std::filesystem::path file = root_ / name;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream body;
    body << in.rdbuf();
    std::string text = body.str();
    const std::string ext = file.extension().string();
    if (ext == ".xml" || ext == ".json") {
      for (std::size_t at = text.find(kServerToken); at != std::string::npos;
           at = text.find(kServerToken, at + baseUrl().size()))
        text.replace(at, kServerToken.size(), baseUrl());
    }
    return text;
  }

  void serve(engine::TcpConnection& c) {
    const std::optional<std::string> request = readRequest(c);
    if (!request) return;
    std::istringstream words(*request);
    std::string method, target;
    words >> method >> target;
    const std::optional<std::string> name = fixtureName(target);
    if (method != "GET" || !name) {
      c.send(head(400, "Bad Request", 0, ""));
      return;
    }
    std::optional<int> failure;
    std::optional<std::size_t> cut;
    {
      std::lock_guard lock(mutex_);
      ++counts_[*name];
      if (auto f = failures_.find(*name); f != failures_.end()) {
        failure = f->second;
        failures_.erase(f);
      }
      if (auto k = cuts_.find(*name); k != cuts_.end()) {
        cut = k->second;
        cuts_.erase(k);
      }
    }
    if (failure) {
      c.send(head(*failure, "Failed", 0, ""));
      return;
    }
    const std::optional<std::string> body = readFixture(*name);
    if (!body) {
      c.send(head(404, "Not Found", 0, ""));
      return;
    }
    const std::string type = contentTypeFor(*name);
    if (cut) {
      c.send(head(200, "OK", body->size(), type) + body->substr(0, std::min(*cut, body->size())));
      c.close();
      running_ = false;
      listener_.close();
      return;
    }
    c.send(head(200, "OK", body->size(), type) + *body, 5000);
  }

  std::filesystem::path root_;
  engine::BoundTcpListener listener_;
  std::uint16_t port_ = 0;
  std::atomic<bool> running_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, int> counts_;
  std::map<std::string, int> failures_;
  std::map<std::string, std::size_t> cuts_;
};

}  // namespace zendra::contentserver
