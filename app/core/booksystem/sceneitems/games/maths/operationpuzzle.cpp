/*
 * Runs a puzzle in which operation pieces are dragged onto result pieces that hide a picture.
 * build reads the places and shuffles the pictures; nextIteration empties the board, draws one
 * operation per piece from pOperations and lays out a result piece and an operation piece that
 * share a pId. onPieceTouch judges the drop: a hit goes to placePiece, which counts up
 * pCurrentPiece and starts flyPictureAway after the last piece, while a miss glides home.
 * pGameFinished makes onPieceTouch ignore touches once the puzzle is solved.
 */
#include "app/core/booksystem/sceneitems/games/maths/operationpuzzle.h"

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "OPERATION PUZZLE";
constexpr double kElasticMs = 500;
constexpr double kTurnMs = 300;
constexpr double kFlyMs = 500;

void scalePiece(const engine::GroupPtr& group, double scale) {
  gEngine->transitions().to(group, sorting::scaleTo(scale, kElasticMs, engine::easing::outElastic));
}

}  // namespace

OperationPuzzle::OperationPuzzle() { pGameModule = kReportedModule; }

engine::GroupPtr OperationPuzzle::build(const std::string& id, const XmlNodePtr& itemXML,
                                        const std::string& resourcePath, engine::BaseFolder basePath,
                                        SceneItem* parentItem) {
  pOperations.emplace(operationRulesFor("operationpuzzle"), gameRandom());
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  pInitialPositions = sorting::readPositions(itemXML->child("initialpositions"), kTag);
  pFinalPositions = sorting::readPositions(itemXML->child("finalpositions"), kTag);
  if (pFinalPositions.size() < pInitialPositions.size()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has fewer final places than pieces; only " +
                                 std::to_string(pFinalPositions.size()) + " pieces are dealt");
    // nextIteration takes the number of pieces from pInitialPositions and uses it to index both
    // lists, so without this cut it would read past the end of pFinalPositions. Final places
    // beyond that number stay unused.
    pInitialPositions.resize(pFinalPositions.size());
  }
  if (XmlNodePtr list = itemXML->child("backgrounds")) pXMLBackgrounds = list->childList("item");
  if (pXMLBackgrounds.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no picture to uncover");
  pXMLBackgrounds = tablehelper::unsortTable(pXMLBackgrounds, gameRandom());
  return group;
}

// The range counts both ends: 1..5 holds five numbers, so five pieces keep 5 while six raise it to
// 5 + 6 = 11. min serves only this test and is not a lower limit for the numbers drawn.
int OperationPuzzle::largestNumber(int min, int max, int n) { return max - min + 1 < n ? max + n : max; }

// Placed pieces are only hidden during a round, so this is where they leave the display, along
// with the picture.
void OperationPuzzle::clearBoard() {
  for (auto& piece : pDraggablePieces) {
    if (piece->text) piece->text->destroy();
    piece->group->removeSelf();
  }
  pDraggablePieces.clear();
  for (auto& piece : pResultPieces) {
    if (piece->text) piece->text->destroy();
    piece->group->removeSelf();
  }
  pResultPieces.clear();
  pPuzzleBackground.destroy();
  pPuzzleBackground = {};
}

void OperationPuzzle::nextIteration() {
  beforeNextIteration();
  pGameFinished = false;
  if (!pOperations || !pItemXML) return;
  pOperations->onRoundStart();
  clearBoard();
  pCurrentPiece = 1;
  pNumPieces = static_cast<int>(pInitialPositions.size());

  if (!pXMLBackgrounds.empty()) {
    // The cursor counts from 1, with 0 meaning that no picture has been shown yet. With three
    // pictures it runs 1, 2, 3, 1, so the shuffled order from build repeats only after all have
    // had a turn.
    pBackgroundCursor = pBackgroundCursor % pXMLBackgrounds.size() + 1;
    pPuzzleBackground = newObjectFromXML(pXMLBackgrounds[pBackgroundCursor - 1], pResourcePath, pGameGroup.get());
    if (pPuzzleBackground) pPuzzleBackground.displayGroup->name = "picture";
  }
  // Two separate shuffles, both counting from 1: one deals the starting places and one the result
  // places, so where a piece starts gives no hint of where it belongs.
  const std::vector<int> starts = tablehelper::unsortedTable(pNumPieces, gameRandom());
  const std::vector<int> targets = tablehelper::unsortedTable(pNumPieces, gameRandom());
  const std::string operations = puzzleText(pCurrentPuzzle, "operations", "addition", kTag);
  const int max = checkedMax(largestNumber(puzzleWhole(pCurrentPuzzle, "min", 1, kTag),
                                           puzzleWhole(pCurrentPuzzle, "max", 5, kTag), pNumPieces));
  XmlNodePtr picture = pItemXML->child("piecebase");
  XmlNodePtr style = pItemXML->child("textstyle");
  const engine::Point offset = style ? engine::Point{attrNumber(*style, "left"), attrNumber(*style, "top")}
                                     : engine::Point{};
  for (int i = 1; i <= pNumPieces; ++i) {
    // std::get throws if the generator returns another form, so this relies on the
    // "operationpuzzle" rules naming OperationTexts.
    const auto op = std::get<OperationTexts>(pOperations->createComplexOperation(operations, "value", max));
    const engine::Point home = pInitialPositions[static_cast<std::size_t>(starts[i - 1] - 1)];
    const engine::Point target = pFinalPositions[static_cast<std::size_t>(targets[i - 1] - 1)];
    auto result = newDragPiece(*pGameGroup, picture, pResourcePath, pBasePath, style, op.result, target, offset, kTag);
    result->pId = i;
    result->group->name = "result_" + std::to_string(i);
    pResultPieces.push_back(std::move(result));

    auto piece = std::make_shared<OperationPiece>();
    // Only the DragPiece part is moved in; solution and placed keep their own defaults until they
    // are set below.
    static_cast<DragPiece&>(*piece) =
        std::move(*newDragPiece(*pGameGroup, picture, pResourcePath, pBasePath, style, op.operation, home, offset,
                                kTag));
    piece->pId = i;
    piece->solution = target;
    piece->group->name = "piece_" + std::to_string(i);
    const std::size_t index = pDraggablePieces.size();
    // The listener holds an index, not the piece. It stays right because pieces are only appended
    // while dealing and leave the list all together in clearBoard.
    piece->group->touch().add([this, index](const engine::TouchEvent& e) { return onPieceTouch(index, e); },
                              watch());
    pDraggablePieces.push_back(std::move(piece));
  }
  // The operation pieces lie above every result piece.
  for (auto& piece : pDraggablePieces) piece->group->toFront();
}

