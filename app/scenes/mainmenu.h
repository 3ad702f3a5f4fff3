#pragma once
// "scenes.mainmenu": the hub of the app. Twelve activity buttons over the
// illustrated background, the animated mascot with its paint stains, eight
// twinkling decorations and the language button. An activity with one game
// starts it 700 ms after the tap (behind an interstitial); an activity with
// several opens the game-choice popup in its colour; the painting button
// opens the paint studio. The back button is hidden while the menu lives.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/spineobject.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/scene/scene.h"

namespace zendra {

// One activity button: its game ids in order and its stain colour ("none"
// for a one-game activity, "#rrggbb" for one that opens the popup).
struct Activity {
  std::string button;
  std::vector<std::string> games;
  std::string colour;
};

class MainMenu : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.mainmenu";
  static inline const std::string kTag = "MAIN MENU";
  static inline const std::string kLayoutFile = "resource/mainmenu/mainmenu.xml";
  static inline const std::string kResourcePath = "resource/mainmenu/";
  static inline const std::string kPaintButton = "button_paintfree2";
  static inline const std::string kPaintStudio = "specialgames.paint.paint";
  static inline const std::string kLanguageChooser = "core.libs.navigationbuttons.chooselanguage";
  static inline const std::string kNoColour = "none";
  static constexpr double kStartDelayMs = 700;
  static constexpr double kMascotMs = 3000;
  static constexpr double kMascotAfterChangeMs = 6000;
  static constexpr double kFadeMs = 300;
  static constexpr int kDecorations = 8;

  // The twelve buttons in the layout's order.
  static const std::vector<Activity>& activities();
  // The stain slots of the mascot's skeleton.
  static const std::vector<std::string>& stainSlots();

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // The tap on an activity other than the painting one; target is the
  // tapped button, where the popup grows from.
  void click(const engine::DisplayObject* target, const Activity& activity);
  // Gives every stain the colour, fully opaque; "none" changes nothing.
  void paintStains(const std::string& colour);
  // Collects the stain slots and makes them white and invisible.
  void initStains();
  // One check of the mascot's loop: draws of 7 to 10 switch between
  // painting and idle, and the next check then comes later.
  void animateMibbet();

  std::unique_ptr<SceneLayer> pLayer;
  std::weak_ptr<SpineObject> pMibbet;
  // Indices into the mascot skeleton's slots, in the order met.
  std::vector<int> pStains;
  bool pPainting = false;
  std::optional<engine::TimerId> pPendingStart;
  std::optional<engine::TimerId> pMascotTimer;

 private:
  engine::DisplayObjectPtr itemGroup(const std::string& id) const;
  void connectActivities();
  void connectLanguageButton();
  void startMascot();
  void startTwinkles();
  void openPopup(const engine::DisplayObject* target, const Activity& activity);
  void openPaintStudio();
  void cancelPendingStart();
  void scheduleMascot(double ms);

  engine::LifeGuard life_;
};

}  // namespace zendra
