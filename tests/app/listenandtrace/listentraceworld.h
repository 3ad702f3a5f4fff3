#pragma once
// The world of the listen-and-colour and tracing tests: a resource folder
// that joins the bundled assets (the common sounds, voices and characters)
// with this suite's fixtures under "games/", the sound globals, a game
// built on the stage where its area covers the design space, its events,
// and fingers that slide over it.
#include <memory>
#include <string>
#include <vector>

#include "app/colouring/linkedresources.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/libs/itemregistry.h"
#include "app/games/gametestsupport.h"

namespace zendra::testing {

// The palette of the listen-and-colour tests: red and blue, whose names are
// voices of the common speech folder; inner goes inside the menu.
inline std::string spokenMenu(const std::string& inner = "") {
  return R"(<menu>
      <basebutton>palette/base.png</basebutton>
      <basebuttonselected>palette/selected.png</basebuttonselected>
      <buttons>
        <button color="#FF0000" x="1100" y="800">ES_08_04.mp3</button>
        <button color="#0000FF" x="1250" y="800">ES_08_09.mp3</button>
      </buttons>)" +
         inner + "</menu>";
}

class ListenTraceWorld {
 public:
  static inline const std::string kResourcePath = "games/";

  ListenTraceWorld() {
    registerCoreItems(itemRegistry());
    engine().folders().setPath(engine::BaseFolder::Resource, resources.root());
  }

  engine::Engine& engine() { return world.engine(); }
  void advance(double ms) { world.advance(ms); }

  // Builds the game from its element, centred on the design space.
  template <class Game>
  std::shared_ptr<Game> build(const std::string& xml) {
    return world.build<Game>(xml, kResourcePath);
  }

  // The files the virtual device played, from the first "resource/" or
  // "books/" on.
  std::vector<std::string> played() {
    std::vector<std::string> files;
    for (const auto& e : engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play)) {
      std::size_t at = std::min(e.file.find("resource/"), e.file.find("books/"));
      files.push_back(at == std::string::npos ? e.file : e.file.substr(at));
    }
    return files;
  }
  void clearPlayed() { engine().audio().virtualBackend()->clearLog(); }
  bool playedFile(const std::string& tail) {
    for (const std::string& file : played()) {
      if (file.size() >= tail.size() && file.compare(file.size() - tail.size(), tail.size(), tail) == 0) return true;
    }
    return false;
  }

  // A finger put down at the first point, moved through the others one
  // frame each, then lifted.
  void slide(const std::vector<engine::Point>& points) {
    world.press(points.front().x, points.front().y);
    for (const engine::Point& p : points) {
      engine().input().injectTouch(engine::TouchPhase::Moved, p.x, p.y, 1);
      advance(engine::Runtime::kFrameMs);
    }
    world.release(points.back().x, points.back().y);
  }
  // A whole touch at one place: down, then up a frame later.
  void touch(double x, double y) {
    world.press(x, y);
    world.release(x, y);
  }

  int count(const std::string& event) const {
    int n = 0;
    for (const GameEvent& e : world.events) n += e.name == event;
    return n;
  }

  LinkedResources resources{"listenandtrace", "games"};
  GameWorld world;
};

}  // namespace zendra::testing
