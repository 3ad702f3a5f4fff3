#pragma once
// What the counting game tests share: the choice games' world with the
// scene item types (images, characters) the boards are built from, and a
// game built in it from the maths pictures' folder and started.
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
};

}  // namespace zendra::testing
