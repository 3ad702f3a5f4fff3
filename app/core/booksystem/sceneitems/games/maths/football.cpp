/*
 * Runs a game in which a ball is dragged into the goal marked with the result of the operation
 * shown. nextIteration draws the operation, builds the goals and puts the ball back; onTouchBall
 * pulls the ball with a touch joint, and a goal's sensor reports the hit to scoreGoal. That locks
 * input and pauses the physics until backHome has returned the ball, or the next round resets
 * both. pSolution is the index of the right goal in pSolutions, so it is valid only for the goals
 * of the current round.
 */
#include "app/core/booksystem/sceneitems/games/maths/football.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/booksystem/sceneitems/games/arcade/airhockey.h"
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/physics/physicsworld.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "FOOTBALL";
// Used in place of a zero scale; a picture 500 wide shrinks to 0.05, too small to see.
constexpr double kTiny = 0.0001;

void scaleTo(const engine::DisplayObjectPtr& object, double x, double y, double ms, engine::Easing easing,
             std::optional<engine::Point> at = std::nullopt) {
  if (!object || !gEngine) return;
  engine::TransitionParams move;
  move.set("xScale", x).set("yScale", y);
  // Without a point the transition leaves x and y alone, so the object scales where it stands.
  if (at) move.set("x", at->x).set("y", at->y);
  move.time = ms;
  move.easing = easing;
  gEngine->transitions().to(object, std::move(move));
}

}  // namespace

Football::Football() { pGameModule = kGameModule; }

engine::GroupPtr Football::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                 engine::BaseFolder basePath, SceneItem* parentItem) {
  pOldOperations.emplace(operationRulesFor("football"), gameRandom());
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML || !gEngine || !pGameGroup) return group;
  // Without gravity the ball does not sink when the finger lets go.
  gEngine->physics().setGravity(0, 0);
  gEngine->physics().start();
  buildWalls();
  if (XmlNodePtr list = itemXML->child("solutions")) {
    // These places serve to aim the hint; the goals themselves are read from the XML again in each
    // round.
    for (const XmlNodePtr& goal : list->childList("solution"))
      goalPlaces_.push_back({attrNumber(*goal, "left"), attrNumber(*goal, "top")});
  }
  if (goalPlaces_.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no goals");
  buildBall(itemXML->child("ball"));
  buildHint();
  XmlNodePtr operation = itemXML->child("operation");
  // The text starts empty because nextIteration fills it in. Without the element it stands at half
  // the width, 100 from the top.
  pOperation = newStyledText(operation, "", *pGameGroup, operation ? attrNumber(*operation, "left") : pWidth / 2,
                             operation ? attrNumber(*operation, "top") : 100);
  pOperation->pDisplayGroup->name = "operation";
  return group;
}

void Football::buildWalls() {
  // Along the visible screen edges, each lying just outside it.
  const double left = fromDeviceLeftValue(0), right = fromDeviceRightValue(0);
  const double top = fromDeviceTopValue(0), bottom = fromDeviceBottomValue(0);
  struct Wall {
    double left, top, width, height;
    const char* name;
  };
  for (const Wall& w : {Wall{left - kWallThickness, 0, kWallThickness, kSideWallHeight, "wall_left"},
                        Wall{right, 0, kWallThickness, kSideWallHeight, "wall_right"},
                        Wall{kEndWallLeft, bottom, kEndWallWidth, kWallThickness, "wall_bottom"},
                        Wall{kEndWallLeft, top - kWallThickness, kEndWallWidth, kWallThickness, "wall_top"}}) {
    // The rect is placed by its centre, hence the added halves: with the visible edge at -50 and a
    // wall 20 thick, the left is -70, the centre -60, and the inner side lies exactly on the edge.
    auto rect = engine::make<engine::Rect>(pGameGroup.get(), w.left + w.width / 2, w.top + w.height / 2, w.width,
                                           w.height);
    rect->isVisible = false;
    rect->name = w.name;
    gEngine->physics().addBody(rect, engine::BodyType::Static);
    pWalls.push_back(std::move(rect));
  }
}

