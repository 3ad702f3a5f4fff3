/*
 * Runs rounds in which one chain of timed spawns sends up things to tap. nextIteration sets the
 * answer and the statement and starts the chain; createFlyingObject then picks a value, builds the
 * thing, launches it and schedules its own successor. pFlyingObjects holds the things still in
 * play, and one leaves it by finishing its flight or by being tapped. A right tap sets pRoundWon,
 * which stops the chain until the next round, while a wrong one leaves the answer, the odds and
 * the chain as they are.
 */
#include "app/core/booksystem/sceneitems/games/maths/tapflyingoperation.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/particledesigner.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "TAP FLYING OPERATION";

}  // namespace

TapFlyingOperation::TapFlyingOperation() { pGameModule = kGameModule; }

engine::GroupPtr TapFlyingOperation::build(const std::string& id, const XmlNodePtr& itemXML,
                                           const std::string& resourcePath, engine::BaseFolder basePath,
                                           SceneItem* parentItem) {
  pOperations.emplace(operationRulesFor("tapflyingoperation"), gameRandom());
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  pFlyingLayer = std::make_shared<engine::Group>();
  pFlyingLayer->name = "flying";
  // Moves the layer's origin half the game's width left and half its height up, so x values from 1
  // to pWidth, as fly draws them, span the whole width.
  pFlyingLayer->x = -pWidth / 2;
  pFlyingLayer->y = -pHeight / 2;
  // Above the board, below the play button's veil.
  pDisplayGroup->insert(1, pFlyingLayer);
  XmlNodePtr style = itemXML ? itemXML->child("operation") : nullptr;
  // A missing element is only logged: the build goes on with the text at the middle of the width
  // and at top 0.
  if (!style) engine::log::error(kTag, "the game \"" + id + "\" has no operation element");
  const double left = style ? attrNumber(*style, "left") : pWidth / 2;
  const double top = style ? attrNumber(*style, "top") : 0;
  pOperation = newStyledText(style, " ", *pGameGroup, left, top);
  pOperation->pDisplayGroup->name = "statement";
  return group;
}

bool TapFlyingOperation::customStartGame() {
  if (pOperations) pOperations->onGameStart();
  nextIteration();
  return true;
}

void TapFlyingOperation::nextIteration() {
  beforeNextIteration();
  pGameFinished = false;
  pRoundWon = false;
  if (!pOperations) return;
  const int max = puzzleWhole(pCurrentPuzzle, "max", 5, kTag);
  const std::string operations = puzzleText(pCurrentPuzzle, "operations", "addition", kTag);
  const std::string resultTypes = puzzleText(pCurrentPuzzle, "resulttype", "value", kTag);
  const auto op = std::get<NumbersAndKind>(pOperations->createComplexOperation(operations, resultTypes, max));
  pSolution = op.result;
  pProb = 0;
  // Things still in flight are judged against the new answer.
  for (const FlyingObjectPtr& object : pFlyingObjects) nameByAnswer(*object);
  const std::string sign = op.kind == "addition" ? "+" : "-";
  const std::string sum = std::to_string(op.a) + sign + std::to_string(op.b);
  std::string statement = sum;
  // A game without a level counts as level 1. Other levels keep the sum, such as 3+2, as the
  // statement.
  if (pLevel.value_or(1) == 1) {
    // Level 1 shows the result itself; a puzzle that asks for rewrites
    // still asks a sum when the result is too small to have one.
    const bool asksRewrites = resultTypes.find("operation") != std::string::npos;
    statement = asksRewrites && std::holds_alternative<int>(pSolution) ? sum : resultText(pSolution);
  }
  if (pOperation && gEngine) {
    pOperation->changeText(statement);
    engine::GroupPtr text = pOperation->pDisplayGroup;
    // A growth still running from the last round would go on changing the scale, so it is
    // cancelled before the text is set tiny and grown again.
    gEngine->transitions().cancel(text.get());
    text->xScale = text->yScale = 0.0001;
    engine::TransitionParams grow;
    grow.set("xScale", 1).set("yScale", 1);
    grow.time = kStatementGrowMs;
    grow.easing = engine::easing::outElastic;
    gEngine->transitions().to(text, std::move(grow));
  }
  // Also replaces a spawn still pending from the round before, so two chains never run side by
  // side.
  scheduleSpawn(kFirstSpawnDelayMs);
}

