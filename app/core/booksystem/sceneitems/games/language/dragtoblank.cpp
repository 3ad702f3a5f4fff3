/*
 * Moves pieces between their homes and the blanks and keeps track of which piece sits where.
 * Touches enter through onPieceTouch, which picks up, follows or drops; a drop either links the
 * piece to a blank and glides it there or sends it home. The two vectors own the pieces and
 * blanks, while the links between them are weak, so neither keeps the other alive. Touch listeners
 * and the removal after a flight home can fire when the board or the piece is gone, so they check
 * life_ and a weak pointer first.
 */
#include "app/core/booksystem/sceneitems/games/language/dragtoblank.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/language/piecehold.h"
#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

double distance(engine::Point a, engine::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Both ends are freed before they are joined. If piece A leaves blank 1 for blank 2, which holds
// B, blank 1 becomes empty and B loses its link but is not moved.
void linkPiece(const DragPiecePtr& piece, const BlankPtr& blank) {
  unlinkPiece(*piece);
  if (auto earlier = blank->pItem.lock()) unlinkPiece(*earlier);
  piece->pBlank = blank;
  blank->pItem = piece;
}

void unlinkPiece(DragPiece& piece) {
  if (auto blank = piece.pBlank.lock()) blank->pItem.reset();
  piece.pBlank.reset();
}

DragToBlank::DragToBlank(engine::Group& area, std::function<bool()> locked, DragToBlankOptions options)
    : area_(area), locked_(std::move(locked)), options_(options) {}

DragToBlank::~DragToBlank() { life_.end(); }

BlankPtr DragToBlank::addBlank(const XmlNode& blankspace, const std::string& folder, engine::Point centre,
                               std::string expects) {
  auto blank = std::make_shared<Blank>();
  blank->pId = std::move(expects);
  blank->image = newImageFromXML(blankspace, folder, &area_);
  blank->image->x = centre.x;
  blank->image->y = centre.y;
  blank->image->name = "blank_" + std::to_string(blanks_.size() + 1) + "_" + blank->pId;
  blanks_.push_back(blank);
  return blank;
}

DragPiecePtr DragToBlank::addPiece(engine::DisplayObjectPtr content, std::string stands, engine::Point home) {
  auto piece = std::make_shared<DragPiece>();
  piece->pId = std::move(stands);
  piece->home = home;
  piece->group = newMagicMoveObject({std::move(content), &area_});
  piece->group->name = "piece_" + piece->pId;
  piece->group->x = home.x;
  piece->group->y = home.y;
  std::weak_ptr<DragPiece> weak = piece;
  // A strong pointer here would make a cycle, as the piece owns the group and the group its
  // listener.
  piece->group->touch().add(
      [this, weak, alive = life_.watch()](const engine::TouchEvent& event) {
        auto held = weak.lock();
        return alive.alive() && held && onPieceTouch(held, event);
      },
      piece->group->watch());
  pieces_.push_back(piece);
  return piece;
}

engine::Point DragToBlank::fingerInArea(const engine::TouchEvent& event) const {
  return area_.contentToLocal({event.x, event.y});
}

bool DragToBlank::onPieceTouch(const DragPiecePtr& piece, const engine::TouchEvent& event) {
  if (!gEngine || piece->pMustDie) return true;
  const bool lifted = event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
  if (locked_ && locked_()) {
    // A piece still held when the game locked is let go home: it must not
    // hang under a lifted finger, nor be seated while the game judges.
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
      // Only the finger that holds the piece moves it; another finger's moves and lifts are
      // ignored.
      if (piece->heldBy == event.id) follow(*piece, event);
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (piece->heldBy == event.id) drop(piece, event);
      break;
  }
  return true;
}

void DragToBlank::pickUp(const DragPiecePtr& piece, const engine::TouchEvent& event) {
  piece->heldBy = event.id;
  piece->offset = piecehold::grab(piece->group, fingerInArea(event), event.id);
  piece->group->changeAnchorPoint(piece->offset.x, piece->offset.y);
  // The blank is free from now on, before the piece is dropped anywhere.
  unlinkPiece(*piece);
}

void DragToBlank::follow(DragPiece& piece, const engine::TouchEvent& event) {
  piecehold::follow(*piece.group, fingerInArea(event), piece.offset);
}

void DragToBlank::letGo(const DragPiecePtr& piece, const engine::TouchEvent& event) {
  piece->heldBy.reset();
  piecehold::release(piece->group, event.id);
  if (options_.pivotBackOnRelease) piece->group->changeAnchorPoint(0, 0);
}

void DragToBlank::drop(const DragPiecePtr& piece, const engine::TouchEvent& event) {
  letGo(piece, event);
  const auto& group = piece->group;
  // pickUp already unlinked the piece, so the blank it came from counts as free and can take it
  // back. Linking before the glide reserves the blank during its 100 ms.
  if (BlankPtr target = dropTarget({group->x, group->y})) {
    linkPiece(piece, target);
    moveTo(*piece, target->centre(), kSnapMs);
  } else {
    sendHome(piece);
  }
}

// Order beats nearness: with blanks centred at x 0 and 200, a drop at 140 on the same height takes
// the first, 140 away, not the second, 60 away. Exactly 150 is already a miss.
BlankPtr DragToBlank::dropTarget(engine::Point at) const {
  for (const BlankPtr& blank : blanks_) {
    if (blank->pItem.expired() && distance(blank->centre(), at) < kSnapDistance) return blank;
  }
  return nullptr;
}

// Uses gEngine unchecked, so callers make sure it exists.
void DragToBlank::moveTo(DragPiece& piece, engine::Point to, double ms, std::function<void()> done) {
  engine::TransitionParams move;
  move.set("x", to.x).set("y", to.y).set("alpha", 1);
  move.time = ms;
  move.easing = engine::easing::outQuad;
  if (done) move.onComplete = [done = std::move(done)](engine::DisplayObject&) { done(); };
  gEngine->transitions().to(piece.group, std::move(move));
}

void DragToBlank::sendHome(const DragPiecePtr& piece) {
  unlinkPiece(*piece);
  if (!gEngine) return;
  if (!options_.removeWhenSentHome) {
    moveTo(*piece, piece->home, options_.homeMs);
    return;
  }
  // Marked before the flight so that a touch on the way cannot pick up a piece about to be
  // removed.
  piece->pMustDie = true;
  std::weak_ptr<DragPiece> weak = piece;
  moveTo(*piece, piece->home, options_.homeMs, [this, weak, alive = life_.watch()] {
    if (auto gone = weak.lock(); gone && alive.alive()) removePiece(gone);
  });
}

// Does not stop at the first mistake, so one check sends all wrong pieces home. With blanks
// expecting 2 and 3 that hold 2 and 4, the 4 flies off, the 2 stays and the answer is false.
// Without blanks the answer is true, so a game with none has to stay locked.
bool DragToBlank::judge() {
  bool right = true;
  for (const BlankPtr& blank : blanks_) {
    DragPiecePtr piece = blank->pItem.lock();
    if (!piece) {
      right = false;
    } else if (piece->pId != blank->pId) {
      right = false;
      sendHome(piece);
    }
  }
  return right;
}

// Callers pass their own copy of the pointer, not the element in pieces_, because erase shifts the
// elements while it compares.
void DragToBlank::removePiece(const DragPiecePtr& piece) {
  unlinkPiece(*piece);
  piece->group->removeSelf();
  std::erase(pieces_, piece);
}

void DragToBlank::removePieces() {
  for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
    unlinkPiece(**it);
    (*it)->group->removeSelf();
  }
  pieces_.clear();
}

void DragToBlank::removeBlanks() {
  for (auto it = blanks_.rbegin(); it != blanks_.rend(); ++it) {
    if (auto piece = (*it)->pItem.lock()) unlinkPiece(*piece);
    (*it)->image->removeSelf();
  }
  blanks_.clear();
}

void DragToBlank::removePiecesInBlanks() {
  // Collected first because removePiece erases from pieces_, which would break a loop running over
  // it.
  std::vector<DragPiecePtr> seated;
  for (const DragPiecePtr& piece : pieces_) {
    if (!piece->pBlank.expired()) seated.push_back(piece);
  }
  for (const DragPiecePtr& piece : seated) removePiece(piece);
}

}  // namespace zendra
