/*
 * Shows one picture on the stage's top layer. show() builds a hidden group with its layout and
 * starts a timer, reveal() makes the group visible and tappable when the timer fires, and hide()
 * takes everything down from either state. Events go to the listener given to the latest show().
 * The callbacks hold a watch on this object's life, so that one left over after its end does
 * nothing.
 */
#include "app/core/libs/crossselling/crosspromotionbanner.h"

#include "app/core/globals.h"
#include "app/core/libs/crossselling/marketinglayout.h"
#include "engine/core/log.h"
#include "engine/native/systemui.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

CrossPromotionEvent bannerEvent(std::string phase, std::string type, std::string bannerId = {}) {
  CrossPromotionEvent event;
  event.phase = std::move(phase);
  event.type = std::move(type);
  event.bannerId = std::move(bannerId);
  return event;
}

void busy(bool on) {
  if (gCrossSelling.systemUi) gCrossSelling.systemUi->setBusyIndicator(on);
}

}  // namespace

// The name returned is relative to the folder paired with it: "a.png" comes back as
// "crosspromocache/a.png" with Resource when shipped, otherwise as "a.png" with Temporary.
std::optional<std::pair<std::string, engine::BaseFolder>> findBannerImage(const std::string& fileName) {
  if (fileName.empty() || !engine::isBareFileName(fileName)) return std::nullopt;
  const std::string shipped = CrossPromotionBanner::kShippedCache + fileName;
  if (resourceFileExists(shipped)) return std::make_pair(shipped, engine::BaseFolder::Resource);
  if (temporaryFileExists(fileName)) return std::make_pair(fileName, engine::BaseFolder::Temporary);
  return std::nullopt;
}

CrossPromotionBanner::~CrossPromotionBanner() {
  // hide() also cancels a pending reveal, so the busy indicator does not stay on after the banner
  // is destroyed.
  hide();
  life_.end();
}

void CrossPromotionBanner::send(const CrossPromotionEvent& event) const {
  if (listener_) listener_(event);
}

bool CrossPromotionBanner::show(const std::string& bannerId, const std::string& fileName, const std::string& link,
                                const std::string& type, CrossPromotionListener listener) {
  // An earlier banner is removed first, and its listener hears nothing about it.
  hide();
  listener_ = std::move(listener);
  if (!gEngine) return false;
  pGroup = engine::make<engine::Group>(&gEngine->stage().topLayer());
  pGroup->name = kGroupName;
  pGroup->isVisible = false;
  buildMarketingLayout(*pGroup, pLayer, kTag);
  if (pLayer) {
    onMarketingClose(*pLayer, [this, type, watch = life_.watch()] {
      if (!watch.alive()) return;
      // The listener is copied because it may call show() again, which replaces listener_ while
      // the call is still running.
      const CrossPromotionListener listener = listener_;
      hide();
      if (listener) listener(bannerEvent("playbackEnded", type));
    });
  }
  const auto image = findBannerImage(fileName);
  if (!image || !pLayer) {
    if (!pLayer) engine::log::error(kTag, "the banner cannot be shown without its layout");
    // hide() leaves listener_ in place, so the error event still reaches the caller once the
    // overlay is gone.
    hide();
    send(bannerEvent("displayerror", type, bannerId));
    return false;
  }
  // The indicator stays on until reveal() or cancelReveal() turns it off.
  busy(true);
  pLinks = std::make_unique<StoreLinks>();
  pBanner = placeBannerImage(*pLayer, image->first, image->second);
  cancelReveal();
  pReveal = gEngine->timers().performWithDelay(
      kRevealMs, [this, bannerId, link, type](const engine::Timer&) { reveal(bannerId, link, type); }, 1,
      life_.watch());
  return true;
}

void CrossPromotionBanner::reveal(const std::string& bannerId, const std::string& link, const std::string& type) {
  // The timer has fired, so its id is dropped; otherwise a later hide() would cancel it and switch
  // the indicator off a second time.
  pReveal.reset();
  busy(false);
  if (!pGroup) return;
  pGroup->isVisible = true;
  if (!pBanner) return;
  pBanner->tap().add([this, bannerId, link, type, watch = life_.watch()](const engine::TapEvent&) {
    if (!watch.alive()) return true;
    send(bannerEvent("click", type, bannerId));
    if (pGroup && pLinks) pLinks->open(*pGroup, link);
    return true;
  });
}

void CrossPromotionBanner::cancelReveal() {
  if (pReveal && gEngine) gEngine->timers().cancel(*pReveal);
  // Only a pending reveal holds the busy indicator, so without one an indicator turned on by other
  // code is left alone.
  if (pReveal) busy(false);
  pReveal.reset();
}

// May be called in any state, even twice in a row, since each part is tested or simply reset when
// empty.
void CrossPromotionBanner::hide() {
  cancelReveal();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
  pBanner.reset();
  pLinks.reset();
  if (pGroup) pGroup->removeSelf();
  pGroup.reset();
}

}  // namespace zendra
