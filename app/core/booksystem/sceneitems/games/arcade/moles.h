#pragma once
// "arcade.moles": whack-a-mole. Moles come out of holes and, unless the
// child taps them while they are out, take an egg, which costs a life.
// Hits raise the score; reaching the running target of hits (each level
// adds its `@molestocomplete`) opens the next level, with its own pace and
// number of moles; levels past the last repeat the last. When the last life
// is lost the game is over: with a level passed it sends "gameCompleted"
// {score: hits, hasSticker: false, hasLevels: false}; at level 1 it asks
// for a better try ("gamebetter.mp3") and starts again from its play
// button.
//
// Each mole is an animation item with the sequences "idle", "coming",
// "takeegg" and "hit"; the last three end after a few loops, and their
// ends drive the mole: idle and waiting -> "coming" -> out -> "hit"
// (scored) or "takeegg" (a life lost, then another hole) -> waiting again.
//
// Sounds: "levelup", "hit", "takeegg", "gameover"; music "gamemusic".
// Events: "gameKO" (an egg taken), "gameOK" (a level passed),
// "gameCompleted".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/animation.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/booksystem/scenelayer.h"

namespace zendra {

class Moles : public GameAbstract {
 public:
  static constexpr double kHoleRaise = 90;   // a hole's spot above its `@top`
  static constexpr double kMoleRight = 30;   // a mole stands right of its hole's spot
  static constexpr double kLifeGap = 70;
  static constexpr double kFadeInMs = 1000;
  static constexpr double kFirstFadeDelayMs = 1000;
  static constexpr double kMoveDelayMs = 2000, kMoveDelaySpreadMs = 3000;
  static constexpr double kMessageMs = 2000;
  static constexpr double kGameOverDelayMs = 2000, kGameOverShownMs = 5000;
  static constexpr double kCompletedMs = 5000, kTryAgainVoiceMs = 4000, kRestartMs = 7000;
  static constexpr double kScoreSpringMs = 700, kScoreSpringFrom = 0.5;

  struct Hole {
    double x = 0, y = 0;
    bool pFree = true;
  };
  struct Level {
    double minAttack = 0, maxAttack = 0, minExposed = 0, maxExposed = 0;
    int maxMoles = 1, molesToComplete = 1;
  };
  struct Mole {
    std::shared_ptr<AnimationItem> item;
    std::size_t pPosition = 0;  // its hole
    int pId = 0;                // from 1
    bool pExposed = false;
    engine::TimerId pTimer = 0;
  };

  Moles() { pGameModule = "arcade.moles"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  // The reset of the board; a game without play button starts here and no
  // mole comes out.
  bool customStartGame() override;
  void destroy() override;

  void nextLevel();
  void activateMole(int number);
  void spriteEvent(const engine::AppEvent& event, int number);
  void removeLive();
  void endGame();
  void addScore();
  void showMessage(const std::string& text, double duration = kMessageMs, double delay = 0);
  bool onMoleTouch(const engine::TouchEvent& event, int number);
  std::optional<std::size_t> giveFreePosition();

  // The values of a level (from 1); the last level for those past it.
  Level levelValues(int level) const;

  std::vector<Hole> pPositions;
  std::vector<Mole> pMoles;
  std::shared_ptr<SimpleText> pScore;
  int pNumber = 0;  // hits
  std::unique_ptr<SceneLayer> pSceneLayer;
  std::vector<std::shared_ptr<engine::Image>> pLives;
  int pIndex = 0;  // lives left
  int pMolesToComplete = 0;
  std::shared_ptr<SimpleText> pMessage;
  Level pCurrent;
  engine::TimerId pTimer2 = 0;

 private:
  void buildHoles(const XmlNodePtr& positions);
  void buildScore(const XmlNodePtr& score);
  void buildMessage(const XmlNodePtr& message);
  void readLevels(const XmlNodePtr& levels);
  void addMole(int number);
  void removeMoles();
  void makeLives();
  // Puts the mole invisible on a free hole and fades it in after the delay;
  // then runs done.
  void placeMole(Mole& mole, double delay, std::function<void()> done = {});
  void stopMole(Mole& mole);
  Mole* moleNumber(int number);
  void cancelTimer2();
  void after(engine::TimerId& slot, double ms, std::function<void()> fn);
  // The mole's one timer, replacing the one pending.
  void moleTimer(Mole& mole, double ms, std::function<void()> fn);

  XmlNodePtr moleXML_;
  XmlNodePtr liveXML_;
  std::vector<Level> levels_;
  int lives_ = 3;
  bool ended_ = false;
};

}  // namespace zendra
