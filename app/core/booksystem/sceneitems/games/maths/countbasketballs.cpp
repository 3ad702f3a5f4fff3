/*
 * Runs a round in which the score of each kind of ball must equal a dealt target. build reads the
 * kinds; nextIteration clears the board, deals targets and puts out one resting ball and one
 * target text per kind. A touch passes through onTouchBall to aiming marks or a throw, the throw
 * starts a timer for the next ball of that kind, and contacts with the basket's sensor raise
 * pScore. checkResult then compares pScore with pSolution. pKinds, pSolution and pScore share one
 * index, the kind, which a ball carries as pId.
 */
#include "app/core/booksystem/sceneitems/games/maths/countbasketballs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/instructions/drag.h"
#include "engine/core/log.h"
#include "engine/physics/physicsworld.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "COUNT BASKETBALLS";
constexpr double kBallFriction = 1, kBallDensity = 1, kBallBounce = 0;

engine::Point waitingPlace(const XmlNodePtr& ball) {
  return {SimpleBasket::attrOr(ball, "left", 0), SimpleBasket::attrOr(ball, "top", 0)};
}

}  // namespace

CountBasketballs::CountBasketballs() {
  pGameModule = "arcade.simplebasket";
  loudBounce_ = kLoudFloorHit;
}

engine::GroupPtr CountBasketballs::build(const std::string& id, const XmlNodePtr& itemXML,
                                         const std::string& resourcePath, engine::BaseFolder basePath,
                                         SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML || !gEngine) return group;
  buildCourt(itemXML);
  if (XmlNodePtr balls = itemXML->child("balls")) pKinds = balls->childList("ball");
  if (pKinds.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no balls: nothing to throw");
  if (!pCheckButton) engine::log::error(kTag, "the game \"" + pId + "\" has no check button: it cannot be judged");
  if (pBasketFront) pBasketFront->toFront();
  if (!pKinds.empty()) {
    pBallHome = waitingPlace(pKinds.front());
    buildHint();
  }
  return group;
}

// The running total keeps growing after a kind has been cut to 0, so with positive draws the kinds
// after the first cut get 0 too. Drawn 2, 3, 1 with a cap of 4 give totals 2, 5, 6 and targets 2,
// 0, 0.
std::vector<int> CountBasketballs::capTargets(const std::vector<int>& drawn, int maxBalls) {
  std::vector<int> targets;
  int total = 0;
  for (int n : drawn) {
    total += n;
    targets.push_back(total > maxBalls ? 0 : n);
  }
  return targets;
}

void CountBasketballs::dealTargets() {
  const int maxPerBall = std::max(1, static_cast<int>(attrOr(pCurrentPuzzle, "maxperball", 1)));
  // Without @maxballs the cap is the largest total that can be drawn, so nothing is cut: 3 kinds
  // at 2 per ball give 6.
  const int maxBalls = static_cast<int>(attrOr(pCurrentPuzzle, "maxballs", maxPerBall * static_cast<int>(pKinds.size())));
  // A deal of nothing but zeros would ask for no throw at all: deal again,
  // a bounded number of times (a cap below 1 can never give more).
  for (int attempt = 0; attempt <= kMaxRedeals; ++attempt) {
    std::vector<int> drawn;
    for (std::size_t k = 0; k < pKinds.size(); ++k) {
      drawn.push_back(static_cast<int>(gEngine->runtime().random().range(1, maxPerBall)));
    }
    pSolution = capTargets(drawn, maxBalls);
    // The first kind decides this: with @maxperball 5 and @maxballs 2, a first draw of 4 cuts all
    // kinds to 0 and the loop deals again. If no attempt succeeds, pSolution keeps its zeros and
    // the round still starts.
    if (std::any_of(pSolution.begin(), pSolution.end(), [](int n) { return n > 0; })) return;
  }
  engine::log::error(kTag, "the game \"" + pId + "\" keeps dealing no ball to throw; its @maxballs is too small");
}

