/*
 * Lays tiles along a line of slots and lets the player drag them until their texts read in rank
 * order. onPieceTouch lifts and moves a tile, drop turns its position into a slot and shifts the
 * tiles in between, and glide animates them into place. pCurrentSquare is what counts: it changes
 * at once, and isFinished reads it while tiles may still be gliding. pSquares has to be filled
 * before a slot is looked up, which layOut does first.
 */
#include "app/core/booksystem/sceneitems/games/language/wordordering.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra {

void WordOrdering::destroy() {
  clearTiles();
  afterDestroy();
}

void WordOrdering::clearTiles() {
  for (const OrderTilePtr& tile : pPuzzlePieces) {
    // Pending stars and running transitions both act on the tile, so they are stopped before its
    // group is removed.
    if (gEngine && tile->pendingStars) gEngine->timers().cancel(tile->pendingStars);
    if (gEngine) gEngine->transitions().cancel(tile->group.get());
    tile->group->removeSelf();
  }
  pPuzzlePieces.clear();
}

engine::Point WordOrdering::slotPoint(int slot) const {
  // The slot must lie between 1 and the size of pSquares; slot 1 reads entry 0.
  const double at = pSquares[static_cast<std::size_t>(slot - 1)];
  return isColumn() ? engine::Point{lineAt(), at} : engine::Point{at, lineAt()};
}

// The order needs a different slot from 1 to n for each of the n texts. For A, B, C with order 3,
// 1, 2 the line reads B, C, A. Tiles are appended to pPuzzlePieces, so those of an earlier round
// must be cleared first.
void WordOrdering::layOut(const std::vector<std::string>& texts, const std::vector<int>& order) {
  pSquares = squaresFor(texts.size());
  XmlNodePtr background = pItemXML ? pItemXML->child("squarebg") : nullptr;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    auto tile = std::make_shared<OrderTile>();
    tile->pId = static_cast<int>(k + 1);
    tile->text = texts[k];
    tile->pCurrentSquare = order[k];
    tile->group = std::make_shared<engine::Group>();
    tile->group->name = "tile_" + std::to_string(k + 1) + "_" + texts[k];
    if (background) newImageFromXML(*background, pResourcePath, tile->group.get());
    tile->group->insert(newStyledText(pItemXML ? pItemXML->child("textstyle") : nullptr, texts[k], colourFor(texts[k])));
    const engine::Point at = slotPoint(tile->pCurrentSquare);
    tile->group->x = at.x;
    tile->group->y = at.y;
    // The tile owns its group and the group keeps the touch listener, so a shared pointer in the
    // listener would keep all three alive in a cycle.
    std::weak_ptr<OrderTile> weak = tile;
    tile->group->touch().add(
        [this, weak](const engine::TouchEvent& event) {
          auto held = weak.lock();
          return held && onPieceTouch(held, event);
        },
        tile->group->watch());
    pGameGroup->insert(tile->group);
    pPuzzlePieces.push_back(tile);
  }
}

OrderTilePtr WordOrdering::getPieceBySquare(int slot) const {
  for (const OrderTilePtr& tile : pPuzzlePieces) {
    if (tile->pCurrentSquare == slot) return tile;
  }
  return nullptr;
}

std::vector<std::string> WordOrdering::textsBySlot() const {
  std::vector<std::string> texts;
  for (int slot = 1; slot <= static_cast<int>(pPuzzlePieces.size()); ++slot) {
    OrderTilePtr tile = getPieceBySquare(slot);
    texts.push_back(tile ? tile->text : std::string());
  }
  return texts;
}

bool WordOrdering::isFinished() const {
  std::vector<std::string> ranked;
  for (const OrderTilePtr& tile : pPuzzlePieces) ranked.push_back(tile->text);
  // Tiles are stored by rank, so their texts in storage order are the goal. With ranks A, N, A,
  // the tiles in the order 3, 2, 1 still read A, N, A and count as finished. An empty board does
  // not.
  return !pPuzzlePieces.empty() && textsBySlot() == ranked;
}

int WordOrdering::nearestSquare(double at) const {
  int best = 1;
  for (int slot = 2; slot <= static_cast<int>(pSquares.size()); ++slot) {
    // The strict comparison keeps the lower slot on a tie: with slots at 0, 100 and 200, position
    // 150 is 50 away from slots 2 and 3, and 2 stays. A position beyond either end takes the end
    // slot.
    if (std::abs(pSquares[static_cast<std::size_t>(slot - 1)] - at) <
        std::abs(pSquares[static_cast<std::size_t>(best - 1)] - at)) {
      best = slot;
    }
  }
  return best;
}

