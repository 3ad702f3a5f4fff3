/*
 * Runs a table game of a puck and two pushers on a physics world, with the opponent driven by a
 * small state machine. build() makes the table and hooks up touches, collisions and the frame
 * event; customStartGame() reads the level and serves. Fingers, the opponent's logic and
 * transitions move the pushers' pictures, and once a frame drive() turns the wanted place into a
 * body speed. Contacts with a pusher lead through hit() to an impulse on the puck, those with an
 * end wall through scoreGoal() to the next serve or the game's end. pActive gates play, and
 * delayed steps go through later(), so destroy() can cancel them.
 */
#include "app/core/booksystem/sceneitems/games/arcade/airhockey.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/booksystem/sceneitems/games/arcade/arcadedraws.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/instructions/drag.h"
#include "engine/core/log.h"
#include "engine/physics/physicsworld.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "AIR HOCKEY";
constexpr double kFramesPerSecond = 1000.0 / engine::Runtime::kFrameMs;
// The table: goal walls at both ends, side walls above and below.
constexpr double kGoalLeftX = -100, kGoalRightX = 1412, kGoalWidth = 20, kGoalHeight = 960;
// Both walls are 20 thick, so the open table reaches from y 176, the lower edge of the top wall,
// down to 788.
constexpr double kSideLeft = -100, kSideWidth = 1433, kSideHeight = 20, kBottomTop = 788, kTopTop = 156;
// Beyond these the puck has left the table through the simulation.
constexpr double kStrayLeft = -200, kStrayRight = 1500, kStrayTop = -100, kStrayBottom = 1060;
constexpr double kDefeatVeilWidth = 1532, kDefeatVeilAlpha = 0.8, kDefeatPictureGap = 100;

engine::Point unitFrom(engine::Point from, engine::Point to) {
  const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
  // Centres that coincide leave the vector as it is.
  if (length == 0) return {dx, dy};
  return {dx / length, dy / length};
}

engine::Point placeOf(const engine::DisplayObject& object) { return {object.x, object.y}; }

}  // namespace

void VelocityTracker::addVelocityPoint(double time, double x, double y) {
  if (samples.size() >= kSamples) samples.erase(samples.begin());
  samples.push_back({time, x, y});
}

// Adds up the speeds of the recent segments instead of averaging them. Points at 0, 10 and 20 ms
// with x 0, 5 and 15 give 0.5 + 1.0 = 1.5 units per ms while they are recent. Fewer than two
// points give 0.
double VelocityTracker::getVelocity(double now) const {
  double sum = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const Sample& a = samples[i - 1];
    const Sample& b = samples[i];
    // A segment counts by its later end; now has to come from the same clock as the touch times.
    if (now - b.time >= kRecentMs) continue;
    const double dt = b.time - a.time;
    // Two points with one time stamp have no speed and would divide by zero.
    if (dt <= 0) continue;
    sum += std::hypot(b.x - a.x, b.y - a.y) / dt;
  }
  return sum;
}

engine::GroupPtr AirHockey::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                  engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML || !gEngine) return group;
  if (itemXML->child("playbutton") || itemXML->child("checkbutton")) {
    engine::log::error(kTag, "the game \"" + pId + "\" starts by itself and judges no check: it needs no play or check button");
  }
  // The table is seen from above, so nothing may pull the puck towards the bottom of the screen.
  gEngine->physics().setGravity(0, 0);
  gEngine->physics().start();
  buildWalls();
  pComputerPusher = buildPusher(itemXML->child("computerpusher"), "computerpusher");
  pUserPusher = buildPusher(itemXML->child("userpusher"), "userpusher");
  buildPuck(itemXML->child("puck"));
  pComputerScore = buildScore(itemXML->child("computerscore"), "computerscore");
  pUserScore = buildScore(itemXML->child("userscore"), "userscore");
  if (pUserPusher.image) {
    pUserPusher.image->touch().add([this](const engine::TouchEvent& e) { return onPusherTouch(e); }, watch());
  }
  if (pUserPusher.body) {
    pUserPusher.body->collision().add(
        [this](const engine::CollisionEvent& e) {
          onPuckCollision(e);
          return false;
        },
        watch());
  }
  if (pComputerPusher.body) {
    pComputerPusher.body->collision().add(
        [this](const engine::CollisionEvent& e) {
          onComputerCollision(e);
          return false;
        },
        watch());
  }
  buildHint();
  gEngine->runtime().events().enterFrame.add(
      [this](const engine::FrameEvent&) {
        onEnterFrame();
        return false;
      },
      watch());
  buildDefeatScreen(itemXML);
  return group;
}

