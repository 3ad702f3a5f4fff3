/*
 * Plays the part of an ad network locally: load marks a key as filled, show uses the mark up, and
 * the listener hears of it in the phase words of the chosen network. init must come first, since
 * send drops reports while there is no listener.
 */
#include "engine/services/localadnetwork.h"

namespace engine {

// The values fill AdNetworkPhases by position, so they must follow the order of its fields.
AdNetworkPhases superAwesomePhases() {
  return {"SuperAwesome", "", "loaded", "displayed", "closed", "failed", "failed", "failedToShow", true};
}
AdNetworkPhases kidozPhases() { return {"Kidoz", "", "loaded", "displayed", "closed", "failed", "failed", "", false}; }
AdNetworkPhases ironSourcePhases() {
  return {"ironSource", "init", "adLoaded", "adOpened", "adClosed", "adLoadedFailed", "adShowFailed", "", false};
}
AdNetworkPhases admobPhases() { return {"admob", "", "loaded", "displayed", "closed", "failed", "failed", "", false}; }
AdNetworkPhases appodealPhases() {
  return {"appodeal", "", "loaded", "displayed", "closed", "failed", "failed", "", false};
}

LocalAdNetwork::LocalAdNetwork(AdNetworkPhases phases, Scheduler schedule, Presenter present)
    : phases_(std::move(phases)), schedule_(std::move(schedule)), present_(std::move(present)) {}

// By placement, {"placementId": "42"} gives "42", while a missing id or the number 42 gives an
// empty key. isLoaded must be asked with the same key.
std::string LocalAdNetwork::keyOf(const std::string& type, const nlohmann::json& options) const {
  if (!phases_.byPlacement) return type;
  auto it = options.is_object() ? options.find("placementId") : options.end();
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void LocalAdNetwork::send(const std::string& phase, const std::string& type, const std::string& response, bool isError) {
  if (!listener_ || !schedule_) return;
  AdNetworkEvent e;
  e.phase = phase;
  e.type = type;
  e.provider = phases_.provider;
  e.response = response;
  e.isError = isError;
  // Reports arrive on a later frame, as a real client's would.
  schedule_(0, [listener = listener_, e] { listener(e); });
}

void LocalAdNetwork::init(const nlohmann::json&, AdNetworkListener listener) {
  listener_ = std::move(listener);
  send("init", phases_.initType);
}

void LocalAdNetwork::load(const std::string& type, const nlohmann::json& options) {
  loaded_.insert(keyOf(type, options));
  send(phases_.loaded, type);
}

void LocalAdNetwork::show(const std::string& type, const nlohmann::json& options) {
  const std::string key = keyOf(type, options);
  // One load serves one show, and loading a key twice still fills it once.
  if (!loaded_.erase(key)) {
    send(phases_.showFailed, type, phases_.showFailedResponse, true);
    return;
  }
  send(phases_.displayed, type);
  if (!present_) {
    send(phases_.closed, type);
    return;
  }
  // The callback holds this object, which must outlive the ad on screen.
  present_(phases_.provider, type, [this, type] { send(phases_.closed, type); });
}

}  // namespace engine
