/*
 * Wires a DropOnTarget board to the game's own onDrop and onPickUp, with pGameFinished as the
 * lock.
 */
#include "app/core/booksystem/sceneitems/games/language/droptargetgame.h"

#include <algorithm>

namespace zendra {

void DropTargetGame::makeDrops() {
  DropOnTarget::Hooks hooks;
  hooks.locked = [this] { return pGameFinished; };
  hooks.dropped = [this](const DropPiecePtr& piece, bool reached) { onDrop(piece, reached); };
  hooks.pickedUp = [this](const DropPiecePtr& piece) { onPickUp(piece); };
  pDrops = std::make_unique<DropOnTarget>(*pGameGroup, std::move(hooks));
}

void DropTargetGame::destroy() {
  if (pDrops) pDrops->removePieces();
  afterDestroy();
}

// Only clears the lock; setting pGameFinished before the call is up to the caller.
void DropTargetGame::wrongAnswer(double unlockAfterMs) {
  badAnswer([this] { pGameFinished = false; }, unlockAfterMs);
}

bool DropTargetGame::allPlaced(const std::vector<DropPiecePtr>& pieces) {
  // all_of is true for an empty list, so that case is ruled out first.
  return !pieces.empty() && std::ranges::all_of(pieces, [](const DropPiecePtr& p) { return p->pPlaced; });
}

}  // namespace zendra