// pBalls also holds the balls already thrown this round, so they go too. A body is removed before
// its image, because the image is what the physics world is asked to release.
void CountBasketballs::clearBoard() {
  clearMarks();
  for (auto it = pBalls.rbegin(); it != pBalls.rend(); ++it) {
    gEngine->physics().removeBody(*(*it)->image);
    (*it)->image->removeSelf();
  }
  pBalls.clear();
  for (auto it = pScore.rbegin(); it != pScore.rend(); ++it) it->text->destroy();
  pScore.clear();
}

// A retry skips beforeNextIteration but is otherwise a full new round: the board is cleared and
// new targets are drawn, so the numbers may differ from the failed try.
void CountBasketballs::nextIteration(bool retry) {
  if (!gEngine || pKinds.empty()) return;
  if (!retry) beforeNextIteration();
  // A replacement ball still waiting from the last round would otherwise appear in the new one as
  // a second ball of its kind.
  for (engine::TimerId timer : pPendingBalls) gEngine->timers().cancel(timer);
  pPendingBalls.clear();
  clearBoard();
  dealTargets();
  XmlNodePtr style = pItemXML ? pItemXML->child("textstyle") : nullptr;
  for (std::size_t k = 0; k < pKinds.size(); ++k) {
    createBall(pKinds[k], k);
    const int target = k < pSolution.size() ? pSolution[k] : 0;
    Score score;
    score.text = newStyledText(style, std::to_string(target), *pGameGroup, attrOr(pKinds[k], "scoreleft", 0),
                               attrOr(pKinds[k], "scoretop", 0));
    score.text->pDisplayGroup->name = "target_" + std::to_string(k + 1);
    pScore.push_back(std::move(score));
  }
  pGameFinished = false;
  letThrow();
  if (pInstructions) {
    pInstructions->pDisplayGroup->toFront();
    pInstructions->startAnimation();
  }
}

void CountBasketballs::createBall(const XmlNodePtr& element, std::size_t kind) {
  auto ball = std::make_shared<Ball>();
  ball->pXML = element;
  ball->pId = kind;
  ball->image = newImage(pGameGroup.get(), pResourcePath + element->value(), pBasePath,
                         toNumber(element->attr("width")), toNumber(element->attr("height")));
  ball->image->name = "ball_" + std::to_string(kind + 1);
  const engine::Point at = waitingPlace(element);
  ball->image->x = at.x;
  ball->image->y = at.y;
  // Half of @width, or of the picture's own width when @width is missing, and at least 1 so that
  // the circle is never empty: a width of 80 gives 40.
  const double radius = std::max(1.0, attrOr(element, "width", ball->image->width()) / 2);
  ball->body = gEngine->physics().addBody(
      ball->image, engine::BodyType::Dynamic,
      {engine::BodyShape::circle(radius).material(kBallDensity, kBallFriction, kBallBounce)});
  if (ball->body) {
    ball->body->setSleepingAllowed(false);
    // An inactive body stays out of the simulation, so gravity and flying balls leave the waiting
    // ball in place until throwBall activates it.
    ball->body->setBodyActive(false);
    ball->body->setLinearVelocity(0, 0);
  }
  // The ball owns its image and the image holds this listener, so a shared pointer captured here
  // would keep the ball alive for ever.
  std::weak_ptr<Ball> weak = ball;
  ball->image->touch().add(
      [this, weak](const engine::TouchEvent& event) {
        auto held = weak.lock();
        return held ? onTouchBall(*held, event) : true;
      },
      watch());
  // The new ball was inserted after the basket front, which is raised again so that balls pass
  // behind it.
  if (pBasketFront) pBasketFront->toFront();
  pBalls.push_back(std::move(ball));
}

bool CountBasketballs::onTouchBall(Ball& ball, const engine::TouchEvent& event) {
  const AimStep step = aimTouch(ball.aiming, *ball.image, event);
  if (step.kind == AimStep::Kind::Aim) showMarks(ball, step.dx, step.dy);
  if (step.kind == AimStep::Kind::Throw) throwBall(ball, step.dx, step.dy);
  return true;
}

