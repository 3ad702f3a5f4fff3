#pragma once
// "arcade.simplebasket": basket throwing. The child pulls back from the
// ball like a slingshot, sees a row of aim marks opposite to the pull, and
// lets go to throw it. Before every throw the basket moves to a random
// height between `@upperposition` and `@downposition`; throwing starts when
// it arrives ("whistle"). The ball touching the basket's sensor scores the
// round ("goal", "gameIterationOK"); a miss is thrown again after 6000 ms,
// without counting. After the last score: "gameCompleted" {hasLevels:
// false}. The game judges its rounds itself, never through goodAnswer.
//
// Physics: the app's one world, started with gravity (0, 35); a floor
// along the bottom of the visible screen that plays "basketbounce" when the
// ball lands on it hard (an impulse above 50 N s in one step; a ball lying
// or settling on it stays silent); the ball a circle that takes part only once
// thrown; the basket static rectangles, one of them at least a sensor.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "engine/display/color.h"
#include "engine/display/shapes.h"
#include "engine/physics/body.h"

namespace zendra {

class SimpleBasket : public GameAbstract {
 public:
  static constexpr double kGravityY = 35;
  static constexpr double kFloorWidth = 1433;
  static constexpr double kFloorHeight = 20;
  static constexpr double kFloorLeft = -100;
  static constexpr double kLoudBounce = 50;  // N s in one step
  static constexpr double kMarkStep = 35;
  static constexpr double kFirstMark = 85;
  static constexpr double kMarkTintStep = 0.2;
  static constexpr double kThrowFactor = 6;
  static constexpr double kSpin = 3000;
  static constexpr double kRetryMs = 6000;
  static constexpr double kNextThrowMs = 2500;
  static constexpr double kBasketMoveMs = 1000;

  // One invisible rectangle of the basket.
  struct BasketPart {
    std::shared_ptr<engine::Rect> rect;
    engine::BodyPtr body;
    double top = 0;  // offset from the basket's y
    bool isSensor = false;
    std::string audio;  // sound id played when the ball starts touching it
  };

  SimpleBasket() { pGameModule = "arcade.simplebasket"; }

  // A number attribute of an element, the fallback when either is missing.
  static double attrOr(const XmlNodePtr& node, const char* name, double fallback);

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override { nextIteration(false); }
  void nextIteration(bool retry);

  void moveBasket(double y);
  // Throwing starts: the world runs and the whistle blows.
  void letThrow();
  bool onTouchBall(const engine::TouchEvent& event);
  virtual void basketItemCollision(const BasketPart& part, const engine::CollisionEvent& event);
  void floorCollision(const engine::CollisionEvent& event);
  // The aim marks for a pull of (dx, dy) from the touch's start.
  void showMarks(double dx, double dy);
  void removeMarks();

  std::shared_ptr<engine::Image> pBall;
  engine::Point pBallHome;
  engine::BodyPtr pBallBody;
  engine::GroupPtr pBasket;
  std::shared_ptr<engine::Image> pBasketFront;
  double pBasketFrontTop = 0;
  std::vector<BasketPart> pPhysicsBodies;
  std::shared_ptr<engine::Rect> pFloor;
  std::vector<std::shared_ptr<engine::Image>> pArrows;
  bool pUserCanPlay = false;

 protected:
  // One touch of the slingshot gesture on a ball: the press takes the
  // touch's focus and starts aiming, a move aims, the release throws; the
  // pull is the finger's travel from the press. While the game takes no
  // throw, nothing happens and aiming stops.
  struct AimStep {
    enum class Kind { None, Aim, Throw };
    Kind kind = Kind::None;
    double dx = 0, dy = 0;
  };
  AimStep aimTouch(bool& aiming, engine::DisplayObject& ball, const engine::TouchEvent& event);

  // The pieces of the board that a variant of the game builds the same way.
  // buildCourt starts the world with gravity and builds the aim marks' look,
  // the floor and the basket of the game's element.
  void buildCourt(const XmlNodePtr& itemXML);
  void buildFloor();
  void buildBasket(const XmlNodePtr& basket);
  void buildHint();
  void slide(const engine::DisplayObjectPtr& object, double y, std::function<void(engine::DisplayObject&)> done = {});

  // The aim marks' picture and colours from the `arrow` element.
  void readArrow(const XmlNodePtr& arrow);
  const engine::Color& arrowColor1() const { return arrow_.color1; }
  const engine::Color& arrowColor2() const { return arrow_.color2; }
  // a * (1 - t) + b * t, channel by channel.
  static engine::Color mixColors(const engine::Color& a, const engine::Color& b, double t);

  double loudBounce_ = kLoudBounce;  // a floor impact above it is heard

 private:
  struct Arrow {
    std::string file;
    std::optional<double> width, height;
    engine::Color color1{1, 1, 1, 1}, color2{1, 1, 1, 1};
  };

  void buildBall(const XmlNodePtr& ball);
  void buildBasketPart(const XmlNodePtr& item, engine::Point basketAt);
  void score();
  void throwBall(double dx, double dy);

  Arrow arrow_;
  double upper_ = 0, down_ = 0;
  bool aiming_ = false;
};

}  // namespace zendra
