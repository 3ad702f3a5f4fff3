/*
 * Returns a factory that assembles an AdsManagerComplete from three local ad networks,
 * cross-promotion and the engine's timers, random source and current scene. Nothing is built until
 * the factory is called with a configuration and a waterfall, and each call makes its own set of
 * services.
 */
#include "app/core/ads/localads.h"

#include "app/core/ads/adsmanager_complete.h"
#include "app/core/ads/crosspromotion.h"
#include "app/core/ads/housecard.h"
#include "engine/services/localadnetwork.h"
#include "engine/system/engine.h"

namespace zendra {

CompleteAdsManagerFactory localAdsManagerFactory(engine::Engine& engine, std::string systemName, std::string platform) {
  // The engine is held by reference, here and in the scheduler and scene lambdas, so it must
  // outlive the factory and the managers it makes.
  return [&engine, systemName = std::move(systemName), platform = std::move(platform)](
             const AdsConfiguration& configuration, const std::vector<std::string>& waterfall) {
    engine::LocalAdNetwork::Scheduler schedule = [&engine](double ms, std::function<void()> fn) {
      engine.timers().performWithDelay(ms, [fn = std::move(fn)](const engine::Timer&) { fn(); });
    };
    // In a window the house ad is a card the child closes; headless runs
    // (tests, scripted scenarios) close it at once.
    engine::LocalAdNetwork::Presenter present;
    if (!engine.runtime().isHeadless()) present = presentHouseCard;
    AdsManagerServices services;
    services.superawesome = std::make_unique<engine::LocalAdNetwork>(engine::superAwesomePhases(), schedule, present);
    services.kidoz = std::make_unique<engine::LocalAdNetwork>(engine::kidozPhases(), schedule, present);
    services.ironSource = std::make_unique<engine::LocalAdNetwork>(engine::ironSourcePhases(), schedule, present);
    services.crossPromotion = std::make_unique<CrossPromotion>();
    services.timers = &engine.timers();
    services.random = &engine.runtime().random();
    services.systemName = systemName;
    services.platform = platform;
    // A function rather than a name, so that the scene is read when asked for and not fixed at
    // creation.
    services.currentScene = [&engine] { return engine.scenes().currentSceneName(); };
    return std::unique_ptr<AdsManager>(
        std::make_unique<AdsManagerComplete>(configuration, waterfall, std::move(services)));
  };
}

}  // namespace zendra