// Takes the top left corner and converts it to the centre the rectangle is made with: the left
// goal wall, at -100 and 0 with size 20 by 960, is centred at (-90, 480). It is invisible but
// still collides, and pWalls keeps it for destroy().
std::shared_ptr<engine::Rect> AirHockey::wall(double left, double top, double width, double height,
                                              const char* name) {
  auto rect = engine::make<engine::Rect>(pGameGroup.get(), left + width / 2, top + height / 2, width, height);
  rect->isVisible = false;
  rect->name = name;
  gEngine->physics().addBody(rect, engine::BodyType::Static);
  pWalls.push_back(rect);
  return rect;
}

void AirHockey::buildWalls() {
  auto left = wall(kGoalLeftX, 0, kGoalWidth, kGoalHeight, "goal_user");
  auto right = wall(kGoalRightX, 0, kGoalWidth, kGoalHeight, "goal_computer");
  wall(kSideLeft, kBottomTop, kSideWidth, kSideHeight, "wall_bottom");
  wall(kSideLeft, kTopTop, kSideWidth, kSideHeight, "wall_top");
  // The opponent's goal is on the left, so the puck at the left wall scores for the user and at
  // the right wall for the computer.
  for (const auto& [goal, scorer] : {std::pair{left, "user"}, std::pair{right, "computer"}}) {
    engine::BodyPtr body = gEngine->physics().bodyOf(*goal);
    if (!body) continue;
    body->collision().add(
        [this, who = std::string(scorer)](const engine::CollisionEvent& e) {
          scoreGoal(e, who);
          return false;
        },
        watch());
  }
}

AirHockey::Pusher AirHockey::buildPusher(const XmlNodePtr& element, const char* name) {
  if (!element) engine::log::error(kTag, "the game \"" + pId + "\" has no " + name);
  Pusher pusher;
  pusher.home = {arcade::numberAttr(element, "left", pWidth / 2), arcade::numberAttr(element, "top", pHeight / 2)};
  pusher.image = newImage(pGameGroup.get(), pResourcePath + (element ? element->value() : std::string()), pBasePath,
                          element ? toNumber(element->attr("width")) : std::nullopt,
                          element ? toNumber(element->attr("height")) : std::nullopt);
  pusher.image->name = name;
  pusher.image->x = pusher.home.x;
  pusher.image->y = pusher.home.y;
  // A kinematic body is moved by its velocity alone: the puck bounces off without pushing it back.
  // Its radius is fixed and does not follow the picture's size.
  pusher.body = gEngine->physics().addBody(pusher.image, engine::BodyType::Kinematic,
                                           {engine::BodyShape::circle(kPusherRadius)});
  if (pusher.body) pusher.body->setSleepingAllowed(false);
  return pusher;
}

void AirHockey::buildPuck(const XmlNodePtr& element) {
  if (!element) engine::log::error(kTag, "the game \"" + pId + "\" has no puck");
  pPuckHome = {arcade::numberAttr(element, "left", pWidth / 2), arcade::numberAttr(element, "top", pHeight / 2)};
  pPuck = newImage(pGameGroup.get(), pResourcePath + (element ? element->value() : std::string()), pBasePath,
                   element ? toNumber(element->attr("width")) : std::nullopt,
                   element ? toNumber(element->attr("height")) : std::nullopt);
  pPuck->name = "puck";
  pPuck->x = pPuckHome.x;
  pPuck->y = pPuckHome.y;
  const double radius = std::max(1.0, pPuck->width() / 2);
  const double metres = radius / gEngine->physics().scale();
  // Mass is density times area, so dividing by the area gives the puck kPuckMass at whatever
  // picture size. With a radius of 30 and 30 units per metre the area is pi, and the density
  // kPuckMass / pi.
  const double density = kPuckMass / (std::numbers::pi * metres * metres);
  pPuckBody = gEngine->physics().addBody(
      pPuck, engine::BodyType::Dynamic,
      {engine::BodyShape::circle(radius).material(density, kPuckFriction, kPuckBounce)});
  if (pPuckBody) {
    pPuckBody->setSleepingAllowed(false);
    // Fast shots must not pass through the thin walls between two steps.
    pPuckBody->setBullet(true);
  }
}

