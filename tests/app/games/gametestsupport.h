#pragma once
// What the game tests share: the app's world with the bundled assets (the
// common buttons, sounds and voices), a small game that drives the base
// through its rounds and writes down what the base asked of it, and a
// journal of the game events.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/xmlparser.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"
#include "support/appenvironment.h"

namespace zendra::testing {

inline XmlNodePtr parseElement(const std::string& text) {
  XmlDocument document = xmlparser::newParser().ParseXmlText(text);
  if (!document.root || document.root->children().empty()) return nullptr;
  return document.root->children().front();
}

// The game the tests play: each iteration notes its number and the `@id`
// of its puzzle; checkResult judges the answer the test set.
class RoundsGame : public GameAbstract {
 public:
  RoundsGame() { pGameModule = "test.rounds"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override {
    return beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  }
  void nextIteration() override {
    beforeNextIteration();
    rounds.push_back(pCurrentPuzzle ? pCurrentPuzzle->attr("id", "?") : std::string("-"));
    pGameFinished = false;
  }
  void checkResult() override {
    ++checks;
    if (answerIsRight) {
      goodAnswer();
    } else {
      badAnswer();
    }
  }
  bool customStartGame() override {
    if (!startsItsOwnWay) return false;
    ++customStarts;
    return true;
  }

  // The puzzle of each iteration, in order ("-" for none).
  std::vector<std::string> rounds;
  int checks = 0;
  int customStarts = 0;
  bool answerIsRight = true;
  bool startsItsOwnWay = false;
};

struct GameEvent {
  std::string name;
  nlohmann::json params;
  double at = 0;  // ms on the runtime's clock
};

// The application-wide objects a game reaches: the configuration in a
// language, the sounds and the book manager.
inline void installGameGlobals(const std::string& language = "en") {
  gConfig = std::make_unique<Config>(language);
  gConfig->pLanguage = language;
  gSoundManager = std::make_unique<SoundManager>();
  gSoundManager->init();
  gSoundHandlers = std::make_unique<SoundHandlers>();
  gSoundHandlers->load();
  gBookManager = std::make_unique<BookManager>();
}

class GameWorld {
 public:
  GameWorld() { installGameGlobals(); }

  engine::Engine& engine() { return env.engine(); }
  void advance(double ms) { env.advance(ms); }
  double now() { return engine().runtime().now(); }

  // Builds the game from the element and puts it on the stage at the
  // centre of the design space, where its area covers the whole screen.
  template <class Game = RoundsGame>
  std::shared_ptr<Game> build(const std::string& xml, const std::string& resourcePath = "books/none/") {
    auto game = std::make_shared<Game>();
    element = parseElement(xml);
    engine::GroupPtr group = game->build("game", element, resourcePath, engine::BaseFolder::Resource, nullptr);
    if (group) {
      group->x = 666;
      group->y = 480;
      engine().stage().insert(group);
      listen(*group);
    }
    return game;
  }

  void listen(engine::Group& group) {
    for (const char* name : {"startgame", "gameIterationOK", "gameKO", "gameCompleted", "gameOK"}) {
      group.events().addEventListener(name, [this, name](const engine::AppEvent& e) {
        events.push_back({name, e.params, now()});
        return false;
      });
    }
  }

  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }
  std::optional<GameEvent> last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->name == name) return *it;
    }
    return std::nullopt;
  }

  // The files the virtual device played, from "resource/" on.
  std::vector<std::string> played() {
    std::vector<std::string> files;
    for (const auto& e : engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play)) {
      auto at = e.file.find("resource/");
      files.push_back(at == std::string::npos ? e.file : e.file.substr(at));
    }
    return files;
  }
  void clearPlayed() { engine().audio().virtualBackend()->clearLog(); }

  // A whole touch: down at (x, y), up at (upX, upY) or cancelled.
  void press(double x, double y) {
    engine().input().injectTouch(engine::TouchPhase::Began, x, y, 1);
    advance(engine::Runtime::kFrameMs);
  }
  void release(double x, double y, bool cancelled = false) {
    engine().input().injectTouch(cancelled ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, x, y, 1);
    advance(engine::Runtime::kFrameMs);
  }

  AppEnvironment env;
  XmlNodePtr element;
  std::vector<GameEvent> events;
};

// Two squares moving 100 units in 1000 ms: one on the app's transitions,
// one on the scene manager's own (as a scene effect runs).
struct RunningTransitions {
  explicit RunningTransitions(engine::Engine& e)
      : app(engine::make<engine::Rect>(&e.stage(), 0, 0, 10, 10)),
        sceneEffect(engine::make<engine::Rect>(&e.stage(), 0, 0, 10, 10)) {
    engine::TransitionParams move;
    move.set("x", 100);
    move.time = 1000;
    e.transitions().to(app, move);
    e.scenes().transitions().to(sceneEffect, move);
  }
  std::shared_ptr<engine::Rect> app, sceneEffect;
};

// The common sounds every test game loads.
inline const std::string kGameSounds = R"~(<sound>
      <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
      <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
      <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>
    </sound>)~";

}  // namespace zendra::testing
