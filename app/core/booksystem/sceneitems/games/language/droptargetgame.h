#pragma once
// "core.booksystem.sceneitems.games.language.droptargetgame": what the
// drop-on-target word games share. Every release is judged at once by the
// game (no check step: a check button of such a game judges nothing, the
// drops do); a piece placed right stays where it was dropped. Built on the
// drag-to-blank game for the word games' shared parts (the word walk,
// styled texts, word pictures and positions), without its blanks.
#include <memory>

#include "app/core/booksystem/sceneitems/games/language/dragtoblankgame.h"
#include "app/core/booksystem/sceneitems/games/language/droptarget.h"

namespace zendra {

class DropTargetGame : public DragToBlankGame {
 public:
  // The drops judge; a check button changes nothing.
  void checkResult() override {}
  // Removes the pieces (ending their sway and trail), then the rest.
  void destroy() override;

  std::unique_ptr<DropOnTarget> pDrops;

 protected:
  // The pieces' drag on the game area; call after beforeBuild.
  void makeDrops();
  // A release of a piece, reached or not.
  virtual void onDrop(const DropPiecePtr& piece, bool reached) = 0;
  // A pick-up; the base's does nothing.
  virtual void onPickUp(const DropPiecePtr&) {}
  // Unlocks the game after ms, once a wrong answer has been heard.
  void wrongAnswer(double unlockAfterMs);
  // Whether every piece of the list is placed.
  static bool allPlaced(const std::vector<DropPiecePtr>& pieces);
};

}  // namespace zendra
