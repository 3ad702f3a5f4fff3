/*
 * Shows one banner picture from the temporary folder over the marketing layout and opens its store
 * page on a tap. When the parameters or the picture are missing, creation reports the end at once
 * and only marks the popup, which then closes itself on a timer after it has been shown. The
 * opening function registers the scene anew with its parameters and shows it straight away.
 */
#include "app/core/libs/crossselling/singlebannerpopup.h"

#include "app/core/globals.h"
#include "app/core/libs/crossselling/marketinglayout.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

SingleBannerPopup::SingleBannerPopup(std::optional<SingleBannerParams> params) : params_(std::move(params)) {}

void SingleBannerPopup::report() {
  if (params_ && params_->callback) params_->callback("playbackEnded");
}

void SingleBannerPopup::create(const engine::SceneEvent&) {
  if (!gEngine) return;
  engine::GroupPtr group = buildMarketingOverlay(view(), pLayer, kTag, [this, watch = life_.watch()] {
    report();
    // The reported callback is the caller's code and may bring this popup down, so the watch, held
    // by the lambda itself, is asked before close uses the object.
    if (watch.alive()) close();
  });
  if (!group) return;
  if (!params_ || !params_->url) {
    report();
    // Closing is left to show, because close acts only once this scene is the current overlay.
    pCloseItself = true;
    return;
  }
  if (!temporaryFileExists(*params_->url)) {
    // The caller still learns that the banner is over, as it would from
    // the close button.
    engine::log::info(kTag, "the banner picture " + *params_->url + " is not in the temporary folder");
    report();
    pCloseItself = true;
    return;
  }
  pBanner = placeBannerImage(*pLayer, *params_->url, engine::BaseFolder::Temporary);
  links_ = std::make_unique<StoreLinks>();
  if (pBanner)
    pBanner->tap().add([this, link = params_->link](const engine::TapEvent&) {
      if (links_) links_->open(view(), link);
      return true;
    });
}

void SingleBannerPopup::show(const engine::SceneEvent& event) {
  // The timer waits for the "did" phase, so the popup is fully shown before it hides itself.
  if (event.phase != "did" || !pCloseItself || !gEngine) return;
  closeTimer_ = gEngine->timers().performWithDelay(
      kSelfCloseMs,
      [this](const engine::Timer&) {
        closeTimer_.reset();
        close();
      },
      1, life_.watch());
}

void SingleBannerPopup::close() {
  if (gEngine && gEngine->scenes().overlaySceneName() == kName) gEngine->scenes().hideOverlay("", 0);
}

void SingleBannerPopup::destroy(const engine::SceneEvent&) {
  // A popup closed earlier by hand may still have its timer pending; it is cancelled so that it
  // does not fire during or after the teardown.
  if (closeTimer_ && gEngine) gEngine->timers().cancel(*closeTimer_);
  closeTimer_.reset();
  links_.reset();
  pBanner.reset();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
}

void showSingleBannerPopup(engine::SceneManager& scenes, SingleBannerParams params) {
  // The factory hands these params to the next creation only, so a later
  // opening by name alone never inherits them.
  auto pending = std::make_shared<std::optional<SingleBannerParams>>(std::move(params));
  scenes.registerScene(SingleBannerPopup::kName, [pending] {
    std::optional<SingleBannerParams> taken = std::move(*pending);
    // Moving out of an optional leaves it engaged with a moved-from value. The reset makes it
    // truly empty, so the next creation gets no parameters at all.
    pending->reset();
    return std::make_unique<SingleBannerPopup>(std::move(taken));
  });
  engine::OverlayOptions options;
  options.time = 0;
  scenes.showOverlay(SingleBannerPopup::kName, options);
}

void registerSingleBannerPopup(engine::SceneManager& scenes) {
  // A popup made by this factory has no parameters, so when shown it takes the self-closing path.
  scenes.registerScene(SingleBannerPopup::kName, [] { return std::make_unique<SingleBannerPopup>(); });
}

}  // namespace zendra
