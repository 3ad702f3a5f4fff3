#pragma once
// What the direction game tests share: a game built on the stage from its
// element with the book's resources, its events journal, and touches.
#include <memory>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "app/games/gametestsupport.h"
#include "app/fillthegaps/gameonstage.h"

namespace zendra::testing {

class DirectionTest : public ::testing::Test {
 protected:
  DirectionTest() { registerCoreItems(itemRegistry()); }

  template <class Game>
  std::shared_ptr<Game> start(const std::string& xml, std::uint64_t seed = 1) {
    world.engine().runtime().random().seed(seed);
    auto game = startOnStage<Game>(world, xml);
    world.events.clear();
    return game;
  }

  int count(const std::string& name) const {
    int n = 0;
    for (const auto& e : world.events) n += e.name == name ? 1 : 0;
    return n;
  }

  void move(double x, double y) {
    world.engine().input().injectTouch(engine::TouchPhase::Moved, x, y, 1);
    world.advance(engine::Runtime::kFrameMs);
  }

  GameWorld world;
};

}  // namespace zendra::testing
