/*
 * Plays a throwing game: pull the ball back, let go, and it flies the opposite way towards a
 * basket that moves to a new height for each throw. The build sets up the physics world with a
 * floor, the basket's parts and a ball whose body stays inactive until it is thrown. nextIteration
 * puts the ball home and slides the basket, and letThrow opens the aim once the slide ends.
 * throwBall schedules a retry, which score cancels when the ball meets a sensor. pUserCanPlay and
 * pGameFinished are the shared gates: the first allows an aim, the second shuts out aims and
 * collisions after a goal.
 */
#include "app/core/booksystem/sceneitems/games/arcade/simplebasket.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/instructions/drag.h"
#include "engine/core/log.h"
#include "engine/physics/physicsworld.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SIMPLE BASKET";
constexpr double kBallFriction = 1, kBallDensity = 1, kBallBounce = 0.5;
// The drag hint: from the ball towards the lower left.
constexpr double kHintLeft = 150, kHintDown = 120, kHintMs = 500;

}  // namespace

// The fallback serves a missing node as well as an attribute that is missing or not a number.
double SimpleBasket::attrOr(const XmlNodePtr& node, const char* name, double fallback) {
  return node ? toNumber(node->attr(name)).value_or(fallback) : fallback;
}

// Blends linearly, alpha included: t 0 gives a, t 1 gives b, and red going from 1 to 0 is 0.75 at
// t 0.25. Values of t outside 0 to 1 are not clamped here; showMarks caps its own.
engine::Color SimpleBasket::mixColors(const engine::Color& a, const engine::Color& b, double t) {
  return {a.r * (1 - t) + b.r * t, a.g * (1 - t) + b.g * t, a.b * (1 - t) + b.b * t, a.a * (1 - t) + b.a * t};
}

void SimpleBasket::readArrow(const XmlNodePtr& arrow) {
  if (!arrow) return;
  arrow_.file = arrow->value();
  arrow_.width = toNumber(arrow->attr("width"));
  arrow_.height = toNumber(arrow->attr("height"));
  arrow_.color1 = engine::Color::fromHex(arrow->attr("color1", "#ffffff"), {1, 1, 1, 1});
  arrow_.color2 = engine::Color::fromHex(arrow->attr("color2", "#ffffff"), {1, 1, 1, 1});
}

engine::GroupPtr SimpleBasket::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                     engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML || !gEngine) return group;
  // The court comes before the ball so that the basket's back is drawn behind it.
  buildCourt(itemXML);
  buildBall(itemXML->child("ball"));
  // The rim goes over the ball.
  if (pBasketFront) pBasketFront->toFront();
  buildHint();
  return group;
}

void SimpleBasket::buildCourt(const XmlNodePtr& itemXML) {
  gEngine->physics().setGravity(0, kGravityY);
  gEngine->physics().start();
  readArrow(itemXML->child("arrow"));
  buildFloor();
  buildBasket(itemXML->child("basket"));
}

void SimpleBasket::buildFloor() {
  const double top = fromDeviceBottomValue(0);
  // The rectangle is placed by its centre, so half the height is added to bring its upper edge to
  // top.
  pFloor = engine::make<engine::Rect>(pGameGroup.get(), kFloorLeft + kFloorWidth / 2, top + kFloorHeight / 2,
                                      kFloorWidth, kFloorHeight);
  pFloor->isVisible = false;
  pFloor->name = "floor";
  engine::BodyPtr body = gEngine->physics().addBody(pFloor, engine::BodyType::Static);
  if (!body) return;
  // The force of an impact, which floorCollision weighs, is read from the event after the
  // collision.
  body->postCollision().add(
      [this](const engine::CollisionEvent& event) {
        floorCollision(event);
        return false;
      },
      watch());
}

void SimpleBasket::buildBall(const XmlNodePtr& ball) {
  if (!ball) engine::log::error(kTag, "the game \"" + pId + "\" has no ball");
  pBallHome = {attrOr(ball, "left", pWidth / 2), attrOr(ball, "top", pHeight / 2)};
  pBall = newImage(pGameGroup.get(), pResourcePath + (ball ? ball->value() : std::string()), pBasePath,
                   ball ? toNumber(ball->attr("width")) : std::nullopt,
                   ball ? toNumber(ball->attr("height")) : std::nullopt);
  pBall->name = "ball";
  pBall->x = pBallHome.x;
  pBall->y = pBallHome.y;
  // At least 1, so that an image without width still gives a usable circle.
  const double radius = std::max(1.0, pBall->width() / 2);
  pBallBody = gEngine->physics().addBody(
      pBall, engine::BodyType::Dynamic,
      {engine::BodyShape::circle(radius).material(kBallDensity, kBallFriction, kBallBounce)});
  if (pBallBody) {
    pBallBody->setSleepingAllowed(false);
    // An inactive body is left alone by gravity, so the ball hangs at its home until throwBall
    // wakes it.
    pBallBody->setBodyActive(false);
  }
  pBall->touch().add([this](const engine::TouchEvent& event) { return onTouchBall(event); }, watch());
}

