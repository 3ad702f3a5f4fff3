#pragma once
// "maths.additionwithimages": an addition a + b shown as two rows of
// animated figures, a on the left and b on the right. The child drags the
// number button with the sum onto the solution spot; the other buttons show
// wrong numbers below @max. The game draws its own additions.
//
// Content positions are read 170 units higher than they are used: every y
// of the game element is moved down by that much, the x values are kept.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/libs/displayextensions.h"

namespace zendra::maths {

class AdditionWithImages : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.additionwithimages";
  static constexpr double kYShift = 170;
  static constexpr double kDropDistance = 100;
  static constexpr double kJudgeDelayMs = 1000;
  static constexpr double kRetryDelayMs = 300;
  static constexpr double kHomeMs = 400;
  static constexpr double kHintDelayMs = 2000;
  static constexpr double kFigureFall = -700;

  struct Figure {
    ObjectFromXML built;
    engine::TimerId pTimer = 0;      // the idle chain
    engine::TimerId startTimer = 0;  // the pause before "idle" starts
  };

  struct NumberButton {
    std::shared_ptr<SimpleText> text;
    int number = 0;
    bool pIsSolution = false;
    std::string pAudioFile;
    engine::Point home;
    sorting::FingerDrag drag;
  };

  AdditionWithImages();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void nextIteration2();
  // One addition a + b = c with c in 2..max and both addends at most max / 2.
  OperationEntry createOperation(int max);
  bool onTouchSolution(std::size_t index, const engine::TouchEvent& event);
  void destroyOperatorItems();
  void destroy() override;

  std::vector<engine::GroupPtr> pOperators;
  std::vector<std::shared_ptr<Figure>> pOperatorItems;
  std::vector<std::shared_ptr<NumberButton>> pDraggableItems;
  engine::Point pSolutionPosition;
  std::vector<engine::Point> pButtonsPositions;
  std::vector<OperationEntry> pOldOperations;
  OperationEntry pOperation;

 private:
  engine::GroupPtr buildOperator(const XmlNodePtr& description, int n);
  void idleAnimations(const std::weak_ptr<Figure>& figure);
  void dealButtons(int max, int sum);
  void clearBoard();
  void goHome(NumberButton& button);
  void removeHint();
};

}  // namespace zendra::maths