std::shared_ptr<SimpleText> AirHockey::buildScore(const XmlNodePtr& element, const char* id) {
  auto text = std::make_shared<SimpleText>();
  engine::GroupPtr group = text->build(id, element, pResourcePath, pBasePath, nullptr);
  if (!group) return text;
  // Set before the height is read below, so the group is placed by the size of the score and not
  // of the element's own text.
  text->changeText("0");
  group->name = id;
  group->x = arcade::numberAttr(element, "left", pWidth / 2);
  // Its top edge lies the given distance below the top of the screen.
  group->y = fromDeviceTopValue(arcade::numberAttr(element, "fromdevicetop", 0)) + group->contentBounds().height() / 2;
  pGameGroup->insert(group);
  return text;
}

void AirHockey::buildDefeatScreen(const XmlNodePtr& itemXML) {
  pDefeatScreen = engine::make<engine::Group>(pGameGroup.get());
  pDefeatScreen->name = "defeatscreen";
  auto veil = engine::make<engine::Rect>(pDefeatScreen.get(), pWidth / 2, pHeight / 2, kDefeatVeilWidth, pHeight);
  veil->fill = engine::Color{0, 0, 0, kDefeatVeilAlpha};
  XmlNodePtr text = itemXML->child("defeattext");
  pDefeatText = std::make_shared<SimpleText>();
  if (engine::GroupPtr group = pDefeatText->build("defeattext", text, pResourcePath, pBasePath, nullptr)) {
    group->x = arcade::numberAttr(text, "left", pWidth / 2);
    group->y = arcade::numberAttr(text, "top", pHeight / 2);
    pDefeatScreen->insert(group);
    XmlNodePtr picture = itemXML->child("computerpusher");
    auto copy = newImage(pDefeatScreen.get(), pResourcePath + (picture ? picture->value() : std::string()), pBasePath,
                         picture ? toNumber(picture->attr("width")) : std::nullopt,
                         picture ? toNumber(picture->attr("height")) : std::nullopt);
    const engine::Bounds bounds = group->contentBounds();
    copy->x = group->x - bounds.width() / 2 - kDefeatPictureGap;
    copy->y = group->y;
  }
  pDefeatScreen->isVisible = false;
}

void AirHockey::buildHint() {
  instructions::DragParams hint;
  hint.from = {pUserPusher.home.x, pUserPusher.home.y};
  hint.to = {pUserPusher.home.x - kHintLeft, pUserPusher.home.y};
  hint.duration = kHintMs;
  hint.parent = pGameGroup.get();
  pInstructions = std::make_unique<instructions::Drag>(hint);
  pInstructions->startAnimation();
}

void AirHockey::readPuzzle() {
  XmlNodePtr puzzle = pXMLPuzzles.empty() ? nullptr : pXMLPuzzles.nodes.front();
  if (!puzzle) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no puzzle for level " + std::to_string(pLevel.value_or(1)) +
                                 ": the opponent plays with its defaults");
  }
  pBrain.minReactionTime = arcade::numberAttr(puzzle, "minReactionTime", 300);
  pBrain.maxReactionTime = arcade::numberAttr(puzzle, "maxReactionTime", 800);
  pBrain.minforce = arcade::numberAttr(puzzle, "minforce", 50);
  pBrain.maxforce = arcade::numberAttr(puzzle, "maxforce", 80);
  pBrain.serveforce = arcade::numberAttr(puzzle, "serveforce", 40);
  pBrain.speed = arcade::numberAttr(puzzle, "speed", 8);
  // The fraction is cut off and the result is at least 1: 2.9 gives 2, and 0 or less gives 1.
  pScoreToWin = std::max(1, static_cast<int>(arcade::numberAttr(puzzle, "scoretowin", kDefaultScoreToWin)));
}

