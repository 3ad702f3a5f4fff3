#pragma once
// "maths.countitems": some of the game's pictured objects are shown and the
// child taps the number picture that says how many. The objects are built
// once and only shown, hidden, paused and resumed afterwards; each round
// deals k number choices (k = the count of `numberspositions`), the right
// count among k - 1 other counts, and judges the tapped one a second later.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/libs/displayextensions.h"
#include "engine/display/image.h"

namespace zendra::maths {

class CountItems : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.countitems";
  static constexpr double kJudgeDelayMs = 1000;
  static constexpr double kRetryDelayMs = 200;
  static constexpr double kGrowMs = 300;
  static constexpr double kSpringMs = 700;
  static constexpr double kPressScale = 0.8;
  static constexpr double kStarsAbove = 100;
  static constexpr double kHintBelow = 40;

  struct NumberChoice {
    std::shared_ptr<engine::Image> image;
    int number = 0;
    std::string pAudioFile;
    bool pIsSolution = false;
    bool pressed = false;
  };

  CountItems();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool onTouchButton(std::size_t index, const engine::TouchEvent& event);
  // Removes the characters with the board.
  void destroy() override;

  // How many objects are shown this round.
  int shownCount() const;

  std::vector<ObjectFromXML> pObjects;
  std::vector<std::shared_ptr<NumberChoice>> pNumbers;
  std::vector<engine::Point> pNumbersPositions;
  bool pAppear = true;

 private:
  void choose(const NumberChoice& choice);
  void removeHint();

  std::vector<XmlNodePtr> numberElements_;
};

}  // namespace zendra::maths