bool OperationPuzzle::onPieceTouch(std::size_t index, const engine::TouchEvent& event) {
  if (pGameFinished || index >= pDraggablePieces.size()) return true;
  std::shared_ptr<OperationPiece> piece = pDraggablePieces[index];
  if (piece->placed) return true;
  engine::Group& shown = *piece->group;
  if (event.phase == engine::TouchPhase::Began) {
    piece->drag.begin(shown, event);
    shown.toFront();
    // A glide home may still be running and would pull the piece away from the finger. The cancel
    // has to come before scalePiece, or it would stop the grab effect as well.
    gEngine->transitions().cancel(&shown);
    scalePiece(piece->group, kGrabScale);
    return true;
  }
  if (!piece->drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    followFinger(piece->drag, shown, event);
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  piece->drag.end(event);
  scalePiece(piece->group, 1);
  const engine::Point dropped{shown.x, shown.y};
  // Only the piece's own result place counts, so a drop on another result piece or on bare board
  // is a miss.
  if (distance(dropped, piece->solution) < kDropRadius) {
    placePiece(*piece, dropped);
    return true;
  }
  badAnswer([this] { pGameFinished = false; }, kRetryDelayMs);
  glidePiece(*piece, piece->home, kHomeMs);
  return true;
}

// pCurrentPiece starts at 1 and is raised with each hit, so with six pieces it reaches 7 after the
// last one, and only then is the round complete.
void OperationPuzzle::placePiece(OperationPiece& piece, engine::Point dropped) {
  piece.placed = true;
  glidePiece(piece, piece.solution, kPlaceMs);
  sorting::burstStars(*pGameGroup, dropped);
  piece.group->isVisible = false;
  for (auto& result : pResultPieces) {
    if (result->pId == piece.pId) result->group->isVisible = false;
  }
  ++pCurrentPiece;
  if (pCurrentPiece <= pNumPieces) {
    pDisplayGroup->dispatchEvent("gameOK");
    playSound("gameok");
    return;
  }
  playSound("completed");
  pGameFinished = true;
  flyPictureAway();
}

void OperationPuzzle::flyPictureAway() {
  // Without a picture there is no transition to wait for, yet the round must still end, so the
  // answer is reported after the same delay.
  if (!pPuzzleBackground) {
    schedule(kFlyDelayMs, [this] { goodAnswer(100, true); });
    return;
  }
  engine::GroupPtr picture = pPuzzleBackground.displayGroup;
  picture->toFront();
  engine::TransitionParams turn = sorting::scaleTo(kPictureScale, kTurnMs, engine::easing::outQuad);
  turn.set("rotation", kPictureTurn);
  gEngine->transitions().to(picture, std::move(turn));
  engine::TransitionParams away;
  // Adding the picture's own width to the target carries it wholly past the right edge. The turn
  // starts at once, while this flight waits 1300 ms and takes 500, so goodAnswer follows about
  // 1800 ms after the last piece.
  away.set("x", pWidth + picture->contentBounds().width());
  away.time = kFlyMs;
  away.delay = kFlyDelayMs;
  away.easing = engine::easing::inQuad;
  away.onComplete = [this, alive = watch()](engine::DisplayObject&) {
    if (alive.alive()) goodAnswer(100, true);
  };
  gEngine->transitions().to(picture, std::move(away));
}

void OperationPuzzle::destroy() {
  clearBoard();
  afterDestroy();
}

}  // namespace zendra::maths
