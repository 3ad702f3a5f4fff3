#pragma once
// "core.libs.navigationbuttons.backbutton": the on-screen button that goes
// back one scene, and the scene history it goes back through. The button
// lies on the stage's top layer, above every scene and overlay; the app's
// scene change (gotoScene in displayextensions.h) records every scene and
// brings the button to the front.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/image.h"
#include "engine/display/touchevent.h"
#include "engine/scene/scenemanager.h"

namespace zendra {

struct HistoryEntry {
  std::string scene;
  // The whole options record of the change; none when it had none.
  std::optional<engine::SceneOptions> params;
};

class BackButton {
 public:
  static constexpr std::size_t kMaxHistory = 5;
  static constexpr double kSpringMs = 700;
  static inline const std::string kImage = "resource/common/backbutton.png";
  static constexpr double kWidth = 112;
  static constexpr double kHeight = 101;

  // The button at (x - gWideScreenCorrection, y) with an empty history.
  BackButton(double x, double y);
  ~BackButton();
  BackButton(const BackButton&) = delete;
  BackButton& operator=(const BackButton&) = delete;

  // Records a scene change: not a loading scene, not the scene already
  // newest; beyond five entries the fifth (second oldest) goes, so the
  // oldest entry stays for good.
  void addHistory(const std::string& sceneName, const std::optional<engine::SceneOptions>& options);
  // Goes back one scene; nothing with fewer than two entries.
  void doAction();
  // The button's press: squash, then spring back in 700 ms and go back.
  bool onMainButtonTouch(const engine::TouchEvent& event);
  // Cancels the button's transitions and removes its image.
  void destroy();

  std::shared_ptr<engine::Image> pDisplayGroup;
  std::deque<HistoryEntry> pHistory;  // newest first

 private:
  bool focused_ = false;
};

}  // namespace zendra
