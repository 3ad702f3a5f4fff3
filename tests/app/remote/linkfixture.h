#pragma once
// Helpers of the remote-link tests: a recorder of an endpoint's callbacks,
// frames pumped by hand until something happened, and an endpoint that
// keeps what it would send instead of sending it.
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "app/core/remote/whnet.h"

namespace whnet::testing {

struct Recorder {
  std::vector<std::string> events;  // "accept", "close", "msg:<line>"
  std::vector<FileRecord> files;

  void wire(Endpoint& e) {
    e.onAccept = [this](Endpoint&) { events.push_back("accept"); };
    e.onClose = [this](Endpoint&) { events.push_back("close"); };
    e.onMsg = [this](Endpoint&, const std::string& l) { events.push_back("msg:" + l); };
    e.onFile = [this](Endpoint&, const FileRecord& f) { files.push_back(f); };
  }
  bool has(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
};

// Runs frames of the endpoints until done() holds, for at most 2 s.
template <typename Done>
bool pumpUntil(Done done, std::initializer_list<Endpoint*> ends) {
  for (int i = 0; i < 400; ++i) {
    for (Endpoint* e : ends) e->enterFrame();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Runs a few frames, for what must not happen.
inline void pumpFrames(std::initializer_list<Endpoint*> ends, int frames = 20) {
  for (int i = 0; i < frames; ++i) {
    for (Endpoint* e : ends) e->enterFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class LineSink : public Endpoint {
 public:
  LineSink() : Endpoint(nullptr) {}
  std::vector<std::string> lines;
  bool sendMsg(std::string_view text) override {
    lines.emplace_back(text);
    return true;
  }
  std::optional<engine::SocketAddress> getpeername() const override { return std::nullopt; }
  void enterFrame() override {}
  // Feeds a line as if it had arrived.
  void arrive(const std::string& line) { deliver(line); }
};

}  // namespace whnet::testing
