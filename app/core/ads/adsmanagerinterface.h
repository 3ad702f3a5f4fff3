#pragma once
// What every ads manager answers (gAdsManager): screens call it the same way
// whichever class stands behind it. The completion function runs when a
// shown ad closes or fails to show, or at once when nothing is shown.
#include <functional>
#include <string>

namespace zendra {

class AdsManager {
 public:
  virtual ~AdsManager() = default;
  // A request for an ad of the type ("interstitial", "rewardedVideo") at a
  // placement ("startgame", ...).
  virtual void show(const std::string& adType, const std::string& placement, std::function<void()> onComplete) = 0;
  virtual void hide() = 0;
};

}  // namespace zendra
