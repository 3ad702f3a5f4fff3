#pragma once
// "maths.countitemsanddragnumber": columns hold different numbers of
// objects (a shuffle of 1..`@max`, so no two alike); the child drags each
// number onto the slot of the column with that many objects and presses
// the check button. A drop is never judged: any number may sit on any free
// slot; the check sends home every number off its own column's slot.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/libs/displayextensions.h"

namespace zendra::maths {

class CountItemsAndDragNumber : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.countitemsanddragnumber";
  static inline const std::string kConfetti = "books/common/confetti.json";
  static constexpr double kDropDistance = 100;
  static constexpr double kHomeMs = 400;
  static constexpr double kSnapMs = 100;
  static constexpr double kGrabMs = 100;
  static constexpr double kGrabScale = 1.2;
  static constexpr double kGrabAlpha = 0.7;
  static constexpr double kRetryDelayMs = 500;
  static constexpr double kObjectsShiftX = 60;

  struct Number {
    std::shared_ptr<SimpleText> text;
    std::size_t pId = 0;  // its column, 0-based
    int count = 0;
    engine::Point home;
    std::string pAudioFile;
    std::optional<std::size_t> pCurrentSolutionPosition;
    engine::TimerId pTimer = 0;
    sorting::FingerDrag drag;
  };

  struct Slot {
    engine::Point at;  // in the game area
    bool isFree = true;
  };

  CountItemsAndDragNumber();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool onTouchNumber(std::size_t index, const engine::TouchEvent& event);
  void checkResult() override;
  void endIterationAnimation();
  void destroy() override;

  // The objects of each column this round.
  std::vector<int> columnCounts() const;

  std::vector<XmlNodePtr> pObjects;
  std::size_t pObjectsIndex = 0;
  engine::GroupPtr pPiecesGroup;
  std::vector<engine::GroupPtr> pPuzzlePieces;
  std::vector<std::vector<ObjectFromXML>> pTotalObjects;  // per column
  std::vector<std::shared_ptr<Number>> pNumbers;
  std::vector<Slot> pSolutionPositions;
  bool pEmitter = false;
  std::vector<engine::TimerId> pTimers;

 private:
  void clearBoard();
  engine::GroupPtr buildColumn(const XmlNodePtr& background, int count);
  void dealNumbers(const std::vector<int>& counts);
  void drop(Number& number);
  void goHome(Number& number);
  void removeHint();
  const XmlNodePtr& nextDescription();
  void popConfetti(double afterMs);
};

}  // namespace zendra::maths