void CountBasketballs::showMarks(const Ball& ball, double dx, double dy) {
  clearMarks();
  const double length = std::hypot(dx, dy);
  // Both signs are turned so that the marks run against the pull, the way the ball will fly: a
  // pull of -30, 40 points along 30, -40.
  const double theta = std::atan2(-dy, -dx);
  const engine::Color c1 = arrowColor1(), c2 = arrowColor2();
  // A longer pull gives more marks, and a pull shorter than 1 gives none.
  for (int k = 0; 1 + kMarkStep * k <= length; ++k) {
    const double distance = kMarkStep * k + kFirstMark;
    auto mark = engine::make<engine::Circle>(pGameGroup.get(), ball.image->x + distance * std::cos(theta),
                                             ball.image->y + distance * std::sin(theta), kMarkRadius);
    mark->name = "aimmark";
    mark->rotation = theta * 180 / std::numbers::pi;
    mark->fill = mixColors(c1, c2, std::min(kMarkTintStep * k, 1.0));
    pMarks.push_back(std::move(mark));
  }
}

void CountBasketballs::clearMarks() {
  for (auto it = pMarks.rbegin(); it != pMarks.rend(); ++it) (*it)->removeSelf();
  pMarks.clear();
}

void CountBasketballs::throwBall(Ball& ball, double dx, double dy) {
  clearMarks();
  if (ball.body) {
    ball.body->setBodyActive(true);
    // The velocity is the pull reversed and scaled, so pulling twice as far throws twice as fast.
    ball.body->setLinearVelocity(-kThrowFactor * dx, -kThrowFactor * dy);
    ball.body->applyAngularImpulse(kSpin);
  }
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
  // Each throw brings its own new ball; all of them are kept so that the
  // game's end can cancel every one still waiting.
  const XmlNodePtr element = ball.pXML;
  const std::size_t kind = ball.pId;
  // The callback has to erase its own id, which is known only after performWithDelay returns; the
  // shared cell lets it read the id later.
  auto id = std::make_shared<engine::TimerId>(0);
  *id = gEngine->timers().performWithDelay(
      kNewBallMs,
      [this, element, kind, id](const engine::Timer&) {
        std::erase(pPendingBalls, *id);
        createBall(element, kind);
      },
      1, watch());
  pPendingBalls.push_back(*id);
  letThrow();
}

// The sensor counts balls, while the other parts only make their sound when a contact begins. A
// ball that has scored is ignored from then on, so repeated contacts with the sensor cannot count
// it twice.
void CountBasketballs::basketItemCollision(const BasketPart& part, const engine::CollisionEvent& event) {
  if (pGameFinished) return;
  auto it = std::find_if(pBalls.begin(), pBalls.end(),
                         [&](const std::shared_ptr<Ball>& ball) { return ball->image == event.other; });
  if (it == pBalls.end() || (*it)->pScored) return;
  Ball& ball = **it;
  if (part.isSensor) {
    // A ball waiting to be thrown takes no part in the world.
    if (!ball.body || !ball.body->isBodyActive()) return;
    ball.pScored = true;
    if (ball.pId < pScore.size()) ++pScore[ball.pId].pValue;
    return;
  }
  if (event.phase == "began" && !part.audio.empty()) playSound(part.audio);
}

void CountBasketballs::checkResult() {
  if (pGameFinished) return;
  // Set before judging, so a ball dropping in after the press no longer counts and a second press
  // does nothing.
  pGameFinished = true;
  // Sizes are compared first to keep the index in range. A kind must match exactly: one ball too
  // many is as wrong as one too few.
  bool right = pScore.size() == pSolution.size();
  for (std::size_t k = 0; right && k < pScore.size(); ++k) right = pScore[k].pValue == pSolution[k];
  if (right) {
    goodAnswer();
  } else {
    badAnswer([this] { nextIteration(true); }, kRetryMs);
  }
}

// Timers are cancelled and bodies removed while the images and rectangles they refer to are still
// held, before afterDestroy runs.
void CountBasketballs::destroy() {
  if (gEngine) {
    for (engine::TimerId timer : pPendingBalls) gEngine->timers().cancel(timer);
    pPendingBalls.clear();
    clearMarks();
    for (const auto& ball : pBalls) gEngine->physics().removeBody(*ball->image);
    for (const BasketPart& part : pPhysicsBodies) gEngine->physics().removeBody(*part.rect);
    if (pFloor) gEngine->physics().removeBody(*pFloor);
  }
  afterDestroy();
}

}  // namespace zendra::maths
