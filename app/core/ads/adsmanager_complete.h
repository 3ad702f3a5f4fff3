#pragma once
// "core.ads.adsmanager_complete": the full ads manager. It starts the
// configured ad networks with child-directed settings, keeps their ads
// loaded, holds interstitials back until a time gap has passed (also before
// the first one), gives a share of interstitial requests to cross-promotion,
// tries the networks in the waterfall order, and sends the ad analytics
// events through analyticsLog.
//
// A request's completion function runs exactly once: at once when nothing is
// shown, else when the shown ad closes or fails to show. A shown ad that
// neither appears nor fails within showTimeoutMs also ends the request, so
// the child's chosen activity always opens.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/ads/adsconfiguration.h"
#include "app/core/ads/adsmanagerinterface.h"
#include "app/core/ads/crosspromotionsource.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/core/random.h"
#include "engine/services/adnetwork.h"

namespace zendra {

struct AdsManagerServices {
  // The clients; a network without one is never started.
  std::unique_ptr<engine::AdNetwork> superawesome, kidoz, ironSource, admob, appodeal;
  std::unique_ptr<CrossPromotionSource> crossPromotion;  // none: NoCrossPromotion
  engine::Timers* timers = nullptr;
  engine::Random* random = nullptr;
  std::string systemName;  // the device's system ("Android", "iPhone OS", ...): picks the keys
  std::string platform;    // pPlatform of gConfig
  // The AdMob and Appodeal entries (app ids, ad units, keys); this app's
  // configuration has none, so those two are normally not started.
  nlohmann::json admobEntry, appodealEntry;
  // The name of the scene on display, sent with every analytics event.
  std::function<std::string()> currentScene;
  double showTimeoutMs = 10000;
};

class AdsManagerComplete : public AdsManager {
 public:
  static inline const std::string kTag = "ADS MANAGER";

  AdsManagerComplete(const AdsConfiguration& configuration, std::vector<std::string> waterfallOrder,
                     AdsManagerServices services);
  AdsManagerComplete(const AdsManagerComplete&) = delete;
  AdsManagerComplete& operator=(const AdsManagerComplete&) = delete;

  void show(const std::string& adType, const std::string& placement, std::function<void()> onComplete) override;
  void show(const std::string& adType, const std::string& placement, std::function<void()> onComplete,
            std::optional<double> reward);
  void hide() override {}

  void restartTimer();
  bool isAdAvailable(const std::string& type) const;
  void loadCrossPromotionAdUnits();

  bool enabled() const { return pEnabled; }
  bool timesUp() const { return pTimesUp; }

 private:
  struct Network {
    std::string label;  // "SuperAwesome", "Kidoz", "IronSource", "Admob", "Appodeal"
    std::unique_ptr<engine::AdNetwork> client;
    bool started = false;
  };
  // The ad on screen, from the show call until it closes or fails.
  struct OpenAd {
    std::string source;
    std::string type;
    bool displayed = false;
  };

  void startNetworks(const AdsConfiguration& configuration);
  void startGap(double ms);

  void loadAdUnits(Network& network);
  std::string loadedKey(const Network& network, const std::string& type) const;
  bool waterfallStep(Network& network, const std::string& type);
  void showOn(Network& network, const std::string& type);
  void showCrossPromotion(const std::string& type);
  void tail(const std::string& type);

  void openAd(const std::string& source, const std::string& type);
  void markDisplayed(const std::string& source);
  // Ends the open ad of the source (restarting the gap for an interstitial)
  // and runs the completion; nothing when no ad of the source is open.
  void endShownAd(const std::string& source, const std::string& type);
  void finishOpen(const std::string& source, bool restartGap);
  void dropOpen();
  void runCompletion();

  void adListenerSuperAwesome(const engine::AdNetworkEvent& event);
  void adListenerKidoz(const engine::AdNetworkEvent& event);
  void adListenerIronSource(const engine::AdNetworkEvent& event);
  void adListenerAdmob(const engine::AdNetworkEvent& event);
  void adListenerAppodeal(const engine::AdNetworkEvent& event);
  void adListenerCrosspromotion(const CrossPromotionEvent& event);
  // A failure of a network that has no failed-show phase: it ends the
  // request only when that network was showing and had not appeared yet.
  void failedWhileShowing(const Network& network);
  void networkStarted(Network& network, const std::string& message);
  void impression(const Network& network, const engine::AdNetworkEvent& event);
  void printListenerInfo(const Network& network, const engine::AdNetworkEvent& event) const;

  void sendEvent(const std::string& name, nlohmann::ordered_json params) const;
  void reward(const std::string& network, const std::string& type);

  bool pEnabled = false;
  std::function<void()> pCallback;
  engine::TimerId pTimer = 0;
  bool pTimesUp = false;
  double pFirstAdGap = 60000;
  double pTimeGap = 60000;
  double pReward = 0;
  double pDefaultReward = 300;
  double pCrossPromotionProb = 0;
  std::vector<std::string> pSupportedAds;
  nlohmann::json pPlacementsIds = nlohmann::json::object();
  nlohmann::json pAdUnitsIds = nlohmann::json::object();
  std::vector<std::string> pWaterfallOrder;
  std::optional<std::string> pLastSuperAwsomeEventPhase;

  Network superAwesome_{"SuperAwesome", nullptr, false}, kidoz_{"Kidoz", nullptr, false},
      ironSource_{"IronSource", nullptr, false}, admob_{"Admob", nullptr, false}, appodeal_{"Appodeal", nullptr, false};
  std::unique_ptr<CrossPromotionSource> crossPromotion_;
  AdsManagerServices services_;
  std::optional<OpenAd> open_;
  engine::TimerId showWatch_ = 0;
  engine::LifeGuard life_;
};

}  // namespace zendra
