/*
 * Each round deals a whole chain of pieces whose halves already match, leaves its start in place
 * and spreads the rest over the home spots. pCurrentPiece, the 1-based place to fill next, ties
 * the parts together: the touch handler measures a drop against that place, compares the piece
 * with the one before it and then moves on by one. Once no piece is left to lay, checkResult
 * reports the good answer and starts the closing animation. build must have read the positions
 * before a round can be dealt. pPuzzlePieces owns the pieces, so callbacks hold them weakly.
 */
#include "app/core/booksystem/sceneitems/games/maths/domino.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "DOMINO";

engine::GroupPtr imageOf(const XmlNodePtr& element, const std::string& folder, engine::BaseFolder base,
                         SceneItem* owner) {
  auto image = std::make_shared<ImageItem>();
  return image->build("domino", element, folder, base, owner);
}

}  // namespace

Domino::Domino() { pGameModule = kGameModule; }

engine::GroupPtr Domino::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                               engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  pFinalPositions = sorting::readPositions(itemXML->child("finalpositions"), kTag);
  pInitialPositions = sorting::readPositions(itemXML->child("initialpositions"), kTag);
  if (pFinalPositions.size() < 2) engine::log::error(kTag, "the game \"" + pId + "\" has fewer than two places");
  return group;
}

// A chain of n pieces has n - 1 joints, and the values 0..max must supply a different one for
// each, so max has to be at least n - 2. Six places have five joints and need 0..4: an asked 3
// becomes 4, an asked 6 stays.
int Domino::highestValue(int asked, std::size_t places) {
  const int needed = static_cast<int>(places) - 2;
  if (asked < needed) {
    engine::log::info(kTag, "correcting maxvalue");
    return needed;
  }
  return asked;
}

// Running transitions are cancelled before the groups leave the display, so no slide or growth
// goes on working on a removed piece. Emptying the vector drops the owning pointers, after which
// weak pointers in late callbacks no longer lock.
void Domino::clearPieces() {
  for (auto& piece : pPuzzlePieces) {
    if (!piece->group) continue;
    if (gEngine) gEngine->transitions().cancel(piece->group.get());
    piece->group->removeSelf();
  }
  pPuzzlePieces.clear();
}

void Domino::nextIteration() {
  beforeNextIteration();
  // The old pieces must go first: createPuzzlePieces appends, and the code relies on piece n
  // sitting at index n - 1.
  clearPieces();
  removeHint();
  pGameFinished = false;
  createPuzzlePieces(pCurrentPuzzle);
  // The range test also covers a puzzle that dealt nothing: createPuzzlePieces then returns early,
  // with the vector empty and pCurrentPiece at its former value.
  if (pIteration == 1 && pCurrentPiece >= 2 && pCurrentPiece <= pPuzzlePieces.size()) {
    const PiecePtr& next = pPuzzlePieces[pCurrentPiece - 1];
    instructions::DragParams hint;
    hint.from = {next->home.x, next->home.y};
    hint.to = pFinalPositions[pCurrentPiece - 1];
    hint.parent = pGameGroup.get();
    pInstructions = std::make_unique<instructions::Drag>(hint);
    pInstructions->startAnimation();
  }
}

