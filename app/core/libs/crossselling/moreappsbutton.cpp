/*
 * Fetches a list of apps once, then cycles through their icons inside a framed, touchable group.
 * Each icon comes from the temporary folder or a download, and once it is placed a one-shot timer
 * starts the next step, so the cycle drives itself and ends when a step fails. A press animates
 * the group and, after a short delay, opens the popup as a scene overlay. One request handle
 * serves both the list and the icon downloads, and a life guard together with the destroyed flag
 * keeps late callbacks from touching a button that is gone.
 */
#include "app/core/libs/crossselling/moreappsbutton.h"

#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/crossselling.h"
#include "app/core/libs/crossselling/marketinglayout.h"
#include "app/core/libs/crossselling/moreappspopup.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

std::unique_ptr<MoreAppsButton> pMoreAppsButton;

void openMoreAppsPopup(bool gated) {
  if (!gEngine || !gEngine->scenes().isRegistered(MoreAppsPopup::kName)) {
    engine::log::info(MoreAppsButton::kTag, "the more-apps popup is not available in this build");
    return;
  }
  engine::OverlayOptions options;
  // The parameter is sent only for an ungated opening; without it the popup falls back to gated.
  if (!gated) options.params = {{MoreAppsPopup::kUngatedParam, true}};
  gEngine->scenes().showOverlay(MoreAppsPopup::kName, options);
}

std::unique_ptr<MoreAppsButton> MoreAppsButton::create(engine::Group& parent, std::optional<double> x,
                                                       std::optional<double> y) {
  if (!gEngine || !gConfig || gConfig->pPlatform == "OEM" || !gConfig->pCrossPromotionEnabled) return nullptr;
  std::unique_ptr<MoreAppsButton> button(new MoreAppsButton());
  button->pDisplayGroup = engine::make<engine::Group>(&parent);
  button->pDisplayGroup->name = "moreappsbutton";
  auto frame = newImage(button->pDisplayGroup.get(), kFrame, kFrameWidth, kFrameHeight);
  frame->name = "frame";
  const auto& area = gEngine->stage().contentArea();
  // The defaults come from a 1332 by 960 layout, less half of what the visible area lacks, less
  // the inset. With a visible width of 1200 and no wide-screen correction, x is 1332 - 66 - 80 =
  // 1186; with the full height of 960, y is 960 - 0 - 80 = 880.
  button->pDisplayGroup->x = x.value_or(1332 - (1332 - area.actualWidth()) / 2 - gWideScreenCorrection - kEdgeInset);
  button->pDisplayGroup->y = y.value_or(960 - (960 - area.actualHeight()) / 2 - kEdgeInset);
  // Invisible and shrunk almost to nothing, so the first icon can make the button spring up from a
  // point.
  button->pDisplayGroup->isVisible = false;
  button->pDisplayGroup->xScale = button->pDisplayGroup->yScale = kHiddenScale;
  MoreAppsButton* self = button.get();
  engine::LifeWatch watch = button->life_.watch();
  // The listener holds a raw pointer, so it asks the watch whether the button still lives before
  // using it.
  button->pDisplayGroup->touch().add([self, watch](const engine::TouchEvent& e) {
    return watch.alive() ? self->onButtonTouch(e) : true;
  });
  button->pNetworkHandle = crossSellingGet(
      gCrossSelling.contentServer + kListPath,
      [self](const engine::WebResponse& r) {
        // Cleared before the answer is handled, because handling it may start an icon download
        // that stores its own id in the same field. Clearing afterwards would lose that id and
        // leave the download impossible to cancel.
        self->pNetworkHandle = 0;
        self->onGetMoreAppsButton(r);
      },
      watch);
  return button;
}

MoreAppsButton::~MoreAppsButton() {
  destroy();
  life_.end();
}

void MoreAppsButton::cancelTimer(std::optional<engine::TimerId>& timer) {
  if (timer && gEngine) gEngine->timers().cancel(*timer);
  timer.reset();
}

bool MoreAppsButton::onButtonTouch(const engine::TouchEvent& e) {
  if (destroyed_ || !gEngine || !pDisplayGroup) return true;
  if (e.phase == engine::TouchPhase::Began) {
    gEngine->input().setFocus(pDisplayGroup.get(), e.id);
    gEngine->transitions().cancel(pDisplayGroup.get());
    // A new press calls off an opening still waiting from the last one, so two quick taps open the
    // popup once.
    cancelTimer(pTimer2);
    pDisplayGroup->xScale = 0.8;
    pDisplayGroup->yScale = 0.7;
  } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
    if (gSoundHandlers) gSoundHandlers->play("tap");
    gEngine->input().setFocus(nullptr, e.id);
    springToFullSize();
    cancelTimer(pTimer2);
    pTimer2 = gEngine->timers().performWithDelay(
        kOpenDelayMs,
        [this](const engine::Timer&) {
          // The timer has fired, so its id is forgotten before the popup opens and is not
          // cancelled later.
          pTimer2.reset();
          animationEnd();
        },
        1, life_.watch());
  }
  return true;
}