void Football::buildBall(const XmlNodePtr& ball) {
  if (!ball) engine::log::error(kTag, "the game \"" + pId + "\" has no ball");
  // A missing element or attribute puts the ball in the middle. This point is also where
  // nextIteration and backHome return it.
  pOriginalX = ball ? attrNumber(*ball, "left", pWidth / 2) : pWidth / 2;
  pOriginalY = ball ? attrNumber(*ball, "top", pHeight / 2) : pHeight / 2;
  pBall = newImage(pGameGroup.get(), pResourcePath + (ball ? ball->value() : std::string()), pBasePath,
                   ball ? toNumber(ball->attr("width")) : std::nullopt,
                   ball ? toNumber(ball->attr("height")) : std::nullopt);
  pBall->name = "ball";
  pBall->x = pOriginalX;
  pBall->y = pOriginalY;
  // The lower limit of 1 keeps the area, and with it the divisor of the density, above zero for a
  // picture without width.
  const double radius = std::max(1.0, pBall->width() / 2);
  // The air hockey puck's body. Its mass must not be zero: a massless body
  // gets a touch joint of no force and no spring, and the solver's terms for
  // it divide by zero, flinging the ball off on the first step.
  const double metres = radius / gEngine->physics().scale();
  // Mass is density times area, so dividing by the area gives the ball the puck's mass at any
  // picture size. A radius of 60 at a scale of 30 is 2 metres, an area of about 12.57, and the
  // density is the mass divided by that.
  const double density = AirHockey::kPuckMass / (std::numbers::pi * metres * metres);
  pBallBody = gEngine->physics().addBody(
      pBall, engine::BodyType::Dynamic,
      {engine::BodyShape::circle(radius).material(density, AirHockey::kPuckFriction, AirHockey::kPuckBounce)});
  if (pBallBody) {
    // A ball lying still stays awake and ready for the joint, and as a bullet it is checked along
    // its path, so a fast throw does not skip through a wall between two steps.
    pBallBody->setSleepingAllowed(false);
    pBallBody->setBullet(true);
  }
  pBall->touch().add([this](const engine::TouchEvent& e) { return onTouchBall(e); }, watch());
}

void Football::buildHint() {
  // From the ball towards the middle of the goals.
  engine::Point towards{pOriginalX, pOriginalY};
  // Goals at (200, 100) and (600, 100) give (400, 100). Without goals the target stays at the
  // ball, which makes the start and end of the hint the same point.
  if (!goalPlaces_.empty()) {
    towards = {0, 0};
    for (const engine::Point& p : goalPlaces_) towards = {towards.x + p.x, towards.y + p.y};
    const double n = static_cast<double>(goalPlaces_.size());
    towards = {towards.x / n, towards.y / n};
  }
  instructions::DragParams hint;
  hint.from = {pOriginalX - kHintOffset, pOriginalY + kHintOffset};
  hint.to = {towards.x - kHintOffset, towards.y + kHintOffset};
  hint.duration = kHintMs;
  hint.parent = pGameGroup.get();
  pInstructions = std::make_unique<instructions::Drag>(hint);
  pInstructions->startAnimation();
}

bool Football::customStartGame() {
  // The generator is told of the new game before nextIteration asks it for the first operation.
  if (pOldOperations) pOldOperations->onGameStart();
  nextIteration();
  return true;
}

// Returns the right result first, then different wrong numbers from 1 to max. The caller relies on
// that first place to know the right goal after shuffling.
std::vector<OperationResult> Football::goalMarks(const OperationResult& result, std::size_t goals, int max,
                                                 engine::Random& random) {
  if (goals == 0) return {};
  std::vector<OperationResult> marks{result};
  // A result without a value becomes -1, which lies outside 1 to max, so no number is left out.
  const int value = resultValue(result).value_or(-1);
  std::vector<int> free;
  for (int n = 1; n <= max; ++n) {
    if (n != value) free.push_back(n);
  }
  // Ends early when the numbers run out: 5 goals with max 4 and result 3 leave 1, 2 and 4 as wrong
  // marks, so 4 marks come back.
  while (marks.size() < goals && !free.empty()) {
    // Drawing a limit first and then a number up to it favours small numbers: if both draws are
    // even, with max 5 a 1 comes up in about 46 of 100 tries and a 5 in 4. A number already used
    // is drawn again.
    const int k = static_cast<int>(random.upTo(max));
    const int n = static_cast<int>(random.upTo(k));
    auto it = std::find(free.begin(), free.end(), n);
    if (it == free.end()) continue;
    free.erase(it);
    marks.emplace_back(n);
  }
  return marks;
}

void Football::clearGoals() {
  for (Goal& goal : pSolutions) {
    if (goal.mark) goal.mark->destroy();
    if (goal.group) {
      // The body belongs to the sensor, a child of the group, so the children are passed to
      // removeBody before the group goes.
      for (std::size_t i = 0; i < goal.group->numChildren(); ++i) gEngine->physics().removeBody(*goal.group->child(i));
      goal.group->removeSelf();
    }
  }
  pSolutions.clear();
}

