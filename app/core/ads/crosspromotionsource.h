#pragma once
// What the ads manager asks of the in-house cross-promotion source: start it
// with a listener, load a banner, test for a ready one and show it. Its
// reports come as CrossPromotionEvents ("init", "initFailed", "loaded",
// "adLoadedFailed", "displayed", "displayerror", "click", "playbackEnded").
#include <functional>
#include <string>

namespace zendra {

struct CrossPromotionEvent {
  std::string phase;
  std::string type;  // the ad type it stands in for
  std::string message;
  std::string bannerId;
  std::string id;  // "loaded": the banner made ready
  bool isError = false;
};

using CrossPromotionListener = std::function<void(const CrossPromotionEvent&)>;

class CrossPromotionSource {
 public:
  virtual ~CrossPromotionSource() = default;
  virtual void init(CrossPromotionListener listener) = 0;
  virtual void load() = 0;
  virtual bool hasBannerReady() const = 0;
  virtual void show(const std::string& type) = 0;
};

// Stands in while the app has no banners of its own: it never starts, never
// has a banner, and loading does nothing.
class NoCrossPromotion : public CrossPromotionSource {
 public:
  void init(CrossPromotionListener) override {}
  void load() override {}
  bool hasBannerReady() const override { return false; }
  void show(const std::string&) override {}
};

}  // namespace zendra
