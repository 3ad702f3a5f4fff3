/*
 * Plays the opening splash as a fixed timetable. create stacks a white page, the animated layer
 * and a hidden regional logo; show starts the jingle and three one-shot timers that run side by
 * side from the same moment. The timers and the logo's fade are tied to life_, so destroy silences
 * whatever is still due.
 */
#include "app/scenes/zrvsplash.h"

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/scenes/screenlayer.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {

void ZrvSplash::create(const engine::SceneEvent&) {
  engine::GroupPtr group = buildScreenLayer(pLayer, kLayoutFile, kResourcePath, kTag);
  // Without its layer the splash stays bare, but show still starts the timers, so the app moves on
  // to the next scene.
  if (!group) return;
  if (auto path = pathForFile(kJingle)) pJingle = gEngine->audio().loadSound(*path);
  if (gBackButton && gBackButton->pDisplayGroup) gBackButton->pDisplayGroup->isVisible = false;
  const engine::ContentArea& area = gEngine->stage().contentArea();
  // The logo's white page fills the whole visible screen.
  auto page = engine::make<engine::Rect>(&view(), area.width / 2, area.height / 2, area.actualWidth(),
                                         area.actualHeight());
  page->fill = engine::Color{1, 1, 1, 1};
  view().insert(group);
  pRegionalLogo = newImage(&view(), kRegionalLogo, 1332.0, 960.0);
  pRegionalLogo->x = area.width / 2;
  pRegionalLogo->y = area.height / 2;
  // Hidden as well as transparent until showRegionalLogo makes it visible and fades it in.
  pRegionalLogo->isVisible = false;
  pRegionalLogo->alpha = 0;
}

void ZrvSplash::show(const engine::SceneEvent& event) {
  if (!gEngine) return;
  if (event.phase == "will") {
    gEngine->scenes().removeHidden();
    return;
  }
  if (event.phase != "did") return;
  if (pJingle) gEngine->audio().play(pJingle);
  engine::Timers& timers = gEngine->timers();
  timers.performWithDelay(kDragonMs, [this](const engine::Timer&) { wakeDragon(); }, 1, life_.watch());
  // The fade started at 4000 ms ends at about 4300, which leaves the logo some 1200 ms before the
  // scene change at 5500.
  timers.performWithDelay(kRegionalLogoMs, [this](const engine::Timer&) { showRegionalLogo(); }, 1, life_.watch());
  // Every language goes on to the title splash; there is no other splash.
  timers.performWithDelay(
      kLeaveMs,
      [](const engine::Timer&) {
        engine::SceneOptions fade;
        fade.effect = "fade";
        fade.time = kLeaveFadeMs;
        zendra::gotoScene(kNextScene, fade);
      },
      1, life_.watch());
}

void ZrvSplash::setItemVisible(const std::string& id, bool visible) {
  if (!pLayer) return;
  auto found = pLayer->getItemById(id);
  // An id the layout lacks is passed over, so a missing dragon image doesn't stop the splash.
  if (found && found->first->pDisplayGroup) found->first->pDisplayGroup->isVisible = visible;
}

void ZrvSplash::wakeDragon() {
  setItemVisible("dragon1", false);
  setItemVisible("dragon2", true);
  if (gSoundHandlers) gSoundHandlers->play("crowd");
}

void ZrvSplash::showRegionalLogo() {
  if (!pRegionalLogo) return;
  pRegionalLogo->isVisible = true;
  engine::TransitionParams fadeIn;
  fadeIn.set("alpha", 1);
  fadeIn.time = kRegionalLogoFadeMs;
  // The layer is hidden only when the logo is fully opaque, so it stays visible through the fade.
  // The watch is tested before any member is read, since the scene may be gone by then.
  fadeIn.onComplete = [this, watch = life_.watch()](engine::DisplayObject&) {
    if (watch.alive() && pLayer && pLayer->pDisplayGroup) pLayer->pDisplayGroup->isVisible = false;
  };
  gEngine->transitions().to(pRegionalLogo, fadeIn);
}

void ZrvSplash::destroy(const engine::SceneEvent&) {
  // Comes first, so no pending callback finds the layer or the jingle already released.
  life_.end();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
  if (pJingle && gEngine) gEngine->audio().dispose(pJingle);
  pJingle = {};
}

}  // namespace zendra