void Football::buildGoal(const XmlNodePtr& picture, const OperationResult& mark, int number) {
  Goal goal;
  goal.pId = number;
  goal.group = engine::make<engine::Group>(pGameGroup.get());
  goal.group->name = "goal_" + std::to_string(pSolutions.size() + 1);
  auto image = newElementImage(picture, pResourcePath, pBasePath, *goal.group, kTag);
  XmlNodePtr style = pItemXML->child("solutiontextstyle");
  goal.mark = newStyledText(style, resultText(mark), *goal.group, style ? attrNumber(*style, "left") : 0,
                            style ? attrNumber(*style, "top") : 0);
  goal.group->x = attrNumber(*picture, "left");
  goal.group->y = attrNumber(*picture, "top");
  // The picture is centred on the group; the mark lies on it.
  const double width = image ? image->width() : 0, height = image ? image->height() : 0;
  // The sensor is kSensorShare of the picture in each direction, centred like it; without a
  // picture it is 1 by 1. Being a sensor, it reports the ball without making it bounce.
  auto sensor = engine::make<engine::Rect>(goal.group.get(), 0, 0, std::max(1.0, width * kSensorShare),
                                           std::max(1.0, height * kSensorShare));
  sensor->isVisible = false;
  sensor->name = "sensor";
  // Taken before the push_back below, so it is the place this goal will have. The listener keeps
  // the index rather than a reference, since a growing vector moves its elements.
  const std::size_t index = pSolutions.size();
  if (engine::BodyPtr body = gEngine->physics().addBody(sensor, engine::BodyType::Static,
                                                        {engine::BodyShape::box().sensor()})) {
    body->collision().add(
        [this, index](const engine::CollisionEvent& e) {
          scoreGoal(index, e);
          return false;
        },
        watch());
  }
  pSolutions.push_back(std::move(goal));
}

void Football::nextIteration() {
  beforeNextIteration();
  pGameFinished = false;
  pInputLocked = false;
  if (!pOldOperations || !pItemXML || !gEngine) return;
  clearGoals();
  const std::string operations = puzzleText(pCurrentPuzzle, "operations", "addition", kTag);
  const std::string resultTypes = puzzleText(pCurrentPuzzle, "resulttype", "value", kTag);
  const int max = checkedMax(puzzleWhole(pCurrentPuzzle, "max", 5, kTag));
  const auto op = std::get<NumbersAndKind>(pOldOperations->createComplexOperation(operations, resultTypes, max));
  // Every kind other than "addition" is shown with a minus: 3 and 2 read "3+2" or "3-2".
  pOperation->changeText(std::to_string(op.a) + (op.kind == "addition" ? "+" : "-") + std::to_string(op.b));
  // The joint has to go before the ball is put back, or it would pull the ball towards the finger
  // again. The cancelled transition and the zeroed speed below likewise keep old motion out of the
  // new round.
  releaseBall();
  if (pBall) {
    gEngine->transitions().cancel(pBall.get());
    pBall->x = pOriginalX;
    pBall->y = pOriginalY;
    pBall->xScale = pBall->yScale = 1;
  }
  if (pBallBody) pBallBody->setLinearVelocity(0, 0);
  pOperation->pDisplayGroup->xScale = pOperation->pDisplayGroup->yScale = kTiny;
  scaleTo(pOperation->pDisplayGroup, 1, 1, kGrowMs, engine::easing::outElastic);

  std::vector<XmlNodePtr> pictures;
  if (XmlNodePtr list = pItemXML->child("solutions")) pictures = list->childList("solution");
  const std::vector<OperationResult> marks = goalMarks(op.result, pictures.size(), max, gameRandom());
  if (marks.size() < pictures.size())
    engine::log::error(kTag, "the game \"" + pId + "\" has more goals than @max gives numbers; some stay away");
  // The order holds places in marks counted from 1, so 1 is the right result. With {3, 1, 2} the
  // first picture gets marks[2] and the second marks[0], and pSolution becomes 1. Because
  // pSolution is read before buildGoal appends, it equals the index of the goal about to be built.
  const std::vector<int> order = tablehelper::unsortedTable(static_cast<int>(marks.size()), gameRandom());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int e = order[i];
    if (e == 1) pSolution = pSolutions.size();
    buildGoal(pictures[i], marks[static_cast<std::size_t>(e - 1)], e);
  }
  // The goals were added after the ball and would cover it.
  if (pBall) pBall->toFront();
  // scoreGoal may have left the physics paused.
  gEngine->physics().start();
  playSound("whistle");
}

