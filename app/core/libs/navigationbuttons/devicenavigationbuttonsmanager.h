#pragma once
// "core.libs.navigationbuttons.devicenavigationbuttonsmanager": the router
// of the device's back key (Escape in a desktop window). The release of the
// key hides the overlay on screen, or goes to a fixed scene chosen by the
// name of the current scene, or goes back through the back button's
// history. A rule whose target scene is not part of the app falls through
// to the history, so the key never leads nowhere. On the "OEM" platform the
// key ends the app. On Android the router also keeps the system bars in
// low-profile mode.
//
// Start-up makes one before gConfig exists; the router reads gConfig only
// when a key arrives.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/core/events.h"
#include "engine/core/lifetime.h"
#include "engine/core/signal.h"

namespace engine {
class SystemUi;
}  // namespace engine

namespace zendra {

struct BackKeyRule {
  std::string contains;  // a part of the current scene's name
  std::string target;    // empty: the key does nothing
};

class DeviceNavigationButtonsManager {
 public:
  static inline const std::string kTag = "DEVICE NAVIGATION";
  static constexpr double kLowProfileMs = 4000;
  static constexpr double kFadeMs = 300;

  // The rules in the order they are tried; the first match wins.
  static const std::vector<BackKeyRule>& rules();

  // systemUi may be null (nothing to hide, no way to end the app). isAndroid
  // starts the low-profile upkeep; listenToKeys adds the key listener (a
  // device with a back key, or a desktop window where Escape is one).
  DeviceNavigationButtonsManager(engine::SystemUi* systemUi, bool isAndroid, bool listenToKeys);
  ~DeviceNavigationButtonsManager();
  DeviceNavigationButtonsManager(const DeviceNavigationButtonsManager&) = delete;
  DeviceNavigationButtonsManager& operator=(const DeviceNavigationButtonsManager&) = delete;

  // True (consumed) for the release of the back key, after routing it;
  // false for every other key event, the key's press included.
  bool onKeyEvent(const engine::KeyEvent& event);
  // The routing itself.
  void navigationActions();
  void onCloseMoreApps() { pTouches = 0; }
  // Removes the key listener and stops the low-profile upkeep.
  void destroy();

  // The rule for a scene name; none when no rule matches.
  static const BackKeyRule* ruleFor(const std::string& sceneName);

  std::optional<engine::ListenerId> pEventCallback;
  int pTouches = 0;

 private:
  void onOverlay(const std::string& overlayName);
  void onScene(const std::string& sceneName);
  // The recorded scene change with a 300 ms fade; false when the scene is
  // not part of the app.
  bool goTo(const std::string& sceneName);
  void fallBackToHistory();

  engine::SystemUi* systemUi_;
  std::optional<engine::TimerId> lowProfileTimer_;
  engine::LifeGuard life_;
};

}  // namespace zendra
