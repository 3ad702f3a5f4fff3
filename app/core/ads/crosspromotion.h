#pragma once
// "core.ads.crosspromotion": the in-house ad source. It reads the more-apps
// list once a run, keeps the apps that can be promoted on this platform as
// banners in a shuffled order, prepares one banner picture at a time (the
// shipped cache, else the download cache, else a download) and shows each
// banner at most once a run, through the banner overlay.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ads/crosspromotionsource.h"
#include "app/core/libs/crossselling/crosspromotionbanner.h"
#include "engine/core/lifetime.h"
#include "engine/core/random.h"
#include "engine/net/webclient.h"

namespace zendra {

struct BannerEntry {
  std::string id;    // "banner" + the app's @id
  std::string url;   // the banner picture's address
  std::string link;  // the store page on this platform
  bool loaded = false;
  bool shown = false;
};

class CrossPromotion : public CrossPromotionSource {
 public:
  static inline const std::string kTag = "CROSS PROMOTION";
  static inline const std::string kListPath = "zorvane/moreapps/moreappspopup.xml?a=timestamp";

  CrossPromotion() = default;
  ~CrossPromotion() override;
  CrossPromotion(const CrossPromotion&) = delete;
  CrossPromotion& operator=(const CrossPromotion&) = delete;

  void init(CrossPromotionListener listener) override;
  void tryToLoad();
  void load() override;
  bool hasBannerReady() const override { return isLoaded(); }
  bool isLoaded() const;
  void show(const std::string& type) override;

  // Reads a list answer (also used by tests with a body of their own).
  void onList(const engine::WebResponse& response);

  const std::vector<BannerEntry>& banners() const { return pBanners; }
  std::size_t index() const { return pBannersIndex; }
  const CrossPromotionBanner& overlay() const { return overlay_; }
  CrossPromotionBanner& overlay() { return overlay_; }

 private:
  void send(CrossPromotionEvent event) const;
  void onBannerDownloaded(std::size_t entry, const engine::WebResponse& response);
  void markLoaded(std::size_t entry);

  CrossPromotionListener listener_;
  std::vector<BannerEntry> pBanners;
  std::size_t pBannersIndex = 1;  // from 1, as the list counts
  engine::RequestId pending_ = 0;
  CrossPromotionBanner overlay_;
  engine::LifeGuard life_;
};

// The banners of a more-apps list for a platform, leaving out this app.
std::vector<BannerEntry> promotableBanners(const std::vector<XmlNodePtr>& apps, const std::string& platform,
                                           const std::string& ownBundleId);

}  // namespace zendra