void TapFlyingOperation::scheduleSpawn(double ms) {
  cancelSpawn();
  if (!gEngine) return;
  pCreationTimer = gEngine->timers().performWithDelay(
      ms,
      [this](const engine::Timer&) {
        // The timer has fired, so its id is forgotten first; createFlyingObject schedules the next
        // spawn, and scheduleSpawn would otherwise cancel this spent id.
        pCreationTimer = 0;
        createFlyingObject();
      },
      1, watch());
}

void TapFlyingOperation::cancelSpawn() {
  if (pCreationTimer && gEngine) gEngine->timers().cancel(pCreationTimer);
  pCreationTimer = 0;
}

// Equal text is enough, which also covers an answer for which resultValue gives no number.
// Otherwise both must have the same number, and a shown result without one does not match.
bool TapFlyingOperation::isAnswer(const OperationResult& shown) const {
  if (resultText(shown) == resultText(pSolution)) return true;
  std::optional<int> value = resultValue(shown);
  return value && value == resultValue(pSolution);
}

void TapFlyingOperation::nameByAnswer(FlyingObject& object) const {
  if (object.group) object.group->name = isAnswer(object.pValue) ? "flying_right" : "flying";
}

void TapFlyingOperation::createFlyingObject() {
  if (pRoundWon || !pFlyingLayer) return;
  const int max = puzzleWhole(pCurrentPuzzle, "max", 5, kTag);
  OperationResult value = randomWhole(1, std::max(max, 1));
  pProb += kChanceStep;
  // The chance grows by 5 points with each thing: the first needs a draw below 5, so 4 in 100, the
  // 20th a draw below 100, and at the 21st pProb is 105 and no draw can fail. An ordinary random
  // value may equal the answer too, and that does not reset pProb.
  if (randomWhole(1, 100) < pProb) {
    // A rewrite answer flies as its number: the thing to find is the value
    // of the sum, not the sum written again.
    const std::optional<int> number = resultValue(pSolution);
    value = number ? OperationResult(*number) : pSolution;
    pProb = 0;
  }
  auto object = std::make_shared<FlyingObject>();
  object->pValue = value;
  object->group = buildObject(value);
  // Without a group nothing is scheduled either, so the chain stops here until a round starts it
  // again.
  if (!object->group) return;
  nameByAnswer(*object);
  object->group->touch().add(
      [this, weak = std::weak_ptr<FlyingObject>(object)](const engine::TouchEvent& event) {
        FlyingObjectPtr tapped = weak.lock();
        return tapped ? onTouchObject(tapped, event) : false;
      },
      watch());
  pFlyingObjects.push_back(object);
  fly(object->group, object);
  const int soonest = puzzleWhole(pCurrentPuzzle, "mincreationtime", 1000, kTag);
  // The shortest wait is passed as the fallback for the longest, so a puzzle that gives only
  // mincreationtime spawns at a fixed pace.
  const int latest = puzzleWhole(pCurrentPuzzle, "maxcreationtime", soonest, kTag);
  scheduleSpawn(randomWhole(std::max(soonest, 0), latest));
}

engine::GroupPtr TapFlyingOperation::buildObject(const OperationResult& value) {
  std::vector<XmlNodePtr> items;
  if (pItemXML) {
    if (XmlNodePtr objects = pItemXML->child("objects")) items = objects->childList("item");
  }
  if (items.empty()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no objects to fly");
    return nullptr;
  }
  XmlNodePtr item = items[static_cast<std::size_t>(randomWhole(1, static_cast<int>(items.size())) - 1)];
  auto group = std::make_shared<engine::Group>();
  pFlyingLayer->insert(group);
  newElementImage(item, pResourcePath, pBasePath, *group, kTag);
  XmlNodePtr style = pItemXML->child("textstyle");
  auto label = newStyledText(style, resultText(value), *group, 0, 0);
  const std::vector<std::string> colours = styleColours(style);
  // One colour of the style is drawn at random for each thing; with none listed the label stays as
  // newStyledText made it.
  if (!colours.empty()) {
    const engine::Color c = hex2rgb(colours[static_cast<std::size_t>(randomWhole(1, static_cast<int>(colours.size())) - 1)]);
    label->setTextColor(c.r, c.g, c.b);
  }
  return group;
}

