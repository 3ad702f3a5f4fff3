/*
 * Passes events to a web analytics client behind a switch that is read from gConfig once, at
 * construction; changing the setting later does not affect an existing manager. An event reaches
 * the client only when the switch is on and a client was given.
 */
#include "app/core/libs/analytics/analyticsmanager.h"

#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/core/log.h"

namespace zendra {

// gConfig must exist by now: without it the manager stays disabled for good.
AnalyticsManager::AnalyticsManager(const AnalyticsManagerConfiguration& configuration,
                                   std::unique_ptr<engine::WebAnalyticsClient> client)
    : pEnabled(gConfig && gConfig->pAnalyticsEnabled), client_(std::move(client)) {
  if (!pEnabled || !client_) return;
  engine::WebAnalyticsSettings settings;
  settings.liveMode = true;
  settings.testTrackingId = configuration.gaProductionId;
  settings.productionTrackingId = configuration.gaProductionId;
  settings.debug = false;
  client_->init(settings);
}

bool AnalyticsManager::logEvent(const std::string& category, const std::string& action, const std::string& label) {
  // enabled() can be true without a client, so both are tested.
  if (!pEnabled || !client_) return false;
  engine::log::info(kTag, "Log Event: " + category + " " + action + " " + label);
  return client_->logEvent(category, action, label);
}

}  // namespace zendra
