#pragma once
// "specialgames.paint.paint": the paint studio, the free-drawing activity.
// The canvas fills the middle of the design space, the tool menu stands at
// the left and, in the normal layout, a fold-out options menu with save and
// reset sits in the bottom-right corner. The child is welcomed with a voice
// and the main music; 45 seconds after the studio opened the activity is
// recorded as completed for the current player, once, and the mascot lifts
// a cup.
//
// The param `isStickers` true builds the stickers layout, which has its own
// reward and welcome and no options menu. The main menu's easel opens the
// normal layout.
#include <memory>
#include <optional>
#include <string>

#include "app/core/libs/itemregistry.h"
#include "app/core/libs/xmlnode.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scenemanager.h"

namespace zendra {

class SceneLayer;
class PaintCanvas;
class PaintMenu;
class OptionsMenu;
class ParentalGate;
class ElasticButtonItem;
class SpineObject;

class PaintStudio : public engine::Scene {
 public:
  static inline const std::string kName = "specialgames.paint.paint";
  static inline const std::string kTag = "PAINT STUDIO";
  static inline const std::string kFolder = "specialgames/paint/images/";
  static inline const std::string kSpeechFolder = "specialgames/paint/speech/";
  static inline const std::string kBookId = "zendra_paintandcolorfree";
  static constexpr double kRewardMs = 45000;
  static constexpr double kOptionsFromEdge = 70;
  // Our mascot's skeleton is drawn small: this shows it as large as the
  // game-completed overlay's cup-lifting mascot seems at the screen's edge.
  static constexpr double kMascotScale = 0.45;
  static constexpr double kMascotStartX = -200;
  static constexpr double kMascotY = 700;
  static constexpr double kMascotWalk = 300;
  static constexpr double kMascotWalkMs = 500;
  static constexpr double kMascotFadeAfterMs = 4000;
  static constexpr double kMascotFadeMs = 500;

  struct Mode {
    std::string layout;
    std::string rewardGame;
    std::string welcomeVoice;
    bool optionsMenu = true;
  };
  static const Mode& normalMode();
  static const Mode& stickersMode();

  PaintStudio();
  ~PaintStudio() override;

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  // Once another screen has replaced the studio, its reward can no longer
  // be earned: the 45 s count only while the child is in the studio.
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // Builds the layer, the canvas and the tool menu from the layout's
  // `scene` element; false (logged) without one.
  bool buildScene(const XmlNodePtr& scene);
  // Records the reward once per player and shows the mascot with its cup.
  void giveReward();
  // The gated share: the parental gate first, then the canvas's share.
  void onShareDrawing();

  const Mode& mode() const { return *mode_; }
  PaintCanvas* canvas() const { return pCanvas.get(); }
  PaintMenu* menu() const { return pMenu.get(); }
  OptionsMenu* optionsMenu() const { return pOptionsMenu.get(); }
  ParentalGate* gate() const { return pGate.get(); }
  bool isRewardPending() const { return pRewardTimer.has_value(); }

  std::unique_ptr<SceneLayer> pLayer;
  std::unique_ptr<PaintCanvas> pCanvas;
  std::unique_ptr<PaintMenu> pMenu;
  std::unique_ptr<OptionsMenu> pOptionsMenu;
  std::unique_ptr<ParentalGate> pGate;
  std::shared_ptr<ElasticButtonItem> pRestartButton;
  std::optional<engine::TimerId> pRewardTimer;
  std::shared_ptr<SpineObject> pMascot;

 private:
  void buildOptionsMenu();
  void buildRestartButton(const XmlNodePtr& tools);
  void showMascot();
  void release();

  const Mode* mode_;
  XmlNodePtr tools_;
  engine::SoundHandle cupSound_{};
  bool released_ = false;
  engine::LifeGuard life_;
};

// A book scene's way into the studio (for `zendra --scene`): the item
// "paintstudiodoor" opens the studio as the easel does, and takes its own
// book scene out of the back button's history so that going back from the
// studio does not land on the door again.
void registerPaintStudio(engine::SceneManager& scenes, ItemRegistry& registry);

}  // namespace zendra