// Also undoes what a lost game leaves behind: the defeat screen, the finished flag, the points and
// a waiting reaction timer.
bool AirHockey::customStartGame() {
  if (!gEngine || !pPuck) return true;
  readPuzzle();
  if (pDefeatScreen) pDefeatScreen->isVisible = false;
  resetComputerTimer();
  pBrain.status = airhockey::BrainStatus::Idle;
  pActive = false;
  pGameFinished = false;
  resetScore();
  nextPoint(std::nullopt);
  return true;
}

void AirHockey::resetScore() {
  pComputerPoints = pUserPoints = 0;
  if (pComputerScore) pComputerScore->changeText("0");
  if (pUserScore) pUserScore->changeText("0");
}

void AirHockey::nextPoint(const std::optional<std::string>& scorer) {
  playSound("whistle");
  resetGame(scorer);
}

void AirHockey::resetGame(const std::optional<std::string>& scorer) {
  // Stops the opponent, the goals and the finger until the puck lies at its serving place; the end
  // of the puck's move sets it again.
  pActive = false;
  moveTo(pComputerPusher.image, pComputerPusher.home, kHomeMs, engine::easing::outQuad);
  moveTo(pUserPusher.image, pUserPusher.home, kHomeMs, engine::easing::outQuad);
  if (pPuckBody) pPuckBody->setLinearVelocity(0, 0);
  engine::Point spot = pPuckHome;
  if (scorer == "user") {
    // The side that conceded serves: the opponent, from the mirrored spot.
    spot.x = pWidth - pPuckHome.x;
    // Were kServeSpread 50 and the home y 480, draws of 1 and 100 would give 431 and 530.
    spot.y = pPuckHome.y - kServeSpread +
             arcade::drawBetween(gEngine->runtime().random(), 1, 2 * kServeSpread);
  }
  moveTo(pPuck, spot, kServeMs, engine::easing::outQuad, [this] {
    // Cleared a second time, because contacts during the move may have given the puck speed again.
    if (pPuckBody) pPuckBody->setLinearVelocity(0, 0);
    pActive = true;
    pPuck->isVisible = true;
  });
  pBrain.status = airhockey::BrainStatus::MustReact;
}

void AirHockey::moveTo(const engine::DisplayObjectPtr& object, engine::Point to, double ms, engine::Easing easing,
                       std::function<void()> done) {
  if (!object || !gEngine) return;
  gEngine->transitions().cancel(object.get());
  engine::TransitionParams move;
  move.set("x", to.x).set("y", to.y);
  move.time = ms;
  move.easing = easing;
  if (done) {
    // The transition may outlast the game, whose members done uses; the watch keeps it from
    // running then.
    move.onComplete = [alive = watch(), done = std::move(done)](engine::DisplayObject&) {
      if (alive.alive()) done();
    };
  }
  gEngine->transitions().to(object, std::move(move));
}

void AirHockey::later(double ms, std::function<void()> fn) {
  if (!gEngine) return;
  // Drops the ids of timers that are no longer active, so pending_ holds what destroy() still has
  // to cancel and does not grow with each hit.
  std::erase_if(pending_, [](engine::TimerId id) { return !gEngine->timers().isActive(id); });
  pending_.push_back(gEngine->timers().performWithDelay(
      ms, [fn = std::move(fn)](const engine::Timer&) { fn(); }, 1, watch()));
}

engine::Point AirHockey::puckAt() const { return pPuck ? placeOf(*pPuck) : engine::Point{}; }

engine::Point AirHockey::puckVelocity() const { return pPuckBody ? pPuckBody->linearVelocity() : engine::Point{}; }