void MoreAppsButton::springToFullSize() {
  engine::TransitionParams grow;
  grow.set("xScale", 1).set("yScale", 1);
  grow.time = kGrowMs;
  grow.easing = engine::easing::outElastic;
  gEngine->transitions().to(pDisplayGroup, grow);
}

void MoreAppsButton::doAction() { animationEnd(); }

void MoreAppsButton::animationEnd() { openMoreAppsPopup(pGated); }

void MoreAppsButton::onGetMoreAppsButton(const engine::WebResponse& response) {
  if (destroyed_) return;
  if (!answered(response)) {
    engine::log::info(kTag, "No internet connexion");
    return;
  }
  pBannersXML = parseMoreApps(response.body);
  if (!pBannersXML) {
    engine::log::info(kTag, "the answer is not a more-apps list");
    return;
  }
  pBannerIndex = 1;
  loadNextMoreApp();
}

void MoreAppsButton::loadNextMoreApp() {
  pTimer.reset();
  if (destroyed_) return;
  const std::vector<XmlNodePtr> apps = appsOf(pBannersXML);
  if (apps.empty()) return;
  // The index counts from 1 and wraps: with 3 apps it runs 1, 2, 3, then 3 % 3 + 1 = 1. A value
  // outside the list restarts at the first app.
  if (pBannerIndex < 1 || pBannerIndex > apps.size()) pBannerIndex = 1;
  const XmlNodePtr app = apps[pBannerIndex - 1];
  pBannerIndex = pBannerIndex % apps.size() + 1;
  const std::optional<std::string> fileName = cacheFileName("", app->attr("id", ""), ".png");
  if (!fileName) return;  // logged; the cycle stops at the last good icon
  // An icon already on disk takes the same path as a finished download, so placing it and starting
  // the next timer happen in one place.
  if (temporaryFileExists(*fileName)) {
    engine::WebResponse cached;
    cached.filePath = *fileName;
    onMoreAppLoaded(cached, *fileName);
    return;
  }
  pNetworkHandle = crossSellingDownload(
      app->attr("imagesrc", ""), *fileName,
      [this, name = *fileName](const engine::WebResponse& r) {
        if (r.phase != "ended") return;
        pNetworkHandle = 0;
        onMoreAppLoaded(r, name);
      },
      life_.watch());
}

void MoreAppsButton::onMoreAppLoaded(const engine::WebResponse& response, const std::string& fileName) {
  // On a failure no new timer starts: the cycle ends with the current icon in place, or with the
  // button still hidden if there was none.
  if (destroyed_ || response.isError || response.phase != "ended" || !temporaryFileExists(fileName)) return;
  const bool first = !pIcon;
  // The old icon goes only now that the new file is known to exist, so a failed download never
  // empties the frame.
  if (pIcon) pIcon->removeSelf();
  placeIcon(fileName);
  if (first && gEngine) {
    pDisplayGroup->isVisible = true;
    springToFullSize();
  }
  // The wait counts from the moment an icon is placed, not from its request, so a slow download
  // does not shorten the time an icon is shown.
  cancelTimer(pTimer);
  if (gEngine)
    pTimer = gEngine->timers().performWithDelay(
        kNextIconMs, [this](const engine::Timer&) { loadNextMoreApp(); }, 1, life_.watch());
}

void MoreAppsButton::placeIcon(const std::string& fileName) {
  pIcon = newImage(nullptr, fileName, engine::BaseFolder::Temporary, kIconSize, kIconSize);
  pIcon->name = "icon";
  maskImage(*pIcon, kMask, kIconSize, kIconSize, kTag);
  // Index 0 puts the icon behind the frame, which was added to the group first.
  pDisplayGroup->insert(0, pIcon);
}

void MoreAppsButton::destroy() {
  if (destroyed_) return;
  // Set first, so that a second call, such as the one from the destructor, does nothing and
  // callbacks arriving later return early.
  destroyed_ = true;
  crossSellingCancel(pNetworkHandle);
  pNetworkHandle = 0;
  cancelTimer(pTimer);
  cancelTimer(pTimer2);
  if (pDisplayGroup) {
    if (gEngine) gEngine->transitions().cancel(pDisplayGroup.get());
    pDisplayGroup->removeSelf();
  }
  pDisplayGroup.reset();
}

}  // namespace zendra
