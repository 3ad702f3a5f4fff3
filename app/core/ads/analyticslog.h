#pragma once
// "core.ads.analyticslog": analyticsLog, the one way the app sends an
// analytics event. Start-up starts the service when analytics is enabled
// in gConfig; until then (or when it is off) an event is only printed.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/analytics.h"

namespace zendra {

// The service lives for the whole run, or until stopAnalytics (tests).
void startAnalytics(std::unique_ptr<engine::AnalyticsService> service);
void stopAnalytics();
bool analyticsStarted();

// Prints the event with its parameters, then sends it when the service has
// been started ("[ANALYTICS LOG] - Not initialized" otherwise). Parameters
// that are not a JSON object are sent as an empty object.
void analyticsLog(const std::string& name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());

}  // namespace zendra
