#pragma once
// "core.booksystem.sceneitems.games.language.tapchoicegame": the tap
// behaviour of the tap-choice word games. An option is a group of the
// `option/image` background and an `option/textstyle` text centred on its
// place. A press squashes it (0.8 x 0.7); the release plays the shared
// "tap", springs it back in 1000 ms and judges it: a right option gets the
// `foundmark` and a burst of stars, and the game says what follows; a wrong
// one is a wrong answer and takes input again 300 ms later. A found option
// takes no touch where the game says so. Options are named for dumps
// ("option_right_<text>", "option_<text>"). Built on the drag-to-blank game
// for the word games' shared parts, without its blanks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/dragtoblankgame.h"
#include "engine/display/touchevent.h"

namespace zendra {

struct ChoiceOption {
  std::string pId;
  bool pIsSolution = false;
  bool pTouched = false;
  engine::Point place;
  engine::GroupPtr group;
  engine::GroupPtr text;
  std::optional<engine::TouchId> heldBy;
};
using ChoiceOptionPtr = std::shared_ptr<ChoiceOption>;

class TapChoiceGame : public DragToBlankGame {
 public:
  static constexpr double kUnlockAfterWrongMs = 300;
  static constexpr double kSpringMs = 1000;
  static constexpr double kSquashX = 0.8;
  static constexpr double kSquashY = 0.7;

  // No check step: every tap is judged.
  void checkResult() override {}

  bool onTouchButton(const ChoiceOptionPtr& option, const engine::TouchEvent& event);

  std::vector<ChoiceOptionPtr> pButtons;
  engine::GroupPtr pStatement;

 protected:
  // An option at the place showing the text in the colour (the style's own
  // when none).
  ChoiceOptionPtr addOption(const std::string& text, engine::Point place, bool right,
                            std::optional<engine::Color> colour = std::nullopt);
  // The statement text in its style at its `@left`, `@top`.
  void showStatement(const std::string& text, std::optional<engine::Color> colour = std::nullopt);
  // Removes the statement and the options.
  void clearOptions();
  // A right option was tapped (already marked).
  virtual void onRightTap(const ChoiceOptionPtr& option) = 0;
  // Whether a found option ignores touches.
  virtual bool foundIgnoresTouches() const { return true; }
  // Whether every right option is found.
  bool allFound() const;

 private:
  // Ends the press: the focus and the squash, in 1000 ms.
  void letGo(ChoiceOption& option, const engine::TouchEvent& event);
  void markFound(const ChoiceOption& option);
};

}  // namespace zendra
