#pragma once
// The device's end of the remote link, driven by a script, for tests and
// for trying the link by hand. One command a line:
//   tcp HOST:PORT | udp HOST:PORT   connect (closing any earlier link)
//   send TEXT                       one message
//   file PATH                       send a file
//   wait MS                         let MS milliseconds of frames run
//   close                           end the link
// Blank lines and lines starting with "#" are skipped. What the other end
// sends is kept in messages() and files().
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/remote/whnet.h"

namespace remotetool {

class ScriptClient {
 public:
  // pump(ms) runs the frames of ms milliseconds: it must call step() of
  // this client (and, in a test, the server's enterFrame).
  using Pump = std::function<void(int ms)>;

  explicit ScriptClient(std::ostream& log) : log_(log) {}

  void step() {
    if (link_) link_->enterFrame();
  }
  const std::vector<std::string>& messages() const { return messages_; }
  const std::vector<whnet::FileRecord>& files() const { return files_; }

  // False, with the reason logged, when a command failed.
  bool run(const std::string& line, const Pump& pump) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command.empty() || command[0] == '#') return true;
    std::size_t end = line.find(command) + command.size();
    std::string rest = end < line.size() ? line.substr(end + 1) : "";
    if (command == "tcp" || command == "udp") return open(command == "tcp", rest);
    if (command == "send") return require() && report(link_->sendMsg(rest), "send failed");
    if (command == "file") return require() && sendFile(rest);
    if (command == "wait") return waitFor(rest, pump);
    if (command == "close") {
      link_.reset();
      return true;
    }
    return report(false, "unknown command: " + command);
  }

  bool runScript(std::istream& script, const Pump& pump) {
    std::string line;
    while (std::getline(script, line)) {
      if (!run(line, pump)) return false;
    }
    return true;
  }

 private:
  bool report(bool ok, const std::string& why) {
    if (!ok) log_ << "error: " << why << "\n";
    return ok;
  }
  bool require() { return report(link_ != nullptr, "not connected"); }

  bool open(bool tcp, const std::string& address) {
    auto [host, port] = whnet::getAddrPortFromURL(address);
    std::string why;
    bool ok;
    if (tcp) {
      auto c = std::make_unique<whnet::TcpClient>();
      wire(*c);
      ok = c->connect(host, port, whnet::kDefaultTimeoutMs, &why);
      link_ = std::move(c);
    } else {
      auto c = std::make_unique<whnet::UdpClient>();
      wire(*c);
      ok = c->connect(host, port, whnet::kDefaultTimeoutMs, &why);
      link_ = std::move(c);
    }
    if (!ok) link_.reset();
    return report(ok, "cannot connect to " + address + ": " + why);
  }

  void wire(whnet::Endpoint& e) {
    e.onMsg = [this](whnet::Endpoint&, const std::string& m) {
      log_ << "msg: " << m << "\n";
      messages_.push_back(m);
    };
    e.onFile = [this](whnet::Endpoint&, const whnet::FileRecord& f) {
      log_ << "file: " << f.name << " (" << f.data.size() << " bytes)\n";
      files_.push_back(f);
    };
  }

  bool sendFile(const std::string& path) {
    std::filesystem::path p(path);
    engine::Folders folders(p.has_parent_path() ? p.parent_path() : std::filesystem::path("."));
    return report(link_->sendFile(p.filename().string(), folders, engine::BaseFolder::Resource),
                  "cannot send " + path);
  }

  bool waitFor(const std::string& ms, const Pump& pump) {
    int value = 0;
    try {
      value = std::stoi(ms);
    } catch (const std::exception&) {
      return report(false, "wait needs milliseconds");
    }
    pump(value);
    return true;
  }

  std::ostream& log_;
  std::unique_ptr<whnet::Endpoint> link_;
  std::vector<std::string> messages_;
  std::vector<whnet::FileRecord> files_;
};

}  // namespace remotetool
