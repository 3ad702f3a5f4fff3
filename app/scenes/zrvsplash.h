#pragma once
// "scenes.zrvsplash": the maker's splash, the first scene after start-up.
// The maker's animated logo with its jingle, the dragon waking at 1500 ms,
// the regional logo fading in at 4000 ms, and at 5500 ms the title splash.
// The back button is hidden here.
#include <memory>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/display/image.h"
#include "engine/scene/scene.h"

namespace zendra {

class ZrvSplash : public engine::Scene {
 public:
  static inline const std::string kTag = "ZRV SPLASH";
  static inline const std::string kLayoutFile = "resource/splash/zrvsplash.xml";
  static inline const std::string kResourcePath = "resource/splash/";
  static inline const std::string kJingle = "resource/common/sound/zorvane.mp3";
  static inline const std::string kRegionalLogo = "resource/splash/vardenna.jpg";
  static inline const std::string kNextScene = "scenes.licensesplash";
  static constexpr double kDragonMs = 1500;
  static constexpr double kRegionalLogoMs = 4000;
  static constexpr double kRegionalLogoFadeMs = 300;
  static constexpr double kLeaveMs = 5500;
  static constexpr double kLeaveFadeMs = 300;

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  std::unique_ptr<SceneLayer> pLayer;
  std::shared_ptr<engine::Image> pRegionalLogo;
  engine::SoundHandle pJingle;

 private:
  void wakeDragon();
  void showRegionalLogo();
  void setItemVisible(const std::string& id, bool visible);

  engine::LifeGuard life_;
};

}  // namespace zendra
