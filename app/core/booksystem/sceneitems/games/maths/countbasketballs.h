#pragma once
// "maths.countbasketballs": a counting variant of basket throwing. Several
// kinds of ball wait beside the fixed basket, each with a target number; the
// child throws balls of each kind into the basket until every kind has
// scored exactly its target, then presses the check button. Every throw
// brings a new ball of its kind 1000 ms later, and a ball scores at most
// once. It reports "arcade.simplebasket" in "startgame".
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/arcade/simplebasket.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "engine/anim/timers.h"
#include "engine/display/image.h"

namespace zendra::maths {

class CountBasketballs : public SimpleBasket {
 public:
  static inline const std::string kGameModule = "maths.countbasketballs";
  static constexpr double kLoudFloorHit = 150;  // N s in one step
  static constexpr double kNewBallMs = 1000;
  static constexpr double kRetryMs = 1000;
  static constexpr double kMarkRadius = 10;
  // Deals whose targets are all 0 are drawn again at most this often.
  static constexpr int kMaxRedeals = 20;

  struct Ball {
    std::shared_ptr<engine::Image> image;
    engine::BodyPtr body;
    XmlNodePtr pXML;
    std::size_t pId = 0;  // its kind, from 0
    bool pScored = false;
    bool aiming = false;
  };
  struct Score {
    std::shared_ptr<SimpleText> text;
    int pValue = 0;  // balls of the kind scored this iteration
  };

  CountBasketballs();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override { nextIteration(false); }
  void nextIteration(bool retry);
  void createBall(const XmlNodePtr& ball, std::size_t kind);
  bool onTouchBall(Ball& ball, const engine::TouchEvent& event);
  void basketItemCollision(const BasketPart& part, const engine::CollisionEvent& event) override;
  void checkResult() override;
  // Cancels every pending ball and removes the game's bodies from the world.
  void destroy() override;

  // The targets in kind order: each drawn from 1..maxPerBall, and 0 from
  // the kind whose addition takes the running total above maxBalls.
  static std::vector<int> capTargets(const std::vector<int>& drawn, int maxBalls);

  std::vector<XmlNodePtr> pKinds;
  std::vector<std::shared_ptr<Ball>> pBalls;
  std::vector<int> pSolution;
  std::vector<Score> pScore;
  std::vector<std::shared_ptr<engine::Circle>> pMarks;
  std::vector<engine::TimerId> pPendingBalls;

 private:
  void dealTargets();
  void clearBoard();
  void showMarks(const Ball& ball, double dx, double dy);
  void clearMarks();
  void throwBall(Ball& ball, double dx, double dy);
};

}  // namespace zendra::maths
