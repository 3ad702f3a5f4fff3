#pragma once
// The web analytics client: events made of a category, an action and a
// label, sent to one tracking property. The local client writes each event
// through an analytics service (the analytics file on the desktop), so a
// developer can read what would have been sent.
#include <memory>
#include <string>

#include "engine/services/analytics.h"

namespace engine {

struct WebAnalyticsSettings {
  bool liveMode = true;
  std::string testTrackingId;
  std::string productionTrackingId;
  bool debug = false;
};

class WebAnalyticsClient {
 public:
  virtual ~WebAnalyticsClient() = default;
  virtual void init(const WebAnalyticsSettings& settings) = 0;
  virtual bool started() const = 0;
  // False, with a logged error, when the client was not started or the
  // event could not be kept.
  virtual bool logEvent(const std::string& category, const std::string& action, const std::string& label) = 0;
};

// Writes the event "web_event" with category, action, label and the
// tracking id in use (production in live mode, test otherwise).
class LocalWebAnalytics : public WebAnalyticsClient {
 public:
  explicit LocalWebAnalytics(std::unique_ptr<AnalyticsService> sink);
  void init(const WebAnalyticsSettings& settings) override;
  bool started() const override { return started_; }
  bool logEvent(const std::string& category, const std::string& action, const std::string& label) override;
  const WebAnalyticsSettings& settings() const { return settings_; }

 private:
  std::unique_ptr<AnalyticsService> sink_;
  WebAnalyticsSettings settings_;
  bool started_ = false;
};

}  // namespace engine
