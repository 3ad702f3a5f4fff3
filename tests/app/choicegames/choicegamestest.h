#pragma once
// What the choice maths game tests share: a game of a given class built
// from its element and put on the stage so that game-area coordinates are
// screen coordinates, taps and touches at a point, and the texts a board
// shows.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/games/gametestsupport.h"

namespace zendra::testing {

class ChoiceGameWorld : public GameWorld {
 public:
  // The game on the stage, the runtime's generator seeded first.
  template <class Game>
  std::shared_ptr<Game> make(const std::string& xml, std::uint64_t seed = 1) {
    engine().runtime().random().seed(seed);
    return build<Game>(xml);
  }

  void tap(double x, double y) {
    press(x, y);
    release(x, y);
  }

  std::size_t count(const std::string& event) const {
    std::size_t n = 0;
    for (const auto& e : events) n += e.name == event;
    return n;
  }
};

inline std::string shownText(const std::shared_ptr<SimpleText>& text) { return text ? text->pTextAsString : ""; }

// The sounds the games play by id, from the common sounds.
inline const std::string kChoiceSounds = R"~(<sound>
      <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
      <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
      <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>
      <file id="gamewrong" iscommonresource="1">sound/gamewrong.mp3</file>
    </sound>)~";

}  // namespace zendra::testing
