#pragma once
// The remote-configuration service: a set of named values fetched from
// elsewhere. Every fetch answers on a later frame, with the values or with a
// failure, and a value that is missing or of another type reads as nothing,
// so the caller keeps its own default.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/lifetime.h"
#include "engine/net/nextframe.h"
#include "engine/net/webclient.h"

namespace engine {

struct RemoteConfigResult {
  bool ok = false;
  std::string error;
  nlohmann::json values = nlohmann::json::object();

  // A boolean, or the text "true" / "false".
  std::optional<bool> boolean(const std::string& key) const;
  // A number, or a text that is wholly a number.
  std::optional<double> number(const std::string& key) const;
  std::optional<std::string> text(const std::string& key) const;
};

// A JSON object gives its values; anything else is a failure naming source.
RemoteConfigResult parseRemoteConfig(const std::string& text, const std::string& source);

using RemoteConfigListener = std::function<void(const RemoteConfigResult&)>;

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual void fetch(RemoteConfigListener listener, LifeWatch owner = {}) = 0;
};

// Answers from a JSON file, read when asked.
class FileRemoteConfig : public RemoteConfig {
 public:
  FileRemoteConfig(Runtime& runtime, std::string path) : path_(std::move(path)), later_(runtime) {}
  void fetch(RemoteConfigListener listener, LifeWatch owner = {}) override;

 private:
  std::string path_;
  NextFrameQueue later_;
};

// Answers from a JSON document at an address, through the web client.
class WebRemoteConfig : public RemoteConfig {
 public:
  WebRemoteConfig(WebClient& web, std::string url, double timeoutMs = 30000)
      : web_(web), url_(std::move(url)), timeoutMs_(timeoutMs) {}
  void fetch(RemoteConfigListener listener, LifeWatch owner = {}) override;

 private:
  WebClient& web_;
  std::string url_;
  double timeoutMs_;
};

// Holds every fetch until the test answers; the answer reaches the waiting
// listeners on the next frame.
class RecordingRemoteConfig : public RemoteConfig {
 public:
  explicit RecordingRemoteConfig(Runtime& runtime) : later_(runtime) {}
  void fetch(RemoteConfigListener listener, LifeWatch owner = {}) override;
  void succeed(nlohmann::json values);
  void fail(const std::string& error);
  int fetches() const { return fetches_; }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  void answer(const RemoteConfigResult& result);
  struct Waiting {
    RemoteConfigListener listener;
    LifeWatch owner;
  };
  std::vector<Waiting> waiting_;
  int fetches_ = 0;
  NextFrameQueue later_;
};

}  // namespace engine