void AirHockey::drive(Pusher& pusher) {
  if (!pusher.image || !pusher.body || !pusher.body->isValid()) return;
  // The finger or a move put the picture where the pusher should be by the
  // end of this frame; the body goes there at the speed that takes, so the
  // puck meets a moving body. Until the step the picture stays with it.
  const engine::Point at = pGameGroup->contentToLocal(pusher.body->position());
  engine::Point target = placeOf(*pusher.image);
  // Nobody moved the picture since the last step: the goal still stands.
  if (pusher.goal && std::hypot(target.x - at.x, target.y - at.y) < kSamePlace) target = *pusher.goal;
  double dx = target.x - at.x, dy = target.y - at.y;
  const double distance = std::hypot(dx, dy);
  pusher.goal.reset();
  // A target 150 away with a limit of 100 gets a speed for 100 now and stays in goal. In the next
  // frame the picture lies where the body is, so the goal is taken up again and the remaining 50
  // follow.
  if (distance > kMaxDriveStep) {
    // Farther than the world moves a body in one frame: the rest next frame.
    pusher.goal = target;
    dx *= kMaxDriveStep / distance;
    dy *= kMaxDriveStep / distance;
  }
  pusher.image->x = at.x;
  pusher.image->y = at.y;
  // At 60 frames per second, 6 units in a frame become a speed of 360.
  pusher.body->setLinearVelocity(dx * kFramesPerSecond, dy * kFramesPerSecond);
}

void AirHockey::onEnterFrame() {
  if (!gEngine) return;
  if (!pGameFinished && pActive) {
    // Runs before drive(), so the place the opponent picks in this frame already sets its speed.
    stepBrain();
    if (puckStrayed()) {
      engine::log::info(kTag, "Force reset due a physics engine error");
      // Gives no point: naming the user just lets the puck be served from the opponent's side. It
      // also clears pActive, so the check rests until the puck is back.
      nextPoint(std::string("user"));
    } else {
      keepPuckSpeed();
    }
  }
  // Outside the check above, because the moves home also shift the pictures while play is stopped.
  drive(pComputerPusher);
  drive(pUserPusher);
}

// One step per frame of the cycle MustReact, Reacting, FirstResponse, Shoot, Shooting, GoBack,
// GoingBack and back to MustReact. Reacting waits for its timer, Shooting and GoingBack for the
// end of a move, and Idle for the next serve.
void AirHockey::stepBrain() {
  using airhockey::BrainStatus;
  if (!pComputerPusher.image) return;
  switch (pBrain.status) {
    case BrainStatus::MustReact: {
      // Keeps it to one reaction timer: a user's hit can bring MustReact back while the former
      // timer is still waiting, and that one would end the new wait early.
      resetComputerTimer();
      const double ms = arcade::drawAbove(gEngine->runtime().random(), pBrain.minReactionTime, pBrain.maxReactionTime);
      pBrain.pTimer = gEngine->timers().performWithDelay(
          ms,
          [this](const engine::Timer&) {
            pBrain.pTimer = 0;
            pBrain.status = BrainStatus::FirstResponse;
          },
          1, watch());
      pBrain.status = BrainStatus::Reacting;
      break;
    }
    case BrainStatus::FirstResponse: {
      const engine::Point pusher = placeOf(*pComputerPusher.image);
      const engine::Point puck = puckAt();
      const engine::Point followed = airhockey::track(pusher, puck, puckVelocity().x, pBrain.speed);
      pComputerPusher.image->x = followed.x;
      pComputerPusher.image->y = followed.y;
      if (airhockey::mayShoot(pusher, puck)) pBrain.status = BrainStatus::Shoot;
      break;
    }
    case BrainStatus::Shoot:
      shoot();
      break;
    case BrainStatus::GoBack:
      goBack();
      break;
    case BrainStatus::Idle:
    case BrainStatus::Reacting:
    case BrainStatus::Shooting:
    case BrainStatus::GoingBack:
      break;
  }
}

void AirHockey::shoot() {
  using airhockey::BrainStatus;
  gEngine->transitions().cancel(pComputerPusher.image.get());
  const airhockey::Shot shot = airhockey::aimShot(placeOf(*pComputerPusher.image), puckAt(), puckVelocity());
  pBrain.status = BrainStatus::Shooting;
  if (!shot.forward) {
    pBrain.status = BrainStatus::GoBack;
    return;
  }
  later(kHitDelayMs, [this, shot] {
    moveTo(pComputerPusher.image, shot.aim, shot.ms, engine::easing::linear, [this] {
      // Holds only if nothing else happened meanwhile: a user's hit during the shot sets
      // MustReact, and that must stand.
      if (pBrain.status == airhockey::BrainStatus::Shooting) pBrain.status = airhockey::BrainStatus::GoBack;
    });
  });
}