// Across the screen at an even pace while rising and falling back below it.
void TapFlyingOperation::fly(const engine::GroupPtr& group, const FlyingObjectPtr& object) {
  if (!gEngine) return;
  const int width = static_cast<int>(pWidth);
  group->x = randomWhole(1, width);
  group->y = kBelowScreenY;
  const int soonest = puzzleWhole(pCurrentPuzzle, "minspeed", 3000, kTag);
  // At least 2 ms, so that each half of the flight lasts at least 1 ms.
  const double flight = randomWhole(std::max(soonest, 2), puzzleWhole(pCurrentPuzzle, "maxspeed", soonest, kTag));
  engine::TransitionParams across;
  across.set("x", randomWhole(1, width));
  across.time = flight;
  // Only this transition spans the whole flight, so it does the clean-up at the end. The weak
  // pointer makes it do nothing for an object that has already been dropped.
  across.onComplete = [this, weak = std::weak_ptr<FlyingObject>(object)](engine::DisplayObject&) {
    if (FlyingObjectPtr done = weak.lock()) destroyFlyingObject(done);
  };
  gEngine->transitions().to(group, std::move(across));
  engine::TransitionParams rise;
  // For a flight of 4000 ms, y slows down from 1400 to a height between 200 and 300 in the first
  // 2000 ms, then the delayed fall speeds up back to 1400 in the rest, while x moves evenly
  // throughout.
  rise.set("y", randomWhole(kHighestTop, kLowestTop));
  rise.time = flight / 2;
  rise.easing = engine::easing::outQuad;
  gEngine->transitions().to(group, std::move(rise));
  engine::TransitionParams fall;
  fall.set("y", kBelowScreenY);
  fall.time = flight / 2;
  fall.delay = flight / 2;
  fall.easing = engine::easing::inQuad;
  gEngine->transitions().to(group, std::move(fall));
}

// Pass a pointer of your own, as fly's callback does, not a reference to an element of
// pFlyingObjects: the erase would change that element before its group is read.
void TapFlyingOperation::destroyFlyingObject(const FlyingObjectPtr& object) {
  std::erase(pFlyingObjects, object);
  if (object->group) object->group->removeSelf();
}

bool TapFlyingOperation::onTouchObject(const FlyingObjectPtr& object, const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Began) return false;
  if (pGameFinished || object->pTouched || !gEngine) return true;
  object->pTouched = true;
  // Out of the list, the tapped thing is no longer renamed when the next round changes the answer.
  std::erase(pFlyingObjects, object);
  if (gSoundManager) gSoundManager->stopVoiceOff();
  fadeTapped(object->group);
  if (isAnswer(object->pValue)) {
    // A spawn timer may still be pending; when it fires, createFlyingObject sees this flag and
    // returns without scheduling another.
    pRoundWon = true;
    engine::EmitterPtr stars = particledesigner::newEmitter(kStarsFile);
    if (stars) {
      // The stars go into the same layer as the thing, so its coordinates can be used unchanged.
      stars->x = object->group->x;
      stars->y = object->group->y;
      pFlyingLayer->insert(stars);
    }
    // goodAnswer plays "gameok" itself before the last round; the last
    // plays it here, before the game's completion sound.
    if (pIteration >= pIterations) playSound("gameok");
    goodAnswer();
  } else {
    playSound("gamewrong");
    badAnswer([this] { pGameFinished = false; }, kRetryDelayMs);
  }
  return true;
}

// Stopped where it was tapped, it pops back to size and shrinks away.
void TapFlyingOperation::fadeTapped(const engine::GroupPtr& group) {
  // Stops the sideways move, the rise and the delayed fall together; any one left running would
  // carry the thing on while it fades.
  gEngine->transitions().cancel(group.get());
  group->xScale = group->yScale = kTappedScale;
  engine::TransitionParams grow;
  grow.set("xScale", 1).set("yScale", 1);
  grow.time = kTappedGrowMs;
  grow.easing = engine::easing::outElastic;
  grow.onComplete = [](engine::DisplayObject& tapped) {
    // This runs 700 ms after the tap, so the engine is checked again before the 500 ms shrink
    // begins.
    if (!gEngine) return;
    engine::TransitionParams shrink;
    shrink.set("xScale", 0.0001).set("yScale", 0.0001);
    shrink.time = kTappedShrinkMs;
    shrink.easing = engine::easing::outElastic;
    shrink.onComplete = [](engine::DisplayObject& gone) { gone.isVisible = false; };
    gEngine->transitions().to(tapped.shared_from_this(), std::move(shrink));
  };
  gEngine->transitions().to(group, std::move(grow));
}

void TapFlyingOperation::destroy() {
  // Comes first so that no pending spawn can add a thing to the list being cleared.
  cancelSpawn();
  pFlyingObjects.clear();
  afterDestroy();
}

}  // namespace zendra::maths
