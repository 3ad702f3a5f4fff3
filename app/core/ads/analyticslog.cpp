/*
 * Keeps one analytics client behind service() and passes events to it; analyticsLog prints first,
 * so the log shows an event even when no client is there to take it.
 */
#include "app/core/ads/analyticslog.h"

#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"

namespace zendra {
namespace {

const std::string kTag = "ANALYTICS LOG";

// The application-wide analytics client, like the other app-wide objects.
std::unique_ptr<engine::AnalyticsService>& service() {
  static std::unique_ptr<engine::AnalyticsService> s;
  return s;
}

}  // namespace

void startAnalytics(std::unique_ptr<engine::AnalyticsService> s) { service() = std::move(s); }
void stopAnalytics() { service().reset(); }
bool analyticsStarted() { return service() != nullptr; }

void analyticsLog(const std::string& name, const nlohmann::ordered_json& params) {
  const nlohmann::ordered_json record = params.is_object() ? params : nlohmann::ordered_json::object();
  engine::log::info(kTag, "Try to register event " + name + " " + tablehelper::tostring(record));
  if (!service()) {
    engine::log::info(kTag, "Not initialized");
    return;
  }
  // The record is rebuilt from its text as plain json, which sorts its keys; the caller's order
  // survives only in the log line.
  service()->logEvent(name, nlohmann::json::parse(record.dump()));
}

}  // namespace zendra