void SimpleBasket::buildBasket(const XmlNodePtr& basket) {
  if (!basket) engine::log::error(kTag, "the game \"" + pId + "\" has no basket");
  const engine::Point at{attrOr(basket, "left", pWidth / 2), attrOr(basket, "top", pHeight / 2)};
  // Without these attributes both limits equal the basket's own `@top`, and it stays at one
  // height.
  upper_ = attrOr(basket, "upperposition", at.y);
  down_ = attrOr(basket, "downposition", at.y);
  // y grows downwards, so the upper position is the smaller number; nextIteration draws from
  // upper_ to down_ and needs them in that order.
  if (upper_ > down_) {
    engine::log::error(kTag, "the basket of the game \"" + pId + "\" has its upper position below its lower one");
    std::swap(upper_, down_);
  }
  pBasket = engine::make<engine::Group>(pGameGroup.get());
  pBasket->name = "basket";
  pBasket->x = at.x;
  pBasket->y = at.y;
  if (XmlNodePtr back = basket ? basket->child("back") : nullptr) {
    newImage(pBasket.get(), pResourcePath + back->value(), pBasePath, toNumber(back->attr("width")),
                          toNumber(back->attr("height")));
  }
  if (XmlNodePtr front = basket ? basket->child("front") : nullptr) {
    // The front goes into the game group, not the basket's, so that the ball can pass between back
    // and front. It therefore does not follow the basket by itself, and its offset is kept for
    // moveBasket.
    pBasketFront = newImage(pGameGroup.get(), pResourcePath + front->value(), pBasePath, toNumber(front->attr("width")),
                            toNumber(front->attr("height")));
    pBasketFront->name = "basketfront";
    pBasketFrontTop = attrOr(front, "top", 0);
    pBasketFront->x = at.x + attrOr(front, "left", 0);
    pBasketFront->y = at.y + pBasketFrontTop;
  }
  XmlNodePtr physics = basket ? basket->child("physics") : nullptr;
  std::vector<XmlNodePtr> items = physics ? physics->childList("item") : std::vector<XmlNodePtr>{};
  if (items.empty()) engine::log::error(kTag, "the basket of the game \"" + pId + "\" has no physics items");
  for (const XmlNodePtr& item : items) buildBasketPart(item, at);
  // Only sensors lead to score, so a basket made of solid parts alone is reported.
  const bool scores = std::any_of(pPhysicsBodies.begin(), pPhysicsBodies.end(),
                                  [](const BasketPart& part) { return part.isSensor; });
  if (!items.empty() && !scores) {
    engine::log::error(kTag, "the basket of the game \"" + pId + "\" has no sensor: no throw can score");
  }
}

// Makes one invisible static body, solid or sensor. Its offset from the basket is kept, as it lies
// in the game group and moveBasket has to shift it separately.
void SimpleBasket::buildBasketPart(const XmlNodePtr& item, engine::Point basketAt) {
  BasketPart part;
  part.top = attrOr(item, "top", 0);
  part.isSensor = item->attr("issensor") == "1";
  part.audio = item->attr("audiofile", "");
  const double w = std::max(1.0, attrOr(item, "width", 1)), h = std::max(1.0, attrOr(item, "height", 1));
  part.rect = engine::make<engine::Rect>(pGameGroup.get(), basketAt.x + attrOr(item, "left", 0), basketAt.y + part.top, w, h);
  part.rect->rotation = attrOr(item, "rotation", 0);
  part.rect->alpha = 0;
  part.rect->name = part.isSensor ? "basketsensor" : "basketpart";
  engine::BodyShape shape = engine::BodyShape::box();
  shape.isSensor = part.isSensor;
  part.body = gEngine->physics().addBody(part.rect, engine::BodyType::Static, {shape});
  const std::size_t index = pPhysicsBodies.size();
  if (part.body) {
    // The listener holds an index, since the vector moves its parts as it grows and an address
    // would go stale. The index is read before push_back, so it is the place this part is about to
    // take.
    part.body->collision().add(
        [this, index](const engine::CollisionEvent& event) {
          if (index < pPhysicsBodies.size()) basketItemCollision(pPhysicsBodies[index], event);
          return false;
        },
        watch());
  }
  pPhysicsBodies.push_back(std::move(part));
}

