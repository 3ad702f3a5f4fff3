#pragma once
// "maths.domino": a chain of domino pieces along fixed places. The first
// `@placed` pieces lie in place; the child drags the others, one after the
// other, onto the next free place, where a piece fits only when its left
// half shows as many dots as the right half of the piece before it. The
// joints of a chain are distinct values, so exactly one waiting piece fits
// the next place at any time.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "engine/display/group.h"

namespace zendra::maths {

class Domino : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.domino";
  static constexpr double kDropDistance = 100;
  static constexpr double kPieceScale = 0.8;
  static constexpr double kSnapMs = 100;
  static constexpr double kHomeMs = 400;
  static constexpr double kRetryDelayMs = 200;
  static constexpr double kEndStepMs = 100;
  static constexpr double kEndGrowMs = 200;

  struct Piece {
    engine::GroupPtr group;
    int pLeft = 0, pRight = 0;
    std::size_t pId = 0;  // its place in the chain, 1-based
    bool pPlaced = false;
    engine::Point home;
    sorting::FingerDrag drag;
  };
  using PiecePtr = std::shared_ptr<Piece>;

  Domino();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void createPuzzlePieces(const XmlNodePtr& puzzle);
  PiecePtr createPieceObj(int left, int right, std::size_t id, const XmlNodePtr& dots);
  bool onPieceTouch(const PiecePtr& piece, const engine::TouchEvent& event);
  void checkResult() override;
  void itemEndAnimation(const PiecePtr& piece);
  void destroy() override;

  // The highest value of a half for a chain of `places` places: the asked
  // one, raised so that the values 0..max are at least the chain's joints.
  static int highestValue(int asked, std::size_t places);

  std::vector<engine::Point> pInitialPositions;
  std::vector<engine::Point> pFinalPositions;
  std::vector<PiecePtr> pPuzzlePieces;
  std::size_t pCurrentPiece = 0;

 private:
  void clearPieces();
  void goHome(Piece& piece);
  void removeHint();
};

}  // namespace zendra::maths
