#pragma once
// One ad network client, whichever network stands behind it: started with a
// listener and options, then asked to load, tested for a loaded ad and asked
// to show it. Every report reaches the listener as an AdNetworkEvent.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct AdNetworkEvent {
  std::string phase;
  std::string type;      // the ad type ("interstitial", "rewardedVideo", ...) or "init"
  std::string provider;  // the serving network
  std::string name;
  bool isError = false;
  std::string response;
  std::string placementId;
};

using AdNetworkListener = std::function<void(const AdNetworkEvent&)>;

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void init(const nlohmann::json& options, AdNetworkListener listener) = 0;
  virtual void load(const std::string& type, const nlohmann::json& options) = 0;
  // The key is the ad type, or the placement id for networks that load by
  // placement.
  virtual bool isLoaded(const std::string& key) const = 0;
  virtual void show(const std::string& type, const nlohmann::json& options) = 0;
  virtual void setMetadata(const std::string& /*key*/, const std::string& /*value*/) {}
  virtual void setDebugMode(bool /*on*/) {}
};

}  // namespace engine