void AirHockey::goBack() {
  pBrain.status = airhockey::BrainStatus::GoingBack;
  moveTo(pComputerPusher.image, pComputerPusher.home, kGoHomeMs, engine::easing::linear, [this] {
    if (pBrain.status == airhockey::BrainStatus::GoingBack) pBrain.status = airhockey::BrainStatus::MustReact;
  });
}

void AirHockey::keepPuckSpeed() {
  if (!pPuckBody) return;
  const engine::Point v = pPuckBody->linearVelocity();
  const double speed = std::hypot(v.x, v.y);
  // Both parts shrink by one factor, so the direction stays: with a limit of 1000, (1200, 1600)
  // has speed 2000 and becomes (600, 800).
  if (speed > kMaxPuckSpeed) pPuckBody->setLinearVelocity(v.x * kMaxPuckSpeed / speed, v.y * kMaxPuckSpeed / speed);
}

bool AirHockey::puckStrayed() const {
  const engine::Point p = puckAt();
  return p.x < kStrayLeft || p.x > kStrayRight || p.y < kStrayTop || p.y > kStrayBottom;
}

void AirHockey::resetComputerTimer() {
  if (pBrain.pTimer && gEngine) gEngine->timers().cancel(pBrain.pTimer);
  pBrain.pTimer = 0;
}

bool AirHockey::onPusherTouch(const engine::TouchEvent& event) {
  if (!pActive || pGameFinished || !gEngine || !pUserPusher.image) return true;
  const engine::Point finger = pGameGroup->contentToLocal({event.x, event.y});
  switch (event.phase) {
    case engine::TouchPhase::Began:
      // With the focus the pusher gets this finger's later events even when it slides off the
      // picture.
      gEngine->input().setFocus(pUserPusher.image.get(), event.id);
      pDragging = true;
      dragId_ = event.id;
      // The grip is kept, so the pusher does not jump to the finger: grabbed at x 1120 while its
      // own x is 1100, it has an offset of -20, and a finger at 1200 puts it at 1180.
      dragOffset_ = {pUserPusher.image->x - finger.x, pUserPusher.image->y - finger.y};
      pVelocityTracker.clear();
      pVelocityTracker.addVelocityPoint(event.time, finger.x, finger.y);
      break;
    case engine::TouchPhase::Moved:
      if (!pDragging) break;
      pUserPusher.image->x = std::max(kUserMinX, finger.x + dragOffset_.x);
      pUserPusher.image->y = finger.y + dragOffset_.y;
      pVelocityTracker.addVelocityPoint(event.time, finger.x, finger.y);
      if (pInstructions) pInstructions->hide();
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      releaseDrag();
      break;
  }
  return true;
}

void AirHockey::releaseDrag() {
  if (pDragging && gEngine) gEngine->input().setFocus(nullptr, dragId_);
  pDragging = false;
  // With no points left getVelocity() gives 0, so a contact after the release adds no impulse.
  pVelocityTracker.clear();
}

// Called for contacts of the user's pusher. The finger's recent speed sets the strength, so a
// pusher held still adds nothing to the plain bounce.
void AirHockey::onPuckCollision(const engine::CollisionEvent& event) {
  if (pUserPusher.pPaused || event.phase != "began" || !pPuck || event.other != pPuck) return;
  hit(pUserPusher, kHitForceFactor * pVelocityTracker.getVelocity(gEngine->runtime().now()), true);
}

void AirHockey::onComputerCollision(const engine::CollisionEvent& event) {
  if (pComputerPusher.pPaused || event.phase != "began" || !pPuck || event.other != pPuck) return;
  double force = arcade::drawAbove(gEngine->runtime().random(), pBrain.minforce, pBrain.maxforce);
  // A puck with little sideways speed is played with the fixed serve force in place of the drawn
  // one.
  if (std::abs(puckVelocity().x) < kSlowPuckVx) force = pBrain.serveforce;
  hit(pComputerPusher, force, false);
}

