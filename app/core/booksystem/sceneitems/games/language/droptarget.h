#pragma once
// "core.booksystem.sceneitems.games.language.droptarget": the drag of the
// drop-on-target word games. Each piece has one target point and a reach;
// a release judges it at once: reached or not, the game decides what
// follows (DropOnTarget only reports). A piece placed right takes no touch
// again. A press picks the piece up (it grows to 1.07 and, for letter
// pieces, sways about the finger); a release shrinks it back.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/widgets/magicmoveobject.h"
#include "engine/anim/easing.h"
#include "engine/core/lifetime.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/display/touchevent.h"

namespace zendra {

struct DropPiece {
  // What the piece shows (a letter, a word, a syllable).
  std::string pId;
  engine::Point home;
  engine::Point target;
  double reach = 150;
  bool pIsSolution = false;
  bool pPlaced = false;
  // Which of the game's sets the piece belongs to (a side, a bee's number).
  int pSet = 0;
  // The piece's group: a magic-move wrapper for letters, a plain group for
  // the bees.
  engine::GroupPtr group;
  std::shared_ptr<MagicMoveObject> magic;
  std::optional<engine::TouchId> heldBy;
  engine::Point offset;
};
using DropPiecePtr = std::shared_ptr<DropPiece>;

class DropOnTarget {
 public:
  static constexpr double kHomeMs = 400;
  static constexpr double kSnapMs = 100;

  struct Hooks {
    // Whether the game takes no input now.
    std::function<bool()> locked;
    // A release: reached says whether the piece lay within reach of its
    // target.
    std::function<void(const DropPiecePtr&, bool reached)> dropped;
    // A pick-up, for the game's own reaction (the bee's animation).
    std::function<void(const DropPiecePtr&)> pickedUp;
  };

  DropOnTarget(engine::Group& area, Hooks hooks);
  ~DropOnTarget();
  DropOnTarget(const DropOnTarget&) = delete;
  DropOnTarget& operator=(const DropOnTarget&) = delete;

  // A letter piece: the content wrapped to sway, its pivot at the finger
  // while held.
  DropPiecePtr addSwayingPiece(engine::DisplayObjectPtr content, std::string shows, engine::Point home);
  // A piece that is the given group itself (no sway, no pivot change).
  DropPiecePtr addPlainPiece(engine::GroupPtr group, std::string shows, engine::Point home);

  bool onPieceTouch(const DropPiecePtr& piece, const engine::TouchEvent& event);
  // Flies the piece to a point (alpha back to 1), then runs done.
  void moveTo(const DropPiecePtr& piece, engine::Point to, double ms, engine::Easing easing,
              std::function<void()> done = {});
  void sendHome(const DropPiecePtr& piece, std::function<void()> done = {});
  bool reaches(const DropPiece& piece) const;

  void removePieces();
  const std::vector<DropPiecePtr>& pieces() const { return pieces_; }

 private:
  DropPiecePtr add(DropPiecePtr piece);
  void pickUp(const DropPiecePtr& piece, const engine::TouchEvent& event);
  void letGo(const DropPiecePtr& piece, const engine::TouchEvent& event);
  engine::Point fingerInArea(const engine::TouchEvent& event) const;

  engine::Group& area_;
  Hooks hooks_;
  std::vector<DropPiecePtr> pieces_;
  engine::LifeGuard life_;
};

}  // namespace zendra
