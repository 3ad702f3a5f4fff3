#pragma once
// "core.ads.adssetup": the start-up step that settles advertising. It picks
// the remote source for the platform (the flags file on "apple"; defaults at
// once on the simulator, "OEM" and "amazon"; the remote-configuration
// service elsewhere), applies what it answers to the ads and cross-promotion
// switches of gConfig, and then creates gAdsManager exactly once. Every
// failure of the source ends in the defaults. Answers arrive on a later
// frame; nothing waits for them.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ads/adsconfiguration.h"
#include "app/core/ads/adsmanagerinterface.h"
#include "engine/core/lifetime.h"
#include "engine/net/webclient.h"
#include "engine/services/remoteconfig.h"

namespace engine {
class DeviceInfo;
}  // namespace engine

namespace zendra {

using CompleteAdsManagerFactory =
    std::function<std::unique_ptr<AdsManager>(const AdsConfiguration&, const std::vector<std::string>& waterfall)>;

struct AdsSetupServices {
  const engine::DeviceInfo* device = nullptr;  // none: no placement
  engine::WebClient* web = nullptr;             // the flags file ("apple")
  engine::RemoteConfig* remoteConfig = nullptr;  // "android", "amazonunderground"
  bool isSimulator = false;
  std::string contentServer;  // with a trailing "/"
  std::string bundleId;
  std::filesystem::path accountsFile;  // the ad accounts; may not exist
  // Makes the full ads manager. Empty while the app has none: the manager
  // that shows nothing then stands in, so every request completes at once.
  CompleteAdsManagerFactory makeCompleteManager;
};

class AdsSetup {
 public:
  static inline const std::string kFlagsTag = "FLAGS FILE CONFIG";
  static inline const std::string kRemoteTag = "FIREBASE CONFIG";
  static inline const std::string kTag = "ADS SETUP";

  explicit AdsSetup(AdsSetupServices services);
  AdsSetup(const AdsSetup&) = delete;
  AdsSetup& operator=(const AdsSetup&) = delete;

  // Runs the choice of the source; creates gAdsManager here or asks and
  // returns.
  void run();
  void onFlagsFile(const engine::WebResponse& response);
  void onRemoteConfig(const engine::RemoteConfigResult& result);
  // Prints "INIT ADS SYSTEM" and sets gAdsManager.
  void createManager(const AdsTimings& timings = {});

  // The address of the flags file.
  std::string flagsFileUrl() const;
  // The record the full manager was (or would have been) made from, and its
  // waterfall; none until a full manager was chosen.
  const std::optional<AdsConfiguration>& configuration() const { return configuration_; }
  const std::vector<std::string>& waterfall() const { return waterfall_; }
  bool managerCreated() const { return created_; }

 private:
  void storeSwitches();

  AdsSetupServices services_;
  // The two switches as settled; absent when the flags file leaves them out.
  std::optional<bool> adsEnabled_, crossPromotionEnabled_;
  std::optional<AdsConfiguration> configuration_;
  std::vector<std::string> waterfall_;
  bool created_ = false;
  engine::LifeGuard life_;
};

}  // namespace zendra
