/*
 * Routes the release of the device's back key. onKeyEvent() filters the events and
 * navigationActions() picks one route: exit on the OEM platform, else the overlay if one is shown,
 * else the current scene's rule. Rules match on part of the scene's name, and goTo() refuses an
 * unregistered target, which sends a scene's key on to the back button's history. The key listener
 * and the system bar timer share one life guard, which destroy() ends.
 */
#include "app/core/libs/navigationbuttons/devicenavigationbuttonsmanager.h"

#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "engine/core/log.h"
#include "engine/native/systemui.h"
#include "engine/system/engine.h"

namespace zendra {

const std::vector<BackKeyRule>& DeviceNavigationButtonsManager::rules() {
  // Order matters: "specialgames.jigsawpuzzles.choosejigsaw" contains both "choosejigsaw" and
  // "puzzle". The earlier row takes it to the main menu; the puzzle row would send it to itself.
  static const std::vector<BackKeyRule> table = {
      {"licensesplash", ""},
      {"selectuser", "scenes.licensesplash"},
      {"takeavatarpicture", "scenes.users.selectuser"},
      {"mainmenu", "scenes.users.selectuser"},
      {"activities", "scenes.mainmenu"},
      {"paint", "scenes.mainmenu"},
      // The list of a book's activities is not part of the app; the history
      // takes its place.
      {"bookscene", "scenes.activities"},
      {"choosejigsaw", "scenes.mainmenu"},
      {"puzzle", "specialgames.jigsawpuzzles.choosejigsaw"},
      {"parentsarea", "scenes.mainmenu"},
  };
  return table;
}

const BackKeyRule* DeviceNavigationButtonsManager::ruleFor(const std::string& sceneName) {
  for (const BackKeyRule& rule : rules()) {
    if (sceneName.find(rule.contains) != std::string::npos) return &rule;
  }
  return nullptr;
}

DeviceNavigationButtonsManager::DeviceNavigationButtonsManager(engine::SystemUi* systemUi, bool isAndroid,
                                                               bool listenToKeys)
    : systemUi_(systemUi) {
  // Without an engine the router stays inert: no timer, no listener, and both ids stay empty,
  // which destroy() accepts.
  if (!gEngine) return;
  if (isAndroid && systemUi_) {
    systemUi_->setSystemBarsVisible(false);
    // The system shows its bars again after some gestures; put them back.
    lowProfileTimer_ = gEngine->timers().performWithDelay(
        kLowProfileMs, [this](const engine::Timer&) { systemUi_->setSystemBarsVisible(false); }, 0, life_.watch());
  }
  if (listenToKeys) {
    pEventCallback = gEngine->runtime().events().key.add(
        [this](const engine::KeyEvent& event) { return onKeyEvent(event); }, life_.watch());
  }
}

DeviceNavigationButtonsManager::~DeviceNavigationButtonsManager() { destroy(); }

void DeviceNavigationButtonsManager::destroy() {
  if (gEngine && pEventCallback) gEngine->runtime().events().key.remove(*pEventCallback);
  if (gEngine && lowProfileTimer_) gEngine->timers().cancel(*lowProfileTimer_);
  pEventCallback.reset();
  lowProfileTimer_.reset();
  life_.end();
}

bool DeviceNavigationButtonsManager::onKeyEvent(const engine::KeyEvent& event) {
  if (event.keyName != "back" || event.phase != "up") return false;
  navigationActions();
  return true;
}

void DeviceNavigationButtonsManager::navigationActions() {
  // Tested before the engine, as the exit needs only systemUi_; when that is null the key is still
  // consumed and does nothing.
  if (gConfig && gConfig->pPlatform == "OEM") {
    if (systemUi_) systemUi_->requestExit();
    return;
  }
  if (!gEngine) return;
  // The overlay comes first, so the scene's own rule is not tried while one is shown.
  const std::string overlay = gEngine->scenes().overlaySceneName();
  if (!overlay.empty()) {
    onOverlay(overlay);
    return;
  }
  onScene(gEngine->scenes().currentSceneName());
}

void DeviceNavigationButtonsManager::onOverlay(const std::string& overlayName) {
  // From the game-completed overlay the way back is the main menu (the list
  // of the book's activities is not part of the app).
  if (overlayName.find("gamecompleted") != std::string::npos && goTo("scenes.mainmenu")) return;
  // Reached by other overlays, and by the completed one when goTo() refuses the main menu.
  gEngine->scenes().hideOverlay();
}

void DeviceNavigationButtonsManager::onScene(const std::string& sceneName) {
  const BackKeyRule* rule = ruleFor(sceneName);
  if (!rule) {
    fallBackToHistory();
    return;
  }
  // An empty target swallows the key, unlike a missing rule, which turns to the history.
  if (rule->target.empty()) return;
  if (!goTo(rule->target)) fallBackToHistory();
}

bool DeviceNavigationButtonsManager::goTo(const std::string& sceneName) {
  if (!gEngine->scenes().isRegistered(sceneName)) {
    engine::log::info(kTag, sceneName + " is not part of the app; going back through the history");
    return false;
  }
  engine::SceneOptions options;
  options.effect = "fade";
  options.time = kFadeMs;
  zendra::gotoScene(sceneName, options);
  return true;
}

void DeviceNavigationButtonsManager::fallBackToHistory() {
  // With no button, or fewer than two recorded scenes, the key has no effect here.
  if (gBackButton) gBackButton->doAction();
}

}  // namespace zendra