// Shows the pull, not the flight: with the ball at (500, 400) the hint drags to (350, 520), which
// would send the ball up and to the right.
void SimpleBasket::buildHint() {
  instructions::DragParams hint;
  hint.from = {pBallHome.x, pBallHome.y};
  hint.to = {pBallHome.x - kHintLeft, pBallHome.y + kHintDown};
  hint.duration = kHintMs;
  hint.parent = pGameGroup.get();
  pInstructions = std::make_unique<instructions::Drag>(hint);
}

// Readies the next throw. After a miss retry is true and beforeNextIteration is skipped, so the
// same iteration goes on; after a goal it is false.
void SimpleBasket::nextIteration(bool retry) {
  if (!gEngine || !pBall) return;
  if (!retry) beforeNextIteration();
  // Drops a retry that is still pending, which would otherwise pull the ball home in the middle of
  // the new throw.
  cancelTimer();
  removeMarks();
  aiming_ = false;
  // No aim until the basket has arrived; letThrow opens it again.
  pUserCanPlay = false;
  pBall->x = pBallHome.x;
  pBall->y = pBallHome.y;
  pBall->rotation = 0;
  pBall->xScale = pBall->yScale = 1;
  if (pBallBody) {
    // The speed and spin of the last throw would otherwise still be on the body when it is
    // activated again.
    pBallBody->setLinearVelocity(0, 0);
    pBallBody->setAngularVelocity(0);
    pBallBody->setBodyActive(false);
  }
  // The limits are rounded to whole numbers for the draw, so 300.4 and 499.6 draw between 300 and
  // 500.
  const double y = static_cast<double>(gEngine->runtime().random().range(static_cast<long long>(std::lround(upper_)),
                                                                          static_cast<long long>(std::lround(down_))));
  moveBasket(y);
  pGameFinished = false;
  // The hint is gone after the first throw, so later iterations find it null.
  if (pInstructions) pInstructions->startAnimation();
}

// Cancels the object's running move first, so two slides do not fight over y. Using one time and
// one easing for every piece keeps the basket together on its way.
void SimpleBasket::slide(const engine::DisplayObjectPtr& object, double y,
                         std::function<void(engine::DisplayObject&)> done) {
  gEngine->transitions().cancel(object.get());
  engine::TransitionParams move;
  move.set("y", y);
  move.time = kBasketMoveMs;
  move.easing = engine::easing::inOutQuad;
  move.onComplete = std::move(done);
  gEngine->transitions().to(object, std::move(move));
}

// Moves the basket's loose pieces by their offsets: for y 350 a part with top -40 goes to 310.
// Only the group's slide carries the callback, so letThrow runs once per move.
void SimpleBasket::moveBasket(double y) {
  for (const BasketPart& part : pPhysicsBodies) slide(part.rect, y + part.top);
  if (pBasketFront) slide(pBasketFront, y + pBasketFrontTop);
  slide(pBasket, y, [this, alive = watch()](engine::DisplayObject&) {
    if (alive.alive()) letThrow();
  });
}

void SimpleBasket::letThrow() {
  pUserCanPlay = true;
  gEngine->physics().start();
  playSound("whistle");
}

// Turns a touch into a step of the aim without drawing or throwing; onTouchBall acts on the
// result. dx and dy are the whole pull since the touch began, not the change since the last event.
SimpleBasket::AimStep SimpleBasket::aimTouch(bool& aiming, engine::DisplayObject& ball,
                                             const engine::TouchEvent& event) {
  if (pGameFinished || !pUserCanPlay || !gEngine) {
    aiming = false;
    return {};
  }
  // Both points go into the game group's own units, so the pull has the same strength at any
  // screen scale.
  const engine::Point start = pGameGroup->contentToLocal({event.xStart, event.yStart});
  const engine::Point finger = pGameGroup->contentToLocal({event.x, event.y});
  const double dx = finger.x - start.x, dy = finger.y - start.y;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      // With the focus set, the ball keeps getting this touch after the finger has left it.
      gEngine->input().setFocus(&ball, event.id);
      aiming = true;
      break;
    case engine::TouchPhase::Moved:
      if (aiming) return {AimStep::Kind::Aim, dx, dy};
      break;
    case engine::TouchPhase::Ended:
    // A cancelled touch throws just as a lifted finger does, so an aim in progress does not stay
    // open.
    case engine::TouchPhase::Cancelled:
      if (!aiming) break;
      aiming = false;
      gEngine->input().setFocus(nullptr, event.id);
      return {AimStep::Kind::Throw, dx, dy};
  }
  return {};
}

