/*
 * Deals pairs of an operation and a stone that share a pId, lets the child lay stones on
 * operations, and judges the board only when checkResult is called. The link between the two is
 * the operation's pDinamicObject: picking a stone up clears it, a drop near a free operation sets
 * it, and checkResult compares the ids across it. build reads the places and creates the
 * generator, both of which nextIteration needs for each new board.
 */
#include "app/core/booksystem/sceneitems/games/maths/matchoperations.h"

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "MATCH OPERATIONS";

}  // namespace

MatchOperations::MatchOperations() { pGameModule = kGameModule; }

engine::GroupPtr MatchOperations::build(const std::string& id, const XmlNodePtr& itemXML,
                                        const std::string& resourcePath, engine::BaseFolder basePath,
                                        SceneItem* parentItem) {
  pOperations.emplace(operationRulesFor("matchoperations"), gameRandom());
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  pFinalPositions = sorting::readPositions(itemXML->child("finalpositions"), kTag);
  pInitialPositions = sorting::readPositions(itemXML->child("initialpositions"), kTag);
  if (pInitialPositions.size() < pFinalPositions.size()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has fewer start places than operations; only " +
                                 std::to_string(pInitialPositions.size()) + " operations are dealt");
  }
  // The stones are dragged above the play button's veil.
  if (pGameGroup) pGameGroup->toFront();
  return group;
}

// Each stone's text is destroyed before the group that carries the stone is removed. Both lists
// are emptied together, since the operations also hold references to the stones.
void MatchOperations::clearBoard() {
  for (StaticObject& operation : pStaticObjects) {
    if (operation.text) operation.text->destroy();
  }
  pStaticObjects.clear();
  for (auto& stone : pDinamicObjects) {
    if (stone->text) stone->text->destroy();
    stone->group->removeSelf();
  }
  pDinamicObjects.clear();
}

void MatchOperations::nextIteration() {
  beforeNextIteration();
  pGameFinished = false;
  if (!pOperations || !pItemXML) return;
  pOperations->onRoundStart();
  // Only the operations' places are shuffled. Stone i always waits at start place i, so without
  // this the stones would lie in the same order as their operations every round.
  pFinalPositions = tablehelper::unsortTable(pFinalPositions, gameRandom());
  clearBoard();
  const std::string operations = puzzleText(pCurrentPuzzle, "operations", "addition", kTag);
  const std::string resultTypes = puzzleText(pCurrentPuzzle, "resulttype", "value", kTag);
  const int max = checkedMax(puzzleWhole(pCurrentPuzzle, "max", 5, kTag));
  std::vector<XmlNodePtr> stones;
  if (XmlNodePtr list = pItemXML->child("operationbackgrounds")) stones = list->childList("operationbg");
  if (stones.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no operationbg: stones are bare");
  // Each pair needs a place of both kinds: 6 final and 4 start places give 4 pairs.
  const std::size_t count = std::min(pFinalPositions.size(), pInitialPositions.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto op = std::get<OperationTexts>(pOperations->createComplexOperation(operations, resultTypes, max));
    StaticObject operation;
    operation.pId = static_cast<int>(i) + 1;
    // The text sits 15 above the listed place, so y 300 becomes 285. This raised point is also
    // where stones snap to and where the drop distance is measured from.
    operation.at = {pFinalPositions[i].x, pFinalPositions[i].y - kTextRise};
    operation.text = newStyledText(pItemXML->child("textstyle"), op.operation, *pGameGroup, operation.at.x,
                                   operation.at.y);
    operation.text->pDisplayGroup->name = "operation_" + std::to_string(operation.pId);
    pStaticObjects.push_back(std::move(operation));

    // Backgrounds are reused in turn: with two of them, the third stone (i = 2) gets the first
    // again.
    auto stone = newDragPiece(*pGameGroup, stones.empty() ? nullptr : stones[i % stones.size()], pResourcePath,
                              pBasePath, pItemXML->child("stonetextstyle"), op.result, pInitialPositions[i], {},
                              kTag);
    stone->pId = static_cast<int>(i) + 1;
    stone->group->name = "stone_" + std::to_string(stone->pId);
    // The handler knows its stone by index, so pDinamicObjects must keep its order until the next
    // clearBoard.
    stone->group->touch().add([this, i](const engine::TouchEvent& e) { return onObjectTouch(i, e); }, watch());
    pDinamicObjects.push_back(std::move(stone));
  }
}

MatchOperations::StaticObject* MatchOperations::holderOf(const DragPiece& stone) {
  for (StaticObject& operation : pStaticObjects) {
    if (operation.pDinamicObject.get() == &stone) return &operation;
  }
  return nullptr;
}

void MatchOperations::sendHome(DragPiece& stone) { glidePiece(stone, stone.home, kHomeMs); }

bool MatchOperations::onObjectTouch(std::size_t index, const engine::TouchEvent& event) {
  if (pGameFinished || index >= pDinamicObjects.size()) return true;
  std::shared_ptr<DragPiece> stone = pDinamicObjects[index];
  engine::Group& shown = *stone->group;
  if (event.phase == engine::TouchPhase::Began) {
    // Lifting a stone frees its operation at once, so another stone can take the place and no
    // stone is held by two operations.
    if (StaticObject* holder = holderOf(*stone)) holder->pDinamicObject.reset();
    stone->drag.begin(shown, event);
    shown.toFront();
    return true;
  }
  // Ignores phases of a touch whose start this stone did not register as a drag.
  if (!stone->drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    followFinger(stone->drag, shown, event);
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  stone->drag.end(event);
  const engine::Point dropped{shown.x, shown.y};
  // The first free operation closer than kDropRadius takes the stone, even if it is the wrong one.
  // Occupied operations are skipped, so a stone dropped on another one goes home unless a free
  // operation is also in reach.
  for (StaticObject& operation : pStaticObjects) {
    if (operation.pDinamicObject || distance(dropped, operation.at) >= kDropRadius) continue;
    operation.pDinamicObject = stone;
    glidePiece(*stone, operation.at, kSnapMs);
    playSound("snap");
    return true;
  }
  sendHome(*stone);
  return true;
}

void MatchOperations::checkResult() {
  if (pGameFinished) return;
  // Locks the stones and a second check while the answer is handled; after a wrong answer the
  // callback given to badAnswer unlocks them.
  pGameFinished = true;
  // An empty board must not count as solved, as the loop would find nothing wrong with it.
  bool right = !pStaticObjects.empty();
  // The loop goes on after a mistake so that every misplaced stone is sent home in one check. With
  // stones 1, 3 and 2 on operations 1, 2 and 3, stone 1 stays and the other two fly back.
  for (StaticObject& operation : pStaticObjects) {
    if (!operation.pDinamicObject) {
      right = false;
    } else if (operation.pDinamicObject->pId != operation.pId) {
      sendHome(*operation.pDinamicObject);
      operation.pDinamicObject.reset();
      right = false;
    }
  }
  if (!right) {
    badAnswer([this] { pGameFinished = false; }, kRetryDelayMs);
    return;
  }
  playSound("completed");
  for (auto& stone : pDinamicObjects) sorting::burstStars(*pGameGroup, {stone->group->x, stone->group->y});
  goodAnswer();
}

void MatchOperations::destroy() {
  clearBoard();
  afterDestroy();
}

}  // namespace zendra::maths
