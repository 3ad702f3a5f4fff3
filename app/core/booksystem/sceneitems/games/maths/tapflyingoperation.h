#pragma once
// "maths.tapflyingoperation": a statement such as 3+2 while things carrying
// numbers fly up from below the screen and fall back; the child taps one
// that carries the result. The longer the result has not come by, the
// likelier the next thing carries it, and the 21st at the latest does.
// Things of an earlier round fly on and count against the current result.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"
#include "app/core/booksystem/sceneitems/simpletext.h"

namespace zendra::maths {

class TapFlyingOperation : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.tapflyingoperation";
  static inline const std::string kStarsFile = "resource/particles/stars.json";
  static constexpr double kStatementGrowMs = 700;
  static constexpr double kFirstSpawnDelayMs = 1000;
  static constexpr double kBelowScreenY = 1400;
  static constexpr int kHighestTop = 200;
  static constexpr int kLowestTop = 300;
  static constexpr int kChanceStep = 5;
  static constexpr double kTappedScale = 0.5;
  static constexpr double kTappedGrowMs = 700;
  static constexpr double kTappedShrinkMs = 500;
  static constexpr double kRetryDelayMs = 100;

  struct FlyingObject {
    engine::GroupPtr group;
    OperationResult pValue;
    bool pTouched = false;
  };
  using FlyingObjectPtr = std::shared_ptr<FlyingObject>;

  TapFlyingOperation();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  bool customStartGame() override;
  void nextIteration() override;
  void destroy() override;

  // Sends one thing on its flight and schedules the next, unless the round
  // is won: then the chain of spawns ends until the next round.
  void createFlyingObject();
  void destroyFlyingObject(const FlyingObjectPtr& object);
  bool onTouchObject(const FlyingObjectPtr& object, const engine::TouchEvent& event);
  // Whether what a thing shows counts as the round's answer: the same value,
  // whether written as a number or as an operation.
  bool isAnswer(const OperationResult& shown) const;

  std::shared_ptr<SimpleText> pOperation;
  OperationResult pSolution = 0;
  int pProb = 0;
  engine::TimerId pCreationTimer = 0;
  std::vector<FlyingObjectPtr> pFlyingObjects;
  // The things fly here, in game-area coordinates, outside the game group
  // whose box would otherwise grow with every flight and shift the board.
  engine::GroupPtr pFlyingLayer;
  bool pRoundWon = false;
  std::optional<OperationGenerator> pOperations;

 private:
  void scheduleSpawn(double ms);
  void cancelSpawn();
  void fly(const engine::GroupPtr& group, const FlyingObjectPtr& object);
  engine::GroupPtr buildObject(const OperationResult& value);
  void fadeTapped(const engine::GroupPtr& group);
  // "flying_right" for a thing that shows the current answer, so that a
  // dump of the screen tells which to tap.
  void nameByAnswer(FlyingObject& object) const;
};

}  // namespace zendra::maths
