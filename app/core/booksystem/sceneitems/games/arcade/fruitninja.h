#pragma once
// "arcade.fruitninja": slicing thrown pieces. Pieces are thrown in groups
// from their kind's creation box: each rises to a random height while it
// spins and drifts sideways, then falls out of the screen. A swipe across a
// piece slices it, and a fading trail follows the finger everywhere. Kinds
// whose `@value` is below 0 are bombs: slicing one is a wrong answer and
// stops the sideways drift for the answer's delay. `@numitemstocomplete`
// good slices (10) win the round.
//
// The thrower runs on its own timer at the puzzle's interval and throws a
// group only while input is unlocked and no piece is in flight; a group
// holds at most two bombs. The slice effects are emitters under the game's
// resources ("tapmovingobjects/explosion.json" for a bomb,
// "tapmovingobjects/snowexplosion.json" for a good slice), removed once
// their last particle has gone.
//
// Sounds: "throw", "slash1" to "slash3" (the trail), "bomb", "gameok"
// (every good slice), and the base's "wrong", "gameok", "gamecompleted".
// Events: "gameOK" for a good slice that does not end the round; the base's
// "gameIterationOK", "gameCompleted" and "gameKO".
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "engine/display/shapes.h"
#include "engine/particles/emitter.h"

namespace zendra {

class FruitNinja : public GameAbstract {
 public:
  static constexpr double kLandY = 1020;
  static constexpr double kPeakLow = 300, kPeakHigh = 600;
  static constexpr double kTurnBase = 360, kTurnSpread = 1000;
  static constexpr int kMaxBombsInGroup = 2;
  static constexpr int kDefaultItemsToComplete = 10;
  static constexpr double kDefaultValue = 10;
  static constexpr std::size_t kTrailPoints = 5;
  static constexpr double kTrailWidth = 15, kTrailFadeMs = 250;
  static constexpr double kSlashDistance = 20, kSlashQuietMs = 100;
  // A piece without a rise time leaves the board this far past its edges.
  static constexpr double kStraightMargin = 200;

  struct Kind {
    std::string file;
    std::optional<double> width, height;
    double value = kDefaultValue;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;                  // the creation box
    double minSpeedX = 0, maxSpeedX = 0, minSpeedY = 0, maxSpeedY = 0;
    std::optional<std::pair<double, double>> gravity;      // rise time range, ms
    bool isBomb() const { return value < 0; }
  };
  struct Piece {
    std::shared_ptr<engine::Image> image;
    double pSpeedX = 0, pSpeedY = 0;
    double pGravityTime = 0;  // 0: moves in a straight line
    double pPoints = kDefaultValue;
  };
  using PiecePtr = std::shared_ptr<Piece>;

  FruitNinja() { pGameModule = "arcade.fruitninja"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void destroy() override;

  void giveNextPieceGroup(const XmlNodePtr& puzzle);
  PiecePtr createPiece(const XmlNodePtr& puzzle, bool noBombs);
  void targetMissed(const PiecePtr& piece);
  void wrongTarget();
  void destroyObject(const PiecePtr& piece);
  void onEnterFrame();
  void drawSlashLine(const engine::TouchEvent& event);
  bool onObjectTap(const engine::TouchEvent& event, const PiecePtr& piece);

  std::vector<Kind> pXMLObjects;
  std::vector<PiecePtr> pObjects;
  int pNumItems = 0;
  int pNumItemsToComplete = kDefaultItemsToComplete;
  std::deque<engine::Point> pEndPoints;  // content coordinates, newest first
  bool pSlashSoundEnabled = true;
  std::vector<engine::EmitterPtr> pEmitters;
  std::vector<std::weak_ptr<engine::Line>> pTrail;
  engine::TimerId pThrowerTimer = 0;

 private:
  void readKinds(const XmlNodePtr& objects);
  const Kind& drawKind(bool noBombs);
  void launch(Piece& piece, const Kind& kind, double speedFactor);
  void burst(const std::string& file, const Piece& piece);
  void removeEndedEmitters();
  void stopThrower();
  void removeTrail();

  bool bombsOnlyLogged_ = false;
  engine::TimerId slashTimer_ = 0;
};

}  // namespace zendra
