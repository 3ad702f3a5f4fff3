#pragma once
// The analytics event service. The local stand-in appends each event as one
// JSON line (event name, parameters, time) to a file of the documents
// folder, where a developer can read what the app would have sent.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // params must be a JSON object. False, with a logged error, when the
  // event is refused or cannot be kept.
  virtual bool logEvent(const std::string& name, const nlohmann::json& params) = 0;
};

// Milliseconds since 1970 on the system clock: the time an event is stamped with.
std::int64_t systemTimeMs();

class JsonLinesAnalytics : public AnalyticsService {
 public:
  // Appends to documentsFolder/"analytics.jsonl".
  explicit JsonLinesAnalytics(const std::string& documentsFolder, std::function<std::int64_t()> nowMs = systemTimeMs);
  bool logEvent(const std::string& name, const nlohmann::json& params) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::function<std::int64_t()> nowMs_;
};

struct RecordedAnalyticsEvent {
  std::string name;
  nlohmann::json params;
};

class RecordingAnalytics : public AnalyticsService {
 public:
  std::vector<RecordedAnalyticsEvent> events;
  bool logEvent(const std::string& name, const nlohmann::json& params) override {
    events.push_back({name, params});
    return true;
  }
};

}  // namespace engine
