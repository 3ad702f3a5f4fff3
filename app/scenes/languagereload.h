#pragma once
// "core.libs.navigationbuttons.languagereload": a pass-through scene after
// a change of language. It throws away the scene that was on screen and
// enters the scene named by the param "scene" (the main menu when absent)
// again, so that it is built with the new language's texts and voices; the
// instruction voices that play once play again.
#include <string>

#include "engine/scene/scene.h"

namespace zendra {

class LanguageReload : public engine::Scene {
 public:
  static inline const std::string kName = "core.libs.navigationbuttons.languagereload";
  static constexpr double kFadeMs = 200;

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

  std::string pScene;
};

}  // namespace zendra
