#pragma once
// "core.ads.oemmanager": the ads manager that shows nothing. It stands for
// gAdsManager where no ads may be shown (the "OEM" platform, or ads and
// cross-promotion both off) and completes every request at once.
#include "app/core/ads/adsmanagerinterface.h"

namespace zendra {

class OemManager : public AdsManager {
 public:
  static inline const std::string kTag = "OEM ADS MANAGER";

  // Only says that it started; nothing needs it.
  void init();
  // Runs onComplete at once, whatever the type and placement.
  void show(const std::string& adType, const std::string& placement, std::function<void()> onComplete) override;
  void hide() override {}
};

}  // namespace zendra
