#pragma once
// What the sorting game tests share: a game started on the stage with the
// book's art, whole drags in a few frames, and the sounds played.
#include <algorithm>
#include <memory>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/itemregistry.h"
#include "app/fillthegaps/gameonstage.h"

namespace zendra::testing {

inline const std::string kSortingSounds = R"(<sound>
      <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
      <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
      <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>
      <file id="snap" iscommonresource="1">sound/gamesnap.mp3</file>
      <file id="iterationok" iscommonresource="1">sound/magicspell.mp3</file>
      <file id="completed" iscommonresource="1">sound/crowd.mp3</file>
    </sound>)";

class SortingWorld : public GameWorld {
 public:
  // The games build their characters and buttons as scene items.
  SortingWorld() { registerCoreItems(itemRegistry()); }

  // Presses at from, moves to to in three frames and lets go there.
  void drag(engine::Point from, engine::Point to) {
    press(from.x, from.y);
    for (int k = 1; k <= 3; ++k) {
      engine().input().injectTouch(engine::TouchPhase::Moved, from.x + (to.x - from.x) * k / 3,
                                   from.y + (to.y - from.y) * k / 3, 1);
      advance(engine::Runtime::kFrameMs);
    }
    release(to.x, to.y);
  }
  void tap(engine::Point at) {
    press(at.x, at.y);
    release(at.x, at.y);
  }
  bool playedFile(const std::string& tail) {
    auto files = played();
    return std::any_of(files.begin(), files.end(), [&](const std::string& f) {
      return f.size() >= tail.size() && f.compare(f.size() - tail.size(), tail.size(), tail) == 0;
    });
  }
  std::size_t count(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [&](const GameEvent& e) { return e.name == name; }));
  }
};

}  // namespace zendra::testing
