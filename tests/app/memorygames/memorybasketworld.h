#pragma once
// What the memory and basket tests share: the game world of the game tests
// with a game of any class built from its element on the book's pictures
// ("books/zendra/"), put at the centre of the design space so that its area
// covers the screen, and touches and taps injected at a display object.
#include <memory>
#include <string>

#include "app/games/gametestsupport.h"

namespace zendra::testing {

// The common sounds of the game tests and the game's own in one element.
inline std::string withSound(const std::string& files) {
  std::string sounds = kGameSounds;
  sounds.insert(sounds.rfind("</sound>"), files);
  return sounds;
}

class MemoryBasketWorld : public GameWorld {
 public:
  template <class Game>
  std::shared_ptr<Game> buildGame(const std::string& xml) {
    return build<Game>(xml, "books/zendra/");
  }

  static engine::Point centreOf(const engine::DisplayObject& object) { return object.contentBounds().center(); }

  void touch(engine::TouchPhase phase, engine::Point at) {
    engine().input().injectTouch(phase, at.x, at.y, 1);
    advance(engine::Runtime::kFrameMs);
  }
  void tapAt(engine::Point at) {
    touch(engine::TouchPhase::Began, at);
    touch(engine::TouchPhase::Ended, at);
  }
  void tapOn(const engine::DisplayObject& object) { tapAt(centreOf(object)); }
  // Down at from, one move to to, up there.
  void dragFromTo(engine::Point from, engine::Point to) {
    touch(engine::TouchPhase::Began, from);
    touch(engine::TouchPhase::Moved, to);
    touch(engine::TouchPhase::Ended, to);
  }

  // How many plays of files whose path ends with the name.
  int playsOf(const std::string& name) {
    int count = 0;
    for (const std::string& file : played()) {
      if (file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0) ++count;
    }
    return count;
  }
  int count(const std::string& eventName) const {
    int n = 0;
    for (const auto& e : events) n += e.name == eventName ? 1 : 0;
    return n;
  }
};

}  // namespace zendra::testing
