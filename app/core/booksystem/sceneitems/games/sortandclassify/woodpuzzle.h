#pragma once
// "sortandclassify.woodpuzzle": a wooden board with one hole and a piece on
// every start position; the child drags the piece that fits the hole into
// it, and one fitting drop wins the iteration. Any other drop plays "snap",
// sends "gameKO" and flies the piece home, without locking input.
//
// The items are shuffled once at build and dealt by a cursor that runs on
// across iterations (after the last item it starts again at the first), so
// three positions and five items deal items 1-3, then 4, 5, 1, then 2-4.
// A piece fits when it carries the hole's item or one with the same image:
// a twin looks like the fitting piece and is taken as one. A touch belongs
// to the topmost piece under the finger only.
#include <memory>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "app/core/libs/widgets/magicmoveobject.h"

namespace zendra {

struct WoodPiece {
  std::shared_ptr<MagicMoveObject> object;  // its position is the piece's centre
  engine::DisplayObjectPtr pShadow;          // null without a shadow
  XmlNodePtr item;
  int pId = 0;  // the number of its start position
  engine::Point original;
  engine::Point solution;
  bool pPlaced = false;
  sorting::FingerDrag drag;
};

class WoodPuzzle : public GameAbstract {
 public:
  static inline const std::string kModule = "sortandclassify.woodpuzzle";
  static constexpr double kFitDistance = 100;  // strictly below
  static constexpr double kGrabScale = 1.07;
  static constexpr double kGrabMs = 500;
  static constexpr double kSlideMs = 100;
  static constexpr double kHomeMs = 400;

  WoodPuzzle() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool onPieceTouch(std::size_t index, const engine::TouchEvent& event);
  void checkResult() override;
  void destroy() override;

  // Whether the piece fits the hole of the iteration.
  bool fits(const WoodPiece& piece) const;

  std::vector<engine::Point> pInitPositions;
  engine::Point pFinalPosition;
  std::vector<XmlNodePtr> pItemsXML;
  std::size_t pItemCursor = 0;  // items dealt so far, all iterations
  int pSolutionId = 0;
  std::vector<WoodPiece> pPuzzlePieces;
  engine::DisplayObjectPtr pFinalPieces;  // the hole

 private:
  void removePieces();
  XmlNodePtr nextItem();
  WoodPiece makePiece(const XmlNodePtr& item, int number, engine::Point at);
  void placeInHole(WoodPiece& piece, engine::Point dropPoint);
  void wrongDrop(WoodPiece& piece);
};

void registerWoodPuzzle(ItemRegistry& registry);

}  // namespace zendra
