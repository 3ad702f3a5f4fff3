#pragma once
// "core.booksystem.sceneitems.games.gameabstract": the base of every
// mini-game. A game is a scene item of type "game" whose class the item's
// `@gamemodule` names ("maths.series"); the builders make it through the
// item registry (registerGameModule below) and call its build.
//
// The base keeps what every game shares: the game area pGameGroup (a
// `@width` x `@height` area, default 1332 x 960, centred on the game's
// position; positions inside it count from its top-left corner), an
// optional check button, an optional play button on a dark veil, the game's
// sounds by id, the puzzles of the current level, the count of iterations,
// the reactions to a right and a wrong answer and the game events, sent on
// pDisplayGroup:
//   "startgame" { level, sceneName, module, book }   by startGame
//   "gameIterationOK" { iteration, maxiterations }    by goodAnswer, at once
//   "gameKO"                                         by badAnswer, at once
//   "gameCompleted"                                  after the last goodAnswer's delay
//
// A game derives from it and supplies its hooks: build (calling beforeBuild
// first), nextIteration (calling beforeNextIteration first, clearing
// pGameFinished once it accepts input), and where it has them checkResult,
// customStartGame, onTouchPlayButton and destroy (calling afterDestroy
// last). The flow: build -> "startGame" action -> startGame -> [play
// button] -> nextIteration -> goodAnswer / badAnswer -> ... -> destroy.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "app/core/libs/instructions/gesturehint.h"
#include "app/core/libs/itemregistry.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace zendra {

// The voices of a wrong answer, from the current language's folder under
// "resource/speech/".
inline const std::vector<std::string> gGameWrongAudios = {"G_10.mp3", "G_14.mp3"};

// The puzzles of the current level and the 1-based position of the current
// one (0 before the first iteration).
struct XMLPuzzles {
  std::vector<XmlNodePtr> nodes;
  std::size_t pIndex = 0;

  bool empty() const { return nodes.empty(); }
  std::size_t size() const { return nodes.size(); }
};

class GameAbstract : public LayerItem {
 public:
  static inline const std::string kType = "game";
  static inline const std::string kCommonResources = "resource/common/";
  static constexpr double kDefaultWidth = 1332;
  static constexpr double kDefaultHeight = 960;
  static constexpr int kDefaultIterations = 5;
  static constexpr double kAnswerDelayMs = 2500;
  static constexpr double kWrongVoiceDelayMs = 500;
  static constexpr double kVeilAlpha = 0.85;
  static constexpr double kPlayButtonDelayMs = 500;
  static constexpr double kPlayButtonGrowMs = 700;
  static constexpr double kPlayButtonSpringMs = 1000;
  static constexpr double kFirstIterationDelayMs = 1000;

  GameAbstract();
  ~GameAbstract() override;
  GameAbstract(const GameAbstract&) = delete;
  GameAbstract& operator=(const GameAbstract&) = delete;

  // Builds the frame: the game area, the check and play buttons, the sounds
  // and `@iterations`. Every derived build calls it first and returns its
  // result.
  engine::GroupPtr beforeBuild(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                               engine::BaseFolder basePath, SceneItem* parentItem);
  // Starts or restarts the game at a level (1 when none is given): chooses
  // the level's puzzles, sends "startgame", and either pops the play button
  // in on its veil or, without one, starts the first iteration at once
  // (customStartGame when the game has it, else nextIteration).
  void startGame(std::optional<int> level = std::nullopt) override;
  std::optional<int> gameLevel() const override { return pLevel; }
  void dispatchStartGameEvent();
  void loadSoundHandlers();
  // The play button's press: it squashes while held; its release springs it
  // back, hides the veil, stops the voice-over and starts the first
  // iteration 1000 ms later. Always handled.
  virtual bool onTouchPlayButton(const engine::TouchEvent& event);
  // An iteration won: locks input, sends "gameIterationOK", plays "gameok"
  // and runs nextIteration after the delay, or on the last iteration plays
  // "gamecompleted" and sends "gameCompleted" after the delay. Silent plays
  // neither sound.
  void goodAnswer(double delay = kAnswerDelayMs, bool silent = false);
  // A wrong answer: locks input, plays "wrong", sends "gameKO", stops the
  // voice-over, says one of gGameWrongAudios 500 ms later, and runs the
  // callback (when given) after the delay. Without one the lock stays.
  void badAnswer(std::function<void()> callback = {}, double delay = kAnswerDelayMs);
  void setLevel(std::optional<int> level);
  // The puzzles of pLevel: a single `puzzle` whatever its level, of several
  // those whose `@level` (default 1) is pLevel, in document order; shuffled
  // (never into document order) when `@random` is "1".
  void getXMLPuzzles();
  // The next iteration and its puzzle, the puzzles running round.
  void beforeNextIteration();
  // Releases everything the base owns. A destroyed game cancels every
  // running transition of the app (the scene manager's effects are its
  // own and go on).
  void afterDestroy();
  void destroy() override { afterDestroy(); }

  // Hooks of the derived game.
  // The next iteration; the base's does nothing.
  virtual void nextIteration() {}
  // Judges the answer when the check button is released; the base's does
  // nothing.
  virtual void checkResult() {}
  // Starts a game without play button its own way and returns true; the
  // base's returns false, so that startGame runs nextIteration.
  virtual bool customStartGame() { return false; }

  // Plays a sound of pSoundHandlers; an id the game did not load plays
  // nothing.
  void playSound(const std::string& id);
  // Whether the game is alive (not destroyed).
  bool isAlive() const { return life_.alive(); }

  std::string pGameModule = "abstract";
  engine::GroupPtr pGameGroup;
  std::optional<int> pLevel;
  std::map<std::string, engine::SoundHandle> pSoundHandlers;
  bool pGameFinished = false;
  int pIterations = kDefaultIterations;
  int pIteration = 0;
  XMLPuzzles pXMLPuzzles;
  XmlNodePtr pCurrentPuzzle;
  engine::TimerId pTimer = 0;
  engine::GroupPtr pBlackBg;
  std::shared_ptr<engine::Image> pPlayButton;
  SceneItemPtr pCheckButton;
  instructions::GestureHintPtr pInstructions;
  double pWidth = kDefaultWidth;
  double pHeight = kDefaultHeight;

 protected:
  // Replaces pTimer with fn after ms; bound to the game's life.
  void schedule(double ms, std::function<void()> fn);
  void cancelTimer();
  engine::LifeWatch watch() const { return life_.watch(); }

 private:
  void buildArea();
  void buildCheckButton(const XmlNodePtr& checkButtonXML);
  void buildPlayButton(const XmlNodePtr& playButtonXML);
  void popPlayButtonIn();
  void disposeSounds();

  engine::TimerId wrongVoiceTimer_ = 0;
  bool playButtonFocused_ = false;
  bool destroyed_ = false;
  engine::LifeGuard life_;
};

using GameAbstractPtr = std::shared_ptr<GameAbstract>;

// Registers the game class Game under its module path below the games
// folder ("maths.series"), so that an item of type "game" with that
// `@gamemodule` builds a Game.
template <class Game>
void registerGameModule(ItemRegistry& registry, const std::string& gameModule) {
  registry.addGameModule(gameModule, [] { return std::make_shared<Game>(); });
}

}  // namespace zendra
