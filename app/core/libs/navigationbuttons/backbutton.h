#pragma once
// "core.libs.navigationbuttons.backbutton": the on-screen button that goes
// back one scene, and the scene history it goes back through. The button
// lies on the stage's top layer, above every scene and overlay; the app's
// scene change (gotoScene in displayextensions.h) records every scene and
// brings the button to the front.
//
// A scene of the open book is told apart by its scene id, and going back to
// one opens it again through the book manager (the loading scene builds a
// fresh book scene), as every other visit does.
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
  // The book scene's id when the entry is a scene of the open book; "" for
  // every other scene.
  std::string bookScene;
};

class BackButton {
 public:
  static constexpr std::size_t kMaxHistory = 5;
  static constexpr double kSpringMs = 700;
  static inline const std::string kImage = "resource/common/backbutton.png";
  static constexpr double kWidth = 112;
  static constexpr double kHeight = 101;
  static inline const std::string kTag = "Back Button";

  // The button at (x - gWideScreenCorrection, y) with an empty history.
  BackButton(double x, double y);
  ~BackButton();
  BackButton(const BackButton&) = delete;
  BackButton& operator=(const BackButton&) = delete;

  // Records a scene change: not a loading scene, not the scene already
  // newest (for a book scene: not the same book scene id); beyond five
  // entries the fifth (second oldest) goes, so the oldest entry stays for
  // good.
  void addHistory(const std::string& sceneName, const std::optional<engine::SceneOptions>& options);
  // Goes back one scene; nothing with fewer than two entries. A book scene
  // is opened through gBookManager; one the book no longer holds is logged
  // and the history stays as it was.
  void doAction();
  // The button's press: squash, then spring back in 700 ms and go back.
  bool onMainButtonTouch(const engine::TouchEvent& event);
  // Cancels the button's transitions and removes its image.
  void destroy();

  std::shared_ptr<engine::Image> pDisplayGroup;
  std::deque<HistoryEntry> pHistory;  // newest first

 private:
  // Opens a book scene entry again; false when it cannot be opened.
  bool reopenBookScene(const HistoryEntry& entry);

  bool focused_ = false;
};

}  // namespace zendra