bool SimpleBasket::onTouchBall(const engine::TouchEvent& event) {
  if (!pBall) return true;
  const AimStep step = aimTouch(aiming_, *pBall, event);
  if (step.kind == AimStep::Kind::Aim) showMarks(step.dx, step.dy);
  if (step.kind == AimStep::Kind::Throw) throwBall(step.dx, step.dy);
  return true;
}

// Rebuilds the row of marks at each move of the finger. They point against the pull: for dx -100
// and dy 80 the angle is atan2(-80, 100), about -39 degrees, up and to the right.
void SimpleBasket::showMarks(double dx, double dy) {
  removeMarks();
  const double length = std::hypot(dx, dy);
  const double theta = std::atan2(-dy, -dx);
  // The row grows with the pull, one mark more for each further kMarkStep; a pull shorter than 1
  // shows none.
  for (int k = 0; 1 + kMarkStep * k <= length; ++k) {
    auto mark = newImage(pGameGroup.get(), pResourcePath + arrow_.file, pBasePath, arrow_.width, arrow_.height);
    mark->name = "aimmark";
    mark->rotation = theta * 180 / std::numbers::pi;
    const double distance = kMarkStep * k + kFirstMark;
    mark->x = pBall->x + distance * std::cos(theta);
    mark->y = pBall->y + distance * std::sin(theta);
    // The tint moves from color1 at the first mark towards color2, and stays there once the share
    // reaches 1.
    mark->fill = mixColors(arrow_.color1, arrow_.color2, std::min(kMarkTintStep * k, 1.0));
    pArrows.push_back(std::move(mark));
  }
}

void SimpleBasket::removeMarks() {
  for (auto it = pArrows.rbegin(); it != pArrows.rend(); ++it) (*it)->removeSelf();
  pArrows.clear();
}

// Sends the ball against the pull with a speed in proportion to its length: a pull of (-100, 80)
// gives (100, -80) times kThrowFactor. There is no upper limit here.
void SimpleBasket::throwBall(double dx, double dy) {
  pUserCanPlay = false;
  removeMarks();
  if (pBallBody) {
    pBallBody->setBodyActive(true);
    pBallBody->setLinearVelocity(-kThrowFactor * dx, -kThrowFactor * dy);
    pBallBody->applyAngularImpulse(kSpin);
  }
  // Each throw is taken as a miss until score cancels this timer.
  schedule(kRetryMs, [this] { nextIteration(true); });
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

// A sensor scores whatever the event's phase. score sets pGameFinished, so the further events of
// the same pass are stopped at the first line and one throw gives one goal. Solid parts only make
// their sound, at the start of a contact.
void SimpleBasket::basketItemCollision(const BasketPart& part, const engine::CollisionEvent& event) {
  if (pGameFinished) return;
  if (event.other != pBall) return;
  if (part.isSensor) {
    // Putting the ball away for the next throw ends its contacts, and the
    // world reports that on its next step: that is no goal.
    if (pBallBody && pBallBody->isBodyActive()) score();
    return;
  }
  if (event.phase == "began" && !part.audio.empty()) playSound(part.audio);
}

void SimpleBasket::floorCollision(const engine::CollisionEvent& event) {
  if (pGameFinished) return;
  // The world reports forces over one step; an impact is the impulse of
  // that step. A ball lying on the floor, or settling on it in small hops,
  // gives impulses far below a bounce.
  const double impact = event.force / gEngine->physics().stepRate();
  if (impact > loudBounce_) playSound("basketbounce");
}

// The finished flag is set before anything else, so collisions that follow cannot score again, and
// the pending retry is cancelled before it can take the ball home as a miss.
void SimpleBasket::score() {
  pGameFinished = true;
  cancelTimer();
  playSound("goal");
  const engine::LifeWatch alive = watch();
  if (pDisplayGroup) {
    pDisplayGroup->dispatchEvent("gameIterationOK", {{"iteration", pIteration}, {"maxiterations", pIterations}});
  }
  // A listener may destroy the game while handling the event; nothing of this object may be
  // touched after that.
  if (!alive.alive()) return;
  // With three iterations, goals one and two schedule a new throw and the third sends
  // "gameCompleted" at once.
  if (pIteration < pIterations) {
    schedule(kNextThrowMs, [this] { nextIteration(false); });
  } else if (pDisplayGroup) {
    pDisplayGroup->dispatchEvent("gameCompleted", {{"hasLevels", false}});
  }
}

}  // namespace zendra
