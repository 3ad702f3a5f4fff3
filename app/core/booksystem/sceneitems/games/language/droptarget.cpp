/*
 * Drags pieces that each have their own target and reports each release to the game through hooks.
 * Both kinds of piece are finished by add, which places them at home and attaches the touch
 * listener; from there onPieceTouch drives the hold and, on release, calls dropped with the result
 * of reaches. The class reads target, reach and pPlaced but does not set them, so the game fills
 * them in and decides whether a piece stays, flies home or is marked as placed.
 */
#include "app/core/booksystem/sceneitems/games/language/droptarget.h"

#include <cmath>

#include "app/core/booksystem/sceneitems/games/language/piecehold.h"
#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra {

DropOnTarget::DropOnTarget(engine::Group& area, Hooks hooks) : area_(area), hooks_(std::move(hooks)) {}

DropOnTarget::~DropOnTarget() { life_.end(); }

DropPiecePtr DropOnTarget::addSwayingPiece(engine::DisplayObjectPtr content, std::string shows, engine::Point home) {
  auto piece = std::make_shared<DropPiece>();
  piece->pId = std::move(shows);
  piece->home = home;
  piece->magic = newMagicMoveObject({std::move(content), &area_});
  // group and magic point to the same object; the shared code moves group, and magic is there for
  // the pivot.
  piece->group = piece->magic;
  return add(piece);
}

DropPiecePtr DropOnTarget::addPlainPiece(engine::GroupPtr group, std::string shows, engine::Point home) {
  auto piece = std::make_shared<DropPiece>();
  piece->pId = std::move(shows);
  piece->home = home;
  // magic stays null here, which is how pickUp and letGo know to leave the pivot alone.
  piece->group = std::move(group);
  area_.insert(piece->group);
  return add(piece);
}

DropPiecePtr DropOnTarget::add(DropPiecePtr piece) {
  piece->group->x = piece->home.x;
  piece->group->y = piece->home.y;
  // The listener lives in the group the piece owns, so it holds the piece weakly to avoid a cycle.
  std::weak_ptr<DropPiece> weak = piece;
  piece->group->touch().add(
      [this, weak, alive = life_.watch()](const engine::TouchEvent& event) {
        auto held = weak.lock();
        return alive.alive() && held && onPieceTouch(held, event);
      },
      piece->group->watch());
  pieces_.push_back(piece);
  return piece;
}

engine::Point DropOnTarget::fingerInArea(const engine::TouchEvent& event) const {
  return area_.contentToLocal({event.x, event.y});
}

bool DropOnTarget::onPieceTouch(const DropPiecePtr& piece, const engine::TouchEvent& event) {
  if (!gEngine || piece->pPlaced) return true;
  const bool lifted = event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
  if (hooks_.locked && hooks_.locked()) {
    // A piece still held when the game locked goes home unjudged.
    if (lifted && piece->heldBy == event.id) {
      letGo(piece, event);
      sendHome(piece);
    }
    return true;
  }
  switch (event.phase) {
    case engine::TouchPhase::Began:
      pickUp(piece, event);
      break;
    case engine::TouchPhase::Moved:
      if (piece->heldBy == event.id) piecehold::follow(*piece->group, fingerInArea(event), piece->offset);
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (piece->heldBy == event.id) {
        letGo(piece, event);
        // The hold has ended before the hook runs, so the game may start a flight from inside it.
        // Without a hook the piece stays where it was dropped.
        if (hooks_.dropped) hooks_.dropped(piece, reaches(*piece));
      }
      break;
  }
  return true;
}

void DropOnTarget::pickUp(const DropPiecePtr& piece, const engine::TouchEvent& event) {
  piece->heldBy = event.id;
  piece->offset = piecehold::grab(piece->group, fingerInArea(event), event.id);
  if (piece->magic) piece->magic->changeAnchorPoint(piece->offset.x, piece->offset.y);
  if (hooks_.pickedUp) hooks_.pickedUp(piece);
}

void DropOnTarget::letGo(const DropPiecePtr& piece, const engine::TouchEvent& event) {
  piece->heldBy.reset();
  piecehold::release(piece->group, event.id);
  if (piece->magic) piece->magic->changeAnchorPoint(0, 0);
}

// The limit itself does not count: with the target at 0, 0 and a reach of 150, a piece at 90, 120
// lies exactly 150 away and misses, while one at 90, 119 reaches.
bool DropOnTarget::reaches(const DropPiece& piece) const {
  return std::hypot(piece.group->x - piece.target.x, piece.group->y - piece.target.y) < piece.reach;
}

void DropOnTarget::moveTo(const DropPiecePtr& piece, engine::Point to, double ms, engine::Easing easing,
                          std::function<void()> done) {
  // Without an engine nothing moves and done never runs, so a caller must not count on it to
  // unlock the game.
  if (!gEngine) return;
  engine::TransitionParams move;
  move.set("x", to.x).set("y", to.y).set("alpha", 1);
  move.time = ms;
  move.easing = easing;
  if (done) {
    move.onComplete = [done = std::move(done), alive = life_.watch()](engine::DisplayObject&) {
      if (alive.alive()) done();
    };
  }
  gEngine->transitions().to(piece->group, std::move(move));
}

void DropOnTarget::sendHome(const DropPiecePtr& piece, std::function<void()> done) {
  moveTo(piece, piece->home, kHomeMs, engine::easing::outQuad, std::move(done));
}

void DropOnTarget::removePieces() {
  for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) (*it)->group->removeSelf();
  pieces_.clear();
}

}  // namespace zendra