bool Football::onTouchBall(const engine::TouchEvent& event) {
  if (!gEngine || !pBall) return true;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      if (pInputLocked || !pBallBody || !pBallBody->isValid()) return true;
      // With the focus set, the ball keeps receiving this finger's events even when the finger
      // runs ahead of it.
      gEngine->input().setFocus(pBall.get(), event.id);
      dragging_ = true;
      touchId_ = event.id;
      if (pJoint) pJoint->remove();
      // The joint works in content coordinates, as the touch comes.
      pJoint = gEngine->physics().newTouchJoint(pBallBody, {event.x, event.y});
      pBallBody->setFixedRotation(true);
      pBall->toFront();
      break;
    case engine::TouchPhase::Moved:
      // scoreGoal can end the drag while the finger is still down; its later moves are then
      // ignored.
      if (!dragging_) return true;
      if (pJoint) pJoint->setTarget({event.x, event.y});
      if (!hintHidden_ && pInstructions) pInstructions->hide();
      hintHidden_ = true;
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      releaseBall();
      break;
  }
  return true;
}

// Can be called at any time, also twice: a missing joint is skipped, and the focus is given back
// only while dragging_ says that touchId_ is current.
void Football::releaseBall() {
  if (pJoint) pJoint->remove();
  pJoint.reset();
  if (dragging_ && gEngine) gEngine->input().setFocus(nullptr, touchId_);
  dragging_ = false;
}

void Football::scoreGoal(std::size_t index, const engine::CollisionEvent& event) {
  // Once a goal has been hit the lock discards further contacts, so one shot counts once. Contacts
  // with anything but the ball, and ends of contact, are ignored too.
  if (pInputLocked || event.phase != "began" || event.other != pBall || index >= pSolutions.size()) return;
  releaseBall();
  pInputLocked = true;
  // Paused, so that the simulation does not move the ball while the transition shrinks it into the
  // goal.
  gEngine->physics().pause();
  const Goal& goal = pSolutions[index];
  scaleTo(pBall, kTiny, kTiny / 10, kShrinkMs, engine::easing::linear, engine::Point{goal.group->x, goal.group->y});
  goal.group->xScale = goal.group->yScale = kTiny;
  scaleTo(goal.group, 1, 1, kGrowMs, engine::easing::outElastic);
  if (index == pSolution) {
    playSound("goal");
    goodAnswer();
  } else {
    badAnswer();
  }
  // An earlier timer is replaced, so one shot leads to one return.
  if (homeTimer_) gEngine->timers().cancel(homeTimer_);
  homeTimer_ = gEngine->timers().performWithDelay(
      kBackHomeDelayMs, [this](const engine::Timer&) { backHome(); }, 1, watch());
}

void Football::backHome() {
  homeTimer_ = 0;
  if (!pBall) return;
  // The shrinking writes the same position and scale, so it must stop before the glide home
  // begins.
  gEngine->transitions().cancel(pBall.get());
  engine::TransitionParams move;
  move.set("x", pOriginalX).set("y", pOriginalY).set("xScale", 1).set("yScale", 1);
  move.time = kBackHomeMs;
  move.onComplete = [alive = watch(), this](engine::DisplayObject&) {
    // The transition may outlive the game, so this is checked before any member is touched.
    if (!alive.alive()) return;
    // The body may still have the speed it entered the goal with; it is cleared before the physics
    // resumes, or the ball would shoot off from its home.
    if (pBallBody) pBallBody->setLinearVelocity(0, 0);
    pInputLocked = false;
    gEngine->physics().start();
  };
  gEngine->transitions().to(pBall, std::move(move));
}

void Football::destroy() {
  if (gEngine) {
    if (homeTimer_) gEngine->timers().cancel(homeTimer_);
    homeTimer_ = 0;
    releaseBall();
    clearGoals();
    // The bodies are removed before afterDestroy. pBall is null if build returned early, which the
    // check in the loop covers.
    std::vector<engine::DisplayObjectPtr> bodies(pWalls.begin(), pWalls.end());
    bodies.push_back(pBall);
    for (const auto& object : bodies) {
      if (object) gEngine->physics().removeBody(*object);
    }
  }
  if (pOperation) pOperation->destroy();
  afterDestroy();
}

}  // namespace zendra::maths
