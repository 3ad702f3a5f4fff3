#pragma once
// "maths.football": an operation such as 3+2 and several goals, each marked
// with a number (or another operation of the same value); the child drags
// the ball across a pitch without gravity, walled in at the visible screen
// edges, into the goal that carries the result. A wrong goal sends the ball
// home and the round goes on with the same goals.
//
// Physics: the app's one world, started at build with gravity (0, 0). The
// ball is a dynamic circle pulled by a touch joint while held; let go, it
// slides on without friction and bounces off the walls, and it can still
// score. The goals are static sensors. Every body and joint of the game goes
// on destroy, so the next game finds the world empty.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "engine/display/shapes.h"
#include "engine/physics/body.h"
#include "engine/physics/collisionevent.h"
#include "engine/physics/touchjoint.h"

namespace zendra::maths {

class Football : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.football";
  static constexpr double kWallThickness = 20;
  static constexpr double kSideWallHeight = 960;
  static constexpr double kEndWallWidth = 1433;
  static constexpr double kEndWallLeft = -100;
  static constexpr double kHintOffset = 20;
  static constexpr double kHintMs = 500;
  static constexpr double kGrowMs = 700;
  static constexpr double kShrinkMs = 500;
  static constexpr double kBackHomeDelayMs = 2600;
  static constexpr double kBackHomeMs = 10;
  static constexpr double kSensorShare = 0.8;

  struct Goal {
    engine::GroupPtr group;
    std::shared_ptr<SimpleText> mark;
    int pId = 0;
  };

  Football();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  bool customStartGame() override;
  void nextIteration() override;
  bool onTouchBall(const engine::TouchEvent& event);
  void scoreGoal(std::size_t index, const engine::CollisionEvent& event);
  void destroy() override;

  // The goals' marks in list order before the deal: the result first, then
  // numbers of 1..max that are neither listed nor the result's value, small
  // ones more often. Fewer when max leaves no such number.
  static std::vector<OperationResult> goalMarks(const OperationResult& result, std::size_t goals, int max,
                                                engine::Random& random);

  std::shared_ptr<engine::Image> pBall;
  engine::BodyPtr pBallBody;
  engine::TouchJointPtr pJoint;
  double pOriginalX = 0, pOriginalY = 0;
  std::shared_ptr<SimpleText> pOperation;
  std::optional<OperationGenerator> pOldOperations;
  std::vector<Goal> pSolutions;
  // Index in pSolutions of the right goal.
  std::size_t pSolution = 0;
  std::vector<std::shared_ptr<engine::Rect>> pWalls;
  bool pInputLocked = true;

 private:
  void buildWalls();
  void buildBall(const XmlNodePtr& ball);
  void buildHint();
  void clearGoals();
  void buildGoal(const XmlNodePtr& picture, const OperationResult& mark, int number);
  void releaseBall();
  void backHome();

  std::vector<engine::Point> goalPlaces_;
  bool dragging_ = false;
  int touchId_ = 0;
  bool hintHidden_ = false;
  engine::TimerId homeTimer_ = 0;
};

}  // namespace zendra::maths
