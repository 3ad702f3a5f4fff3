/*
 * Tags each web event with a tracking id and passes it to the analytics service it owns. init must
 * come first: until then logEvent refuses and logs an error.
 */
#include "engine/services/webanalytics.h"

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr const char* kTag = "WebAnalytics";
}  // namespace

LocalWebAnalytics::LocalWebAnalytics(std::unique_ptr<AnalyticsService> sink) : sink_(std::move(sink)) {}

void LocalWebAnalytics::init(const WebAnalyticsSettings& settings) {
  settings_ = settings;
  started_ = true;
}

bool LocalWebAnalytics::logEvent(const std::string& category, const std::string& action, const std::string& label) {
  if (!started_ || !sink_) {
    log::error(kTag, "the client was not started; \"" + action + "\" is not sent");
    return false;
  }
  // Chosen on each event, so a later init with other settings counts from the next one.
  const std::string& tracking = settings_.liveMode ? settings_.productionTrackingId : settings_.testTrackingId;
  return sink_->logEvent("web_event",
                         {{"category", category}, {"action", action}, {"label", label}, {"tracking_id", tracking}});
}

}  // namespace engine
