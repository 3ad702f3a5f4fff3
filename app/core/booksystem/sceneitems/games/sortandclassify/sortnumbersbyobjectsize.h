#pragma once
// "sortandclassify.sortnumbersbyobjectsize": copies of one animated object
// in graded sizes stand shuffled in a row; the child drags them sideways,
// and a dropped piece exchanges places with the one in the slot nearest to
// it. When every piece stands in the slot of its size rank, the objects
// play their finishing animation and the iteration is won.
//
// The start order pairs place i with place n - i, as the game always has;
// a deal that still comes out ordered (always so with two objects) is dealt
// again a bounded number of times and then turned one place, so a row never
// starts solved when it has two pieces or more.
#include <memory>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "app/core/libs/displayextensions.h"

namespace zendra {

struct SizePiece {
  engine::GroupPtr group;
  ObjectFromXML object;
  int pId = 0;  // size rank, 1 the smallest
  int pCurrentSquare = 0;
  sorting::FingerDrag drag;
};

class SortNumbersByObjectSize : public GameAbstract {
 public:
  static inline const std::string kModule = "sortandclassify.sortnumbersbyobjectsize";
  static constexpr double kRowDelayMs = 500;
  static constexpr double kGrabMs = 100;
  static constexpr double kSlideMs = 100;
  static constexpr double kMakeRoomMs = 300;
  static constexpr double kMinScale = 0.05;
  static constexpr int kMaxDeals = 20;

  SortNumbersByObjectSize() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void nextIteration2();
  bool onPieceTouch(std::size_t index, const engine::TouchEvent& event);
  void endIterationAnimation();
  void destroy() override;

  // The start slot of each rank (index 0 is rank 1) for n pieces.
  static std::vector<int> startSlots(int n, engine::Random& random);
  int nearestSquare(double x) const;
  bool ordered() const;

  XmlNodePtr pObjects;  // the one object description
  engine::GroupPtr pPiecesGroup;
  std::vector<SizePiece> pPuzzlePieces;  // the largest first
  std::vector<double> pSquares;          // slot 1 first

 private:
  void removeRow();
  void slideTo(SizePiece& piece, int square, double ms);
};

void registerSortNumbersByObjectSize(ItemRegistry& registry);

}  // namespace zendra
