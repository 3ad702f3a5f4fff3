#pragma once
// "core.libs.analytics.analyticsmanager": sends category / action / label
// events to the web analytics property. Nothing in the app creates one; the
// live analytics path is analyticsLog. The tracking id is a setting.
#include <memory>
#include <string>

#include "engine/services/webanalytics.h"

namespace zendra {

struct AnalyticsManagerConfiguration {
  std::string gaProductionId;
};

class AnalyticsManager {
 public:
  static inline const std::string kTag = "ANALYTICS MANAGER";

  // Starts the client (live, the one tracking id for test and production,
  // no debug) only when analytics is enabled in gConfig.
  AnalyticsManager(const AnalyticsManagerConfiguration& configuration, std::unique_ptr<engine::WebAnalyticsClient> client);

  // False, sending nothing, when analytics is off.
  bool logEvent(const std::string& category, const std::string& action, const std::string& label);
  bool enabled() const { return pEnabled; }

 private:
  bool pEnabled = false;
  std::unique_ptr<engine::WebAnalyticsClient> client_;
};

}  // namespace zendra
