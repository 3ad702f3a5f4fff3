#pragma once
// The local stand-in of an ad network: it starts, fills every load with a
// house ad, and shows it through a presenter (a full-screen house card on
// the desktop), reporting with the phases of the network it stands for.
#include <functional>
#include <set>
#include <string>

#include "engine/services/adnetwork.h"

namespace engine {

// The phases one network reports.
struct AdNetworkPhases {
  std::string provider;
  std::string initType;  // the type of the start report
  std::string loaded, displayed, closed, loadFailed;
  std::string showFailed, showFailedResponse;
  bool byPlacement = false;  // loads and tests by placement id
};

AdNetworkPhases superAwesomePhases();
AdNetworkPhases kidozPhases();
AdNetworkPhases ironSourcePhases();
AdNetworkPhases admobPhases();
AdNetworkPhases appodealPhases();

class LocalAdNetwork : public AdNetwork {
 public:
  // Runs a function after a delay in ms, on the engine's loop.
  using Scheduler = std::function<void(double delayMs, std::function<void()> fn)>;
  // Puts the house ad on screen and calls closed when the child closes it.
  using Presenter = std::function<void(const std::string& provider, const std::string& type, std::function<void()> closed)>;

  LocalAdNetwork(AdNetworkPhases phases, Scheduler schedule, Presenter present = nullptr);

  void init(const nlohmann::json& options, AdNetworkListener listener) override;
  void load(const std::string& type, const nlohmann::json& options) override;
  bool isLoaded(const std::string& key) const override { return loaded_.count(key) > 0; }
  void show(const std::string& type, const nlohmann::json& options) override;

 private:
  std::string keyOf(const std::string& type, const nlohmann::json& options) const;
  void send(const std::string& phase, const std::string& type, const std::string& response = "", bool isError = false);

  AdNetworkPhases phases_;
  Scheduler schedule_;
  Presenter present_;
  AdNetworkListener listener_;
  std::set<std::string> loaded_;
};

}  // namespace engine
