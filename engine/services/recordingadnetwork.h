#pragma once
// A test double of an ad network: it records every call, answers isLoaded
// from what the test filled, and sends the events the test scripts.
#include <set>
#include <string>
#include <vector>

#include "engine/services/adnetwork.h"

namespace engine {

class RecordingAdNetwork : public AdNetwork {
 public:
  struct Call {
    std::string op;  // "init", "load", "show", "metadata", "debug"
    std::string type;
    nlohmann::json options;
  };

  explicit RecordingAdNetwork(std::string provider) : provider_(std::move(provider)) {}

  void init(const nlohmann::json& options, AdNetworkListener listener) override {
    listener_ = std::move(listener);
    calls.push_back({"init", "", options});
  }
  void load(const std::string& type, const nlohmann::json& options) override { calls.push_back({"load", type, options}); }
  bool isLoaded(const std::string& key) const override { return filled.count(key) > 0; }
  void show(const std::string& type, const nlohmann::json& options) override {
    calls.push_back({"show", type, options});
  }
  void setMetadata(const std::string& key, const std::string& value) override {
    calls.push_back({"metadata", key, value});
  }
  void setDebugMode(bool on) override { calls.push_back({"debug", "", on}); }

  // Sends one event as the network would; provider defaults to this one.
  void emit(const std::string& phase, const std::string& type, const std::string& response = "", bool isError = false) {
    if (!listener_) return;
    AdNetworkEvent e;
    e.phase = phase;
    e.type = type;
    e.provider = provider_;
    e.response = response;
    e.isError = isError;
    listener_(e);
  }

  int count(const std::string& op, const std::string& type = "") const {
    int n = 0;
    for (const Call& c : calls) n += c.op == op && (type.empty() || c.type == type);
    return n;
  }
  bool started() const { return static_cast<bool>(listener_); }

  std::set<std::string> filled;  // keys isLoaded answers true for
  std::vector<Call> calls;

 private:
  std::string provider_;
  AdNetworkListener listener_;
};

}  // namespace engine
