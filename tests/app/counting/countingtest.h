#pragma once
// What the counting game tests share: the choice games' world with the
// scene item types (images, characters) the boards are built from, and a
// game built in it from the maths pictures' folder and started, and a
// finger's drag.
#include <memory>
#include <string>

#include "app/choicegames/choicegamestest.h"
#include "app/core/booksystem/scenelayer.h"

namespace zendra::testing {

class CountingWorld : public ChoiceGameWorld {
 public:
  CountingWorld() { registerCoreItems(itemRegistry()); }

  template <class Game>
  std::shared_ptr<Game> start(const std::string& xml, std::uint64_t seed) {
    engine().runtime().random().seed(seed);
    auto game = build<Game>(xml, "books/zendra/maths/");
    game->startGame();
    return game;
  }

  // A whole drag of one finger from a point to another, then settleMs for
  // what the release starts.
  void dragFinger(engine::Point from, engine::Point to, double settleMs) {
    press(from.x, from.y);
    engine().input().injectTouch(engine::TouchPhase::Moved, to.x, to.y, 1);
    advance(engine::Runtime::kFrameMs);
    release(to.x, to.y);
    advance(settleMs);
  }
};

}  // namespace zendra::testing