void Domino::createPuzzlePieces(const XmlNodePtr& puzzle) {
  const std::size_t places = pFinalPositions.size();
  if (!puzzle || places < 2) return;
  XmlNodePtr dots = puzzle->child("dots");
  const int pictures = dots ? static_cast<int>(dots->childList("item").size()) : 0;
  // The number of dot pictures is the default for max. highestValue may raise the result above it;
  // createPieceObj then leaves a half without a picture blank.
  const int m = highestValue(static_cast<int>(attrNumber(*puzzle, "max", pictures)), places);
  // Pieces to lay need a home each; at least one lies in place.
  const std::size_t wanted = static_cast<std::size_t>(std::max(1, puzzleWhole(puzzle, "placed", 1, kTag)));
  const std::size_t homes = std::min(places - 1, pInitialPositions.size());
  // With 6 places and 3 homes only 3 pieces can wait, so fewest is 6 - 3 = 3 and an asked 1
  // becomes 3. The upper limit, places - 1, keeps a piece for the child to lay.
  const std::size_t fewest = std::min(places - 1, std::max<std::size_t>(1, places - homes));
  const std::size_t placed = std::clamp(wanted, fewest, places - 1);
  if (placed != wanted) {
    engine::log::error(kTag, "the puzzle lays " + std::to_string(wanted) + " pieces at the start; " +
                                 std::to_string(placed) + " fit the chain and its homes");
  }
  // The shuffle counts from 1, hence the - 1 below that gives values 0..m. Entries 4, 1, 6 after a
  // first left half of 2 make the pieces 2|3, 3|0, 0|5. Only the two outer ends are free draws
  // that may repeat a joint, and no drop is ever compared with them.
  const std::vector<int> joints = tablehelper::unsortedTable(m + 1, gameRandom());
  int left = randomWhole(0, m);
  for (std::size_t i = 1; i <= places; ++i) {
    const int right = i == places ? randomWhole(0, m) : joints[i - 1] - 1;
    PiecePtr piece = createPieceObj(left, right, i, dots);
    pGameGroup->insert(piece->group);
    pPuzzlePieces.push_back(piece);
    left = right;
  }
  std::vector<PiecePtr> waiting;
  for (const PiecePtr& piece : pPuzzlePieces) {
    if (piece->pId <= placed) {
      piece->pPlaced = true;
      piece->group->x = pFinalPositions[piece->pId - 1].x;
      piece->group->y = pFinalPositions[piece->pId - 1].y;
    } else {
      waiting.push_back(piece);
    }
    // The piece owns the group and the group holds this listener, so a strong pointer here would
    // form a cycle that keeps both alive.
    piece->group->touch().add(
        [this, weak = std::weak_ptr<Piece>(piece)](const engine::TouchEvent& e) {
          auto p = weak.lock();
          return p ? onPieceTouch(p, e) : true;
        },
        watch());
  }
  // order[j] tells which waiting piece gets home j: an order of 2, 3, 1 puts the second waiting
  // piece on the first home, so the homes do not give the sequence away.
  const std::vector<int> order = tablehelper::unsortedTable(static_cast<int>(waiting.size()), gameRandom());
  for (std::size_t j = 0; j < waiting.size(); ++j) {
    Piece& piece = *waiting[static_cast<std::size_t>(order[j] - 1)];
    piece.home = pInitialPositions[j];
    piece.group->x = piece.home.x;
    piece.group->y = piece.home.y;
  }
  // Places count from 1. With 3 pieces laid the next is place 4, whose target has index 3 and
  // whose predecessor has index 2.
  pCurrentPiece = placed + 1;
}

Domino::PiecePtr Domino::createPieceObj(int left, int right, std::size_t id, const XmlNodePtr& dots) {
  auto piece = std::make_shared<Piece>();
  piece->pLeft = left;
  piece->pRight = right;
  piece->pId = id;
  piece->group = std::make_shared<engine::Group>();
  piece->group->name = "piece_" + std::to_string(id);
  if (pItemXML) {
    if (engine::GroupPtr base = imageOf(pItemXML->child("piecebase"), pResourcePath, pBasePath, this)) {
      piece->group->insert(base);
    }
  }
  if (dots) {
    const std::vector<XmlNodePtr> items = dots->childList("item");
    const double y = attrNumber(*dots, "y");
    for (auto [value, x] : {std::pair{left, attrNumber(*dots, "leftdotx")}, std::pair{right, attrNumber(*dots, "rightdotx")}}) {
      // A blank half shows no dots.
      if (value < 1) continue;
      // Value n uses item n - 1, because 0 has no picture. A value beyond the list leaves its half
      // empty, but the piece keeps the value and is still matched by it.
      if (static_cast<std::size_t>(value) > items.size()) {
        engine::log::error(kTag, "no dot picture for " + std::to_string(value));
        continue;
      }
      if (engine::GroupPtr picture = imageOf(items[static_cast<std::size_t>(value - 1)], pResourcePath, pBasePath, this)) {
        picture->x = x;
        picture->y = y;
        picture->name = "dots_" + std::to_string(value);
        piece->group->insert(picture);
      }
    }
  }
  piece->group->xScale = piece->group->yScale = kPieceScale;
  return piece;
}

