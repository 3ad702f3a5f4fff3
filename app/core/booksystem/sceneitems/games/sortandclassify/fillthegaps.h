#pragma once
// "sortandclassify.fillthegaps": a picture with gaps and loose pieces; the
// child drags every piece into its own gap. Two modes, chosen by the game
// element alone:
//   drop mode (no `checkbutton`): each drop is judged at once; a piece let
//     go less than 100 units from its gap locks there, anything else is a
//     wrong answer and the piece flies home;
//   check mode (a `checkbutton`): pieces snap into any free gap within 200
//     units of the nearest one and are judged together by the check button.
// When the puzzle gives fewer start positions (`originalpositions`) than
// pieces, the surplus pieces, drawn at random, start in their gaps.
// Optional skeletal characters (`spines`) idle, and react to wrong drops
// and to the finished picture in drop mode.
//
// A touch belongs to the topmost piece under the finger only, so pieces
// that overlap never start dragging together.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/reactingcharacter.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/magicmoveobject.h"
#include "engine/display/geometry.h"

namespace zendra {

struct PuzzlePiece {
  std::shared_ptr<MagicMoveObject> object;  // the wrapper; its position is the piece's centre
  engine::Point solution;                    // the centre of its gap
  engine::Point original;                    // where it waits and returns to
  double initScale = 1;
  bool solved = false;  // locked in its gap or pre-placed: ignores touches
  // Check mode: whether this piece's gap is free, and the piece whose gap
  // this one occupies.
  bool pEmpty = true;
  std::optional<std::size_t> pPlacedInto;
  // The drag under way: the finger's offset from the centre.
  bool dragging = false;
  engine::Point grab;
};

// A skeletal character and the names of its animations.
class FillTheGaps : public GameAbstract {
 public:
  static inline const std::string kModule = "sortandclassify.fillthegaps";
  static constexpr double kLockDistance = 100;   // drop mode: strictly below
  static constexpr double kSnapDistance = 200;   // check mode: strictly below
  static constexpr double kGrabScale = 1.07;
  static constexpr double kGrabMs = 500;
  static constexpr double kSlideMs = 100;
  static constexpr double kHomeMs = 400;
  static constexpr double kWrongUnlockMs = 100;
  static constexpr double kHintMs = 500;
  static inline const std::string kStars = "resource/particles/stars.json";

  FillTheGaps() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void checkResult() override;
  void destroy() override;

  bool checkMode() const { return pCheckButton != nullptr; }
  void createPuzzlePieces(const XmlNode& pieces);
  bool onPieceTouch(std::size_t index, const engine::TouchEvent& event);
  bool onPieceTouchWithCheck(std::size_t index, const engine::TouchEvent& event);

  std::vector<PuzzlePiece> pPuzzlePieces;
  SceneItemPtr pPuzzleBase;
  int pNumPieces = 0;
  int pCurrentPiece = 1;
  std::vector<engine::Point> pPositions;
  std::vector<ReactingCharacter> pCharacter;

 private:
  void readOriginalPositions();
  void buildCharacters();
  void removeIteration();
  void buildBase(const XmlNodePtr& base);
  void dealPieces(double initScale);
  void showFirstHint();
  void frontOrder();
  void removeHint();

  // What a touch did to a piece's drag.
  enum class DragStep {
    PassOn,    // not the piece's: a solved piece lets it through
    Taken,     // handled, nothing to judge
    PickedUp,  // the drag began
    Dropped,   // the piece was let go and is to be judged
  };
  DragStep dragPiece(std::size_t index, const engine::TouchEvent& event);
  // The drag's shared steps.
  engine::Point toArea(const engine::TouchEvent& event) const;
  void pickUp(PuzzlePiece& piece, const engine::TouchEvent& event);
  void follow(PuzzlePiece& piece, const engine::TouchEvent& event);
  void letGo(PuzzlePiece& piece, const engine::TouchEvent& event);
  void slideInto(PuzzlePiece& piece, engine::Point gap);
  void sendHome(PuzzlePiece& piece);
  void burstStars(engine::Point at);

  void lockPiece(PuzzlePiece& piece, engine::Point dropPoint);
  void wrongDrop(PuzzlePiece& piece);
  void dropIntoNearestGap(std::size_t index);
  void charactersPlay(Reaction reaction, bool thenIdle);
};

void registerFillTheGaps(ItemRegistry& registry);

}  // namespace zendra