bool WordOrdering::onPieceTouch(const OrderTilePtr& tile, const engine::TouchEvent& event) {
  // Once the round is won, touches are consumed without effect, so the finished order cannot be
  // disturbed.
  if (!gEngine || pGameFinished) return true;
  auto& group = tile->group;
  const engine::Point finger = pGameGroup->contentToLocal({event.x, event.y});
  const double fingerAlong = isColumn() ? finger.y : finger.x;
  switch (event.phase) {
    case engine::TouchPhase::Began: {
      gEngine->input().setFocus(group.get(), event.id);
      tile->heldBy = event.id;
      // Keeps the tile from jumping under the finger. Touched at 130 while standing at 100, it
      // stores 30; with the finger at 180 it is placed at 150.
      tile->offset = fingerAlong - along(*group);
      engine::TransitionParams lift;
      lift.set("alpha", kLiftAlpha).set("xScale", kLiftScale).set("yScale", kLiftScale);
      lift.time = kLiftMs;
      lift.easing = engine::easing::outQuad;
      gEngine->transitions().to(group, std::move(lift));
      group->toFront();
      break;
    }
    case engine::TouchPhase::Moved:
      // Movement of a finger other than the one holding the tile is ignored.
      if (tile->heldBy != event.id) break;
      (isColumn() ? group->y : group->x) = fingerAlong - tile->offset;
      break;
    case engine::TouchPhase::Ended:
    // A cancelled touch drops the tile like a lifted finger, so it still settles in a slot.
    case engine::TouchPhase::Cancelled:
      if (tile->heldBy != event.id) break;
      gEngine->input().setFocus(nullptr, event.id);
      tile->heldBy.reset();
      drop(tile);
      break;
  }
  return true;
}

void WordOrdering::drop(const OrderTilePtr& tile) {
  const int from = tile->pCurrentSquare;
  const int to = nearestSquare(along(*tile->group));
  for (const OrderTilePtr& other : pPuzzlePieces) {
    if (other == tile) continue;
    const int s = other->pCurrentSquare;
    // Closes the gap the tile leaves and opens one at its target, so every slot stays taken once.
    // From 4 to 2, the tiles in 2 and 3 move to 3 and 4; from 1 to 3, those in 2 and 3 move to 1
    // and 2. Dropped on its own slot, the tile moves no other.
    if (to < from && s >= to && s < from) ++other->pCurrentSquare;
    else if (to > from && s > from && s <= to) --other->pCurrentSquare;
    else continue;
    glide(other, false);
  }
  tile->pCurrentSquare = to;
  glide(tile, true);
  tile->group->toFront();
  playSound("snap");
  if (isFinished()) {
    pGameFinished = true;
    endIterationAnimation();
    goodAnswer();
  }
}

void WordOrdering::glide(const OrderTilePtr& tile, bool settle) {
  const engine::Point at = slotPoint(tile->pCurrentSquare);
  engine::TransitionParams move;
  move.set("x", at.x).set("y", at.y);
  if (settle) move.set("alpha", 1).set("xScale", 1).set("yScale", 1);
  move.time = kGlideMs;
  move.easing = engine::easing::outQuad;
  // After a quick tap the lift may still be running and would pull alpha and scale against the
  // settling move.
  gEngine->transitions().cancel(tile->group.get());
  gEngine->transitions().to(tile->group, std::move(move));
}

void WordOrdering::endIterationAnimation() {
  playSound("completed");
  for (const OrderTilePtr& tile : pPuzzlePieces) {
    std::weak_ptr<OrderTile> weak = tile;
    // The delay follows the rank and the place follows the slot: tile 1 bursts after 150 ms, tile
    // 3 after 450 ms, wherever each stands.
    tile->pendingStars = gEngine->timers().performWithDelay(
        kStarsStepMs * tile->pId,
        [this, weak](const engine::Timer&) {
          if (auto t = weak.lock()) {
            // Marks the timer as spent, so clearTiles does not cancel it afterwards.
            t->pendingStars = 0;
            wordgames::starBurst(*pGameGroup, slotPoint(t->pCurrentSquare));
          }
        },
        1, tile->group->watch());
  }
}

}  // namespace zendra