// The direction is taken at the contact and used after the delay, when puck and pusher have moved
// on. While the user's pusher is paused, scoreGoal() counts no goal either.
void AirHockey::hit(Pusher& pusher, double force, bool childHit) {
  const engine::Point direction = unitFrom(placeOf(*pusher.image), puckAt());
  pusher.pPaused = true;
  // Outside the contact's handling; the pusher stays paused a while so that
  // one contact gives one hit.
  later(kHitDelayMs, [this, &pusher, direction, force, childHit] {
    playSound("shoot");
    if (pPuckBody && pPuckBody->isValid()) {
      // An impulse is mass times the change of speed. Were kSpeedPerForce 10, a force of 50 would
      // mean 500 units per second, or at 30 units per metre about 16.7 metres per second, added to
      // the speed the puck already has.
      const double impulse = force * kSpeedPerForce * pPuckBody->mass() / gEngine->physics().scale();
      pPuckBody->applyLinearImpulse(direction.x * impulse, direction.y * impulse);
    }
    // A hit by the user makes the opponent react anew, whatever it was doing.
    if (childHit) pBrain.status = airhockey::BrainStatus::MustReact;
    later(kPauseAfterHitMs, [&pusher] { pusher.pPaused = false; });
  });
}

void AirHockey::showScore(SimpleText& text, int points) {
  text.changeText(std::to_string(points));
  if (!text.pDisplayGroup || !gEngine) return;
  gEngine->transitions().cancel(text.pDisplayGroup.get());
  text.pDisplayGroup->xScale = text.pDisplayGroup->yScale = kScoreSpringFrom;
  engine::TransitionParams spring;
  spring.set("xScale", 1).set("yScale", 1);
  spring.time = kScoreSpringMs;
  spring.easing = engine::easing::outElastic;
  gEngine->transitions().to(text.pDisplayGroup, std::move(spring));
}

void AirHockey::scoreGoal(const engine::CollisionEvent& event, const std::string& scorer) {
  if (event.phase != "began" || !pPuck || event.other != pPuck) return;
  if (!pActive || pGameFinished || pUserPusher.pPaused) return;
  // From here the same puck cannot score again before the next serve has arrived.
  pActive = false;
  const bool child = scorer == "user";
  playSound(child ? "goal" : "losegame");
  int& points = child ? pUserPoints : pComputerPoints;
  ++points;
  if (auto& text = child ? pUserScore : pComputerScore) showScore(*text, points);
  pPuck->isVisible = false;
  if (points < pScoreToWin) {
    later(kNextPointMs, [this, scorer] { nextPoint(scorer); });
    return;
  }
  pGameFinished = true;
  // Touches are ignored from now on, so lifting the finger would no longer give the focus back.
  releaseDrag();
  later(kNextPointMs, [this, child] {
    if (!child) {
      defeatAnimation1();
    } else if (pDisplayGroup) {
      pDisplayGroup->dispatchEvent("gameCompleted");
    }
  });
}

// A lost game starts over by itself and sends no "gameCompleted"; scoreGoal() sends that for a
// win.
void AirHockey::defeatAnimation1() {
  if (pDefeatScreen) {
    pDefeatScreen->isVisible = true;
    pDefeatScreen->toFront();
  }
  if (gSoundManager) gSoundManager->directPlayVoiceOff("gamebetter.mp3");
  later(kDefeatRestartMs, [this] { startGame(); });
}

void AirHockey::destroy() {
  if (gEngine) {
    // The waiting steps use members of the game, so they are cancelled before its objects go.
    for (engine::TimerId id : pending_) gEngine->timers().cancel(id);
  }
  pending_.clear();
  resetComputerTimer();
  releaseDrag();
  std::vector<engine::DisplayObjectPtr> bodies(pWalls.begin(), pWalls.end());
  bodies.insert(bodies.end(), {pComputerPusher.image, pUserPusher.image, pPuck});
  arcade::removeBodies(bodies);
  afterDestroy();
}

}  // namespace zendra
