#pragma once
// "core.libs.navigationbuttons.optionsmenu": a fold-out column of option
// buttons under one main button. The main button unfolds the column with a
// springy motion; choosing an entry runs its action and folds the column a
// second later; an open column nobody touches folds by itself after five
// seconds. The caller places pDisplayGroup, whose origin is the centre of
// the main button.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/touchevent.h"

namespace zendra {

// One entry of the column: its name (and image "resource/common/<file>.png")
// and an action that replaces the built-in one of that name.
struct OptionsMenuEntry {
  std::string file;
  std::function<void()> callback;
};

class OptionsMenu {
 public:
  static inline const std::string kTag = "OPTIONS MENU";
  static inline const std::string kImageFolder = "resource/common/";
  static inline const std::string kMainImage = "resource/common/optionsbutton.png";
  static constexpr double kButtonWidth = 112;
  static constexpr double kButtonHeight = 101;
  // The n-th entry (from 0) unfolds to 103 + 93 n units from the main button.
  static constexpr double kFirstOffset = 103;
  static constexpr double kSpacing = 93;
  static constexpr double kUnfoldMs = 700;
  static constexpr double kFoldMs = 300;
  static constexpr double kSpringMs = 1000;
  static constexpr double kAutoFoldMs = 5000;
  static constexpr double kFoldAfterChoiceMs = 1000;

  // One entry button: its group, where it rests when open, and its action.
  struct Button {
    engine::GroupPtr group;
    double unfoldedY = 0;
    std::function<void()> pCallback;
    bool focused = false;
    // The "musicon" entry's two images; null for every other entry.
    std::shared_ptr<engine::Image> musicOn, musicOff;
  };

  // direction "down" unfolds downwards, anything else upwards. The toggle
  // listener hears the new folded state after every fold and unfold.
  OptionsMenu(const std::vector<OptionsMenuEntry>& entries, std::function<void(bool)> toggleListener = {},
              const std::string& direction = "up");
  ~OptionsMenu();
  OptionsMenu(const OptionsMenu&) = delete;
  OptionsMenu& operator=(const OptionsMenu&) = delete;

  // Unfolds a folded column, folds an open one.
  void toggleOptions();
  bool onMainButtonTouch(const engine::TouchEvent& event);
  bool onOptionTouch(Button& button, const engine::TouchEvent& event);
  // The built-in actions.
  void rateIt();
  void rateApp(int clickedButton);
  void toggleMusic(Button& entry);
  // Stops everything and removes the group.
  void destroy();

  engine::GroupPtr pDisplayGroup;
  std::shared_ptr<engine::Image> pMainButton;
  bool pIsFolded = true;
  std::vector<Button> pButtons;
  std::optional<engine::TimerId> pTimer;
  std::function<void(bool)> pCallback;

 private:
  Button makeButton(const std::string& file, double unfoldedY);
  std::function<void()> builtInAction(const std::string& file, std::size_t index);
  void showMusicState(Button& entry, bool on);
  void cancelTimer();
  void startTimer(double ms);

  bool mainFocused_ = false;
  engine::LifeGuard life_;
};

// The module's own name for the class.
using optionsmenu = OptionsMenu;

}  // namespace zendra
