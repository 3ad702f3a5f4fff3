#pragma once
// "core.libs.crossselling.crosspromotionbanner": one banner of the maker's
// apps over the whole screen, above every scene, with a close button. It
// appears 500 ms after it is asked for, with the busy indicator on while it
// waits; a tap on the banner reports "click" and opens the store page behind
// the parental gate; the close button reports "playbackEnded" and removes it.
#include <memory>
#include <optional>
#include <string>

#include "app/core/ads/crosspromotionsource.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/crossselling/crossselling.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"

namespace zendra {

class CrossPromotionBanner {
 public:
  static inline const std::string kTag = "CROSS PROMOTION";
  static inline const std::string kGroupName = "crosspromotionbanner";
  static inline const std::string kShippedCache = "crosspromocache/";
  static constexpr double kRevealMs = 500;

  CrossPromotionBanner() = default;
  ~CrossPromotionBanner();
  CrossPromotionBanner(const CrossPromotionBanner&) = delete;
  CrossPromotionBanner& operator=(const CrossPromotionBanner&) = delete;

  // Builds and shows the overlay. False when there is no image to show: the
  // listener has then heard "displayerror" and the overlay is gone.
  bool show(const std::string& bannerId, const std::string& fileName, const std::string& link,
            const std::string& type, CrossPromotionListener listener);
  void hide();

  bool isOpen() const { return pGroup != nullptr; }
  bool isRevealed() const { return pGroup && pGroup->isVisible; }
  // The banner picture on show, for tests and the tap.
  const engine::DisplayObjectPtr& banner() const { return pBanner; }
  // The links of the banner on show; none while closed.
  StoreLinks* links() const { return pLinks.get(); }

  engine::GroupPtr pGroup;
  std::unique_ptr<SceneLayer> pLayer;
  engine::DisplayObjectPtr pBanner;

 private:
  void send(const CrossPromotionEvent& event) const;
  void reveal(const std::string& bannerId, const std::string& link, const std::string& type);
  void cancelReveal();

  CrossPromotionListener listener_;
  std::optional<engine::TimerId> pReveal;
  std::unique_ptr<StoreLinks> pLinks;
  engine::LifeGuard life_;
};

// Where a banner's picture is: the shipped cache of the resource folder
// first, then the temporary folder; nothing when neither has it.
std::optional<std::pair<std::string, engine::BaseFolder>> findBannerImage(const std::string& fileName);

}  // namespace zendra
