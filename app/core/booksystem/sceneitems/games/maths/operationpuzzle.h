#pragma once
// "maths.operationpuzzle" (reported as "maths.opperationpuzzle"): a picture
// covered by result pieces; the child drags each operation piece onto the
// piece with its result, which uncovers that part of the picture. When every
// piece is placed the picture flies away. No two results of a round match.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/maths/dragoperationparts.h"
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"
#include "app/core/libs/displayextensions.h"

namespace zendra::maths {

class OperationPuzzle : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.operationpuzzle";
  // The module id "startgame" reports, spelled as the progress records keep it.
  static inline const std::string kReportedModule = "maths.opperationpuzzle";
  static constexpr double kGrabScale = 1.07;
  static constexpr double kPlaceMs = 100;
  static constexpr double kHomeMs = 400;
  static constexpr double kRetryDelayMs = 100;
  static constexpr double kFlyDelayMs = 1300;
  static constexpr double kPictureScale = 1.3;
  static constexpr double kPictureTurn = -10;

  struct OperationPiece : DragPiece {
    engine::Point solution;
    bool placed = false;
  };

  OperationPuzzle();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool onPieceTouch(std::size_t index, const engine::TouchEvent& event);
  void destroy() override;
  // The largest number of a round of n pieces: @max, raised by n when the
  // range @min..@max holds fewer than n numbers.
  static int largestNumber(int min, int max, int n);

  std::vector<engine::Point> pInitialPositions;
  std::vector<engine::Point> pFinalPositions;
  std::vector<XmlNodePtr> pXMLBackgrounds;
  std::size_t pBackgroundCursor = 0;
  std::vector<std::shared_ptr<OperationPiece>> pDraggablePieces;
  std::vector<std::shared_ptr<DragPiece>> pResultPieces;
  ObjectFromXML pPuzzleBackground;
  int pCurrentPiece = 1;
  int pNumPieces = 0;
  std::optional<OperationGenerator> pOperations;

 private:
  void clearBoard();
  void placePiece(OperationPiece& piece, engine::Point dropped);
  void flyPictureAway();
};

}  // namespace zendra::maths
