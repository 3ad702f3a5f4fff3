#pragma once
// What the drag maths game tests share: a whole drag of a finger from one
// point of the game area to another.
#include "app/choicegames/choicegamestest.h"
#include "app/core/booksystem/scenelayer.h"

namespace zendra::testing {

// The choice games' world with the scene item types (images, characters)
// that the drag games build their pieces and figures from.
class DragGameWorld : public ChoiceGameWorld {
 public:
  DragGameWorld() { registerCoreItems(itemRegistry()); }
};

inline void dragFinger(ChoiceGameWorld& world, engine::Point from, engine::Point to) {
  world.press(from.x, from.y);
  world.engine().input().injectTouch(engine::TouchPhase::Moved, to.x, to.y, 1);
  world.advance(engine::Runtime::kFrameMs);
  world.release(to.x, to.y);
}

}  // namespace zendra::testing
