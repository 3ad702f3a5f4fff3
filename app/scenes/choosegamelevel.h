#pragma once
// "scenes.choosegamelevel": the level chooser a game opens before it starts.
// A dimmed screen with one round button per level, numbered from 1; a tap
// on a button closes the chooser and calls the caller back with its level.
// The back key and a tap beside the buttons choose nothing and leave the
// chooser open, so a game is never left without a level.
//
// The callback cannot travel in the scene manager's JSON params, so callers
// open the chooser through showChooseGameLevel. The JSON param "levels"
// (a whole number from 1 to kMaxLevels, default 3) gives the number of
// buttons when no caller said.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/display/image.h"
#include "engine/scene/scene.h"
#include "engine/scene/scenemanager.h"

namespace zendra {

struct ChooseGameLevelParams {
  std::function<void(int)> callback;
  std::optional<int> levels;
};

class ChooseGameLevel : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.choosegamelevel";
  static inline const std::string kButtonImage = "books/zendra/direction/levels/levelbutton.png";
  static constexpr int kDefaultLevels = 3;
  static constexpr int kMaxLevels = 6;
  static constexpr double kButtonSize = 190;
  static constexpr double kButtonGap = 60;
  static constexpr double kBackdropAlpha = 0.8;

  explicit ChooseGameLevel(ChooseGameLevelParams params = {});

  void create(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // The button of a level was tapped: closes the chooser, then calls back.
  void chooseLevel(int level);

  std::vector<engine::GroupPtr> pButtons;  // named "level_<n>"
  int pLevels = kDefaultLevels;

 private:
  ChooseGameLevelParams params_;
  bool chosen_ = false;
  engine::LifeGuard life_;
};

// Opens the chooser over the current scene; the callback gets the level.
void showChooseGameLevel(engine::SceneManager& scenes, ChooseGameLevelParams params);

void registerChooseGameLevel(engine::SceneManager& scenes);

}  // namespace zendra
