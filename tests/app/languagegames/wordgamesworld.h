#pragma once
// What the word-game tests share: the app's world in a language, with the
// bundled assets or a resource folder of the test's own, the games built
// from an element and placed so that game-area coordinates are screen
// coordinates, touches by the finger, and a journal of the game events.
#include <filesystem>
#include <fstream>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/sceneitems/games/language/syllabicdiccionary.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/system/engine.h"
#include "app/games/gametestsupport.h"
#include "support/appenvironment.h"

namespace zendra::testing {

inline engine::EngineSettings withResources(const std::string& folder) {
  engine::EngineSettings settings;
  settings.resourceFolder = folder;
  return settings;
}

class WordWorld {
 public:
  explicit WordWorld(const std::string& language = "en", engine::EngineSettings settings = {})
      : env(std::move(settings)) {
    installGameGlobals(language);
  }

  engine::Engine& engine() { return env.engine(); }
  void advance(double ms) { env.advance(ms); }

  // Builds the game and puts its group at the centre of the screen, where
  // the game area covers it.
  template <class Game>
  std::shared_ptr<Game> build(const std::string& xml) {
    auto game = std::make_shared<Game>();
    engine::GroupPtr group = game->build("game", parseElement(xml), "books/zendra/", engine::BaseFolder::Resource, nullptr);
    group->x = 666;
    group->y = 480;
    engine().stage().insert(group);
    for (const char* name : {"gameIterationOK", "gameKO", "gameCompleted"}) {
      group->events().addEventListener(name, [this, name](const engine::AppEvent&) {
        events.push_back(name);
        return false;
      });
    }
    return game;
  }

  // A finger's whole drag, one frame a step.
  void drag(engine::Point from, engine::Point to) {
    auto& input = engine().input();
    input.injectTouch(engine::TouchPhase::Began, from.x, from.y, 1);
    advance(engine::Runtime::kFrameMs);
    for (int step = 1; step <= 4; ++step) {
      const double t = step / 4.0;
      input.injectTouch(engine::TouchPhase::Moved, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 1);
      advance(engine::Runtime::kFrameMs);
    }
    input.injectTouch(engine::TouchPhase::Ended, to.x, to.y, 1);
    advance(engine::Runtime::kFrameMs);
  }

  AppEnvironment env;
  std::vector<std::string> events;
};

// A resource folder of the test's own, removed at the end.
class ScratchResources {
 public:
  ScratchResources() {
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("zendra-words-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
  }
  ~ScratchResources() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ScratchResources(const ScratchResources&) = delete;
  ScratchResources& operator=(const ScratchResources&) = delete;

  // Writes a file below the folder.
  void write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((folder_ / name).parent_path());
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  // Makes a folder of the bundled assets (fonts, resource, ...) part of it.
  void linkBundled(const std::string& name) const {
    std::filesystem::create_directories((folder_ / name).parent_path());
    std::filesystem::create_directory_symlink(std::filesystem::path(ZENDRA_ASSETS_DIR) / name, folder_ / name);
  }
  // The bundled app around a dictionary of the test's own.
  void bundledAppWithDictionary(const std::string& json) const {
    for (const char* name : {"fonts", "resource", "books/zendra", "books/common/objects"}) linkBundled(name);
    write(SyllabicDiccionary::kPath, json);
  }
  std::string folder() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
};

}  // namespace zendra::testing