bool Domino::onPieceTouch(const PiecePtr& piece, const engine::TouchEvent& event) {
  if (pGameFinished || piece->pPlaced) return true;
  engine::Group& shown = *piece->group;
  if (event.phase == engine::TouchPhase::Began) {
    piece->drag.begin(shown, event);
    shown.toFront();
    return true;
  }
  if (!piece->drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    const engine::Point at = piece->drag.follow(shown, event);
    shown.x = at.x;
    shown.y = at.y;
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  piece->drag.end(event);
  // The comparison further down reads index pCurrentPiece - 2, so a value below 2 or past the last
  // place must not get through.
  if (pCurrentPiece < 2 || pCurrentPiece > pFinalPositions.size()) {
    goHome(*piece);
    return true;
  }
  const engine::Point next = pFinalPositions[pCurrentPiece - 1];
  // A miss is no mistake: the piece slides home without a bad answer. Offsets of 60 and 80 make
  // exactly 100 and still miss.
  if (std::hypot(shown.x - next.x, shown.y - next.y) >= kDropDistance) {
    goHome(*piece);
    return true;
  }
  if (piece->pLeft != pPuzzlePieces[pCurrentPiece - 2]->pRight) {
    badAnswer([this] { pGameFinished = false; }, kRetryDelayMs);
    goHome(*piece);
    return true;
  }
  sorting::burstStars(*pGameGroup, {shown.x, shown.y});
  gEngine->transitions().to(piece->group, sorting::slideTo(next, kSnapMs));
  // Set at once, not when the slide ends: from here on touches on the piece are ignored, and
  // checkResult below already counts it as laid.
  piece->pPlaced = true;
  ++pCurrentPiece;
  if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameOK", nlohmann::json::object());
  playSound("gameok");
  checkResult();
  removeHint();
  return true;
}

void Domino::checkResult() {
  if (pGameFinished) return;
  if (!std::all_of(pPuzzlePieces.begin(), pPuzzlePieces.end(), [](const PiecePtr& p) { return p->pPlaced; })) return;
  playSound("iterationok");
  goodAnswer();
  // The pieces swell one after the other, 100 ms apart. The third starts at 300 ms, reaches full
  // size at 500 ms and, through itemEndAnimation, is back at kPieceScale at 700 ms.
  for (std::size_t i = 0; i < pPuzzlePieces.size(); ++i) {
    engine::TransitionParams grow = sorting::scaleTo(1, kEndGrowMs, engine::easing::outQuad);
    grow.delay = kEndStepMs * static_cast<double>(i + 1);
    grow.onComplete = [this, weak = std::weak_ptr<Piece>(pPuzzlePieces[i]), alive = watch()](engine::DisplayObject&) {
      auto p = weak.lock();
      if (p && alive.alive()) itemEndAnimation(p);
    };
    gEngine->transitions().to(pPuzzlePieces[i]->group, std::move(grow));
  }
}

void Domino::itemEndAnimation(const PiecePtr& piece) {
  sorting::burstStars(*pGameGroup, {piece->group->x, piece->group->y});
  gEngine->transitions().to(piece->group, sorting::scaleTo(kPieceScale, kEndGrowMs, engine::easing::outQuad));
}

void Domino::goHome(Piece& piece) { gEngine->transitions().to(piece.group, sorting::slideTo(piece.home, kHomeMs)); }

void Domino::removeHint() {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

void Domino::destroy() {
  removeHint();
  clearPieces();
  afterDestroy();
}

}  // namespace zendra::maths
