/*
 * Deals columns of objects to count and number texts to drag onto them. nextIteration clears the
 * board, builds the columns, works out a slot on each and then has dealNumbers put the numbers at
 * shuffled homes. A drag runs through onTouchNumber to drop, which snaps the number into a near
 * free slot or sends it home. checkResult keeps the right numbers and returns the others, or ends
 * the round with animations. Column, count, slot and number share one index, and a number is right
 * when its slot index equals its pId.
 */
#include "app/core/booksystem/sceneitems/games/maths/countitemsanddragnumber.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/sceneitems/games/maths/countingparts.h"
#include "app/core/booksystem/sceneitems/games/maths/dragoperationparts.h"
#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "COUNT ITEMS AND DRAG NUMBER";
constexpr int kDefaultColumns = 3;
constexpr double kDefaultAreaWidth = 100;
constexpr double kDefaultAreaHeight = 500;
constexpr double kObjectGap = 10;
constexpr double kEndStepMs = 150;
constexpr double kEndShrink = 0.6;
constexpr double kEndSpringMs = 1000;

// An id of 0 means no timer, and setting it back to 0 makes a second call harmless.
void cancel(engine::TimerId& id) {
  if (id && gEngine) gEngine->timers().cancel(id);
  id = 0;
}

// The `pos` children (`@x`, `@y`) of the homes element; one without both
// numbers is logged and left out.
std::vector<engine::Point> readHomes(const XmlNodePtr& list) {
  std::vector<engine::Point> homes;
  if (!list) return homes;
  for (const XmlNodePtr& pos : list->childList("pos")) {
    if (auto at = sorting::pointOf(*pos)) {
      homes.push_back(*at);
    } else {
      engine::log::error(kTag, "a home position without x and y is left out");
    }
  }
  return homes;
}

// A character is measured by its skeleton's bounds and anything else by its bounds on screen.
// Empty skeleton bounds give 0, so such an object takes no room in its row.
double skeletonWidth(const ObjectFromXML& object) {
  SpineObject* character = characterOf(object);
  if (!character) return object.displayGroup->contentBounds().width();
  std::vector<double> leftTop, size;
  character->getBounds(leftTop, size);
  return size.empty() ? 0 : size[0];
}

}  // namespace

CountItemsAndDragNumber::CountItemsAndDragNumber() { pGameModule = kGameModule; }

engine::GroupPtr CountItemsAndDragNumber::build(const std::string& id, const XmlNodePtr& itemXML,
                                                const std::string& resourcePath, engine::BaseFolder basePath,
                                                SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  pEmitter = itemXML->child("pop") != nullptr;
  if (XmlNodePtr objects = itemXML->child("objects")) {
    // Shuffled once per game; later rounds carry on from pObjectsIndex, so the objects take turns
    // before one repeats.
    pObjects = tablehelper::unsortTable(objects->childList("object"), gameRandom());
  }
  if (pObjects.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no objects for its columns");
  pObjectsIndex = 0;
  return group;
}

const XmlNodePtr& CountItemsAndDragNumber::nextDescription() {
  // The index counts from 1, with 0 meaning nothing taken yet. With 3 objects it runs 1, 2, 3 and
  // then 3 % 3 + 1 = 1 again. pObjects must not be empty, which nextIteration checks before
  // building columns.
  pObjectsIndex = pObjectsIndex % pObjects.size() + 1;
  return pObjects[pObjectsIndex - 1];
}

// Takes down all that a round builds, and is also used by destroy. Timers are cancelled here
// because a confetti or star step left from the last round would otherwise play over the new one.
void CountItemsAndDragNumber::clearBoard() {
  for (auto& column : pTotalObjects) {
    for (ObjectFromXML& object : column) object.destroy();
  }
  pTotalObjects.clear();
  for (auto& number : pNumbers) {
    cancel(number->pTimer);
    if (number->text) number->text->destroy();
  }
  pNumbers.clear();
  for (engine::TimerId& timer : pTimers) cancel(timer);
  pTimers.clear();
  for (auto& column : pPuzzlePieces) column->removeSelf();
  pPuzzlePieces.clear();
  if (pPiecesGroup) pPiecesGroup->removeSelf();
  pPiecesGroup.reset();
  pSolutionPositions.clear();
}

std::vector<int> CountItemsAndDragNumber::columnCounts() const {
  std::vector<int> counts;
  for (const auto& column : pTotalObjects) counts.push_back(static_cast<int>(column.size()));
  return counts;
}

void CountItemsAndDragNumber::nextIteration() {
  beforeNextIteration();
  clearBoard();
  pPiecesGroup = std::make_shared<engine::Group>();
  pPiecesGroup->anchorChildren = true;
  pGameGroup->insert(pPiecesGroup);
  // Set before the early returns below, so a round that cannot be dealt still leaves the game
  // unlocked.
  pGameFinished = false;
  if (!pItemXML || pObjects.empty()) return;

  const int max = std::max(1, puzzleWhole(pCurrentPuzzle, "max", 1, kTag));
  int columns = pCurrentPuzzle ? static_cast<int>(attrNumber(*pCurrentPuzzle, "numcolumns", kDefaultColumns))
                               : kDefaultColumns;
  const std::size_t homes = readHomes(pItemXML->child("initialpositions")).size();
  // Every column needs its own count and every number a home of its own.
  const int fit = std::clamp(columns, 1, std::max(1, std::min(max, static_cast<int>(homes))));
  if (fit != columns) {
    engine::log::error(kTag, "the puzzle asks for " + std::to_string(columns) + " columns; " + std::to_string(fit) +
                                 " have a count and a home of their own");
    columns = fit;
  }
  if (homes == 0) return;

  // The first entries of a shuffle of 1..max are all different, so a number matches one column
  // only. With max 6 and 3 columns this may give 4, 1, 6.
  std::vector<int> counts = tablehelper::unsortedTable(max, gameRandom());
  counts.resize(static_cast<std::size_t>(columns));
  XmlNodePtr background = pItemXML->child("resultbg");
  if (!background) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no resultbg");
    return;
  }
  for (int i = 0; i < columns; ++i) {
    engine::GroupPtr column = buildColumn(background, counts[static_cast<std::size_t>(i)]);
    column->x = attrNumber(*background, "offsetx") * i;
    column->y = attrNumber(*background, "offsety") * i;
    pPiecesGroup->insert(column);
    pPuzzlePieces.push_back(column);
  }
  // The group has to be filled and placed before the slots are worked out, because their
  // coordinates are read from where the columns finally stand.
  pPiecesGroup->x = attrNumber(*background, "left");
  pPiecesGroup->y = attrNumber(*background, "top");
  const engine::Point slot{attrNumber(*background, "solutionoffsetx"), attrNumber(*background, "solutionoffsety")};
  for (const auto& column : pPuzzlePieces) {
    // The slot offset is given inside a column, while the numbers are children of pGameGroup.
    // Going through content coordinates brings both into one space, so drop can compare positions
    // directly.
    pSolutionPositions.push_back({pGameGroup->contentToLocal(column->localToContent(slot)), true});
  }
  dealNumbers(counts);

  // Number 0 belongs to slot 0, so the first round's hint shows a correct drag.
  if (pIteration == 1 && !pNumbers.empty()) {
    instructions::DragParams hint;
    hint.from = {pNumbers.front()->home.x, pNumbers.front()->home.y};
    hint.to = pSolutionPositions.front().at;
    hint.parent = pGameGroup.get();
    pInstructions = std::make_unique<instructions::Drag>(hint);
    pInstructions->startAnimation();
  }
}

// Besides returning the column, it appends the built objects to pTotalObjects, so the columns must
// be built in index order.
engine::GroupPtr CountItemsAndDragNumber::buildColumn(const XmlNodePtr& background, int count) {
  auto column = std::make_shared<engine::Group>();
  auto image = std::make_shared<ImageItem>();
  if (engine::GroupPtr shown = image->build("resultbg", background, pResourcePath, pBasePath, this)) {
    column->insert(shown);
  }
  auto objects = std::make_shared<engine::Group>();
  objects->anchorChildren = true;
  column->insert(objects);
  const bool mix = pItemXML->child("objects") && pItemXML->child("objects")->attr("mixobjects", "") == "1";
  const double offsetX = attrNumber(*background, "objectsoffsetx");
  const double offsetY = attrNumber(*background, "objectsoffsety");
  // One description serves the whole column, unless mixobjects is 1 and each object takes the next
  // one.
  XmlNodePtr description = nextDescription();
  std::vector<ObjectFromXML> built;
  double runningX = 0;
  for (int k = 1; k <= count; ++k) {
    if (mix) description = nextDescription();
    ObjectFromXML object = newObjectFromXML(description, pResourcePath, objects.get());
    if (!object) continue;
    const double w = skeletonWidth(object);
    // Objects are laid side by side by their centres. Widths 100 and 80 with offsetX 5 give 0 + 5
    // + 50 - 10 = 45, then 105 + 5 + 40 - 10 = 140. The gap between them stays 5, as kObjectGap
    // only shifts the whole row left.
    object.displayGroup->x = runningX + offsetX + w / 2 - kObjectGap;
    runningX += offsetX + w;
    object.displayGroup->y = offsetY * (k - 1);
    built.push_back(std::move(object));
  }
  // Fitted into the column's box, enlarged too when small.
  const engine::Bounds box = objects->selfBounds();
  const double areaW = attrNumber(*background, "objectsareawidth", kDefaultAreaWidth);
  const double areaH = attrNumber(*background, "objectsareaheight", kDefaultAreaHeight);
  double s = 1;
  // The scale follows the height unless the box is wider in proportion than the area. A 200 by 100
  // box in a 100 by 500 area would get 5 from its height, but 2 > 0.2, so it gets 100 / 200 = 0.5
  // and ends 100 by 50. A box without height keeps scale 1, which avoids dividing by zero.
  if (box.height() != 0) {
    s = areaH / box.height();
    if (box.width() / box.height() > areaW / areaH) s = areaW / box.width();
  }
  objects->xScale = objects->yScale = s;
  objects->x = attrNumber(*background, "objectsx") - kObjectsShiftX;
  objects->y = attrNumber(*background, "objectsy");
  objects->anchorX = attrNumber(*background, "objectanchorx", 0.5);
  objects->anchorY = attrNumber(*background, "objectanchory", 0.5);
  pTotalObjects.push_back(std::move(built));
  return column;
}

void CountItemsAndDragNumber::dealNumbers(const std::vector<int>& counts) {
  const std::vector<engine::Point> homes = readHomes(pItemXML->child("initialpositions"));
  XmlNodePtr style = pItemXML->child("textstyle");
  const std::vector<std::string> colours = styleColours(style);
  const std::vector<int> order = tablehelper::unsortedTable(static_cast<int>(counts.size()), gameRandom());
  for (std::size_t i = 0; i < counts.size(); ++i) {
    auto number = std::make_shared<Number>();
    // The number's index is also the index of its right column and slot, which is what checkResult
    // compares.
    number->pId = i;
    number->count = counts[i];
    // Homes are shuffled so that the order of the numbers does not give away their columns. The
    // index stays in range because nextIteration allows no more columns than homes.
    number->home = homes[static_cast<std::size_t>(order[i] - 1)];
    number->pAudioFile = numberVoice(counts[i]);
    number->text = newStyledText(style, std::to_string(counts[i]), *pGameGroup, number->home.x, number->home.y);
    if (!colours.empty()) {
      const engine::Color c = hex2rgb(colours[static_cast<std::size_t>(randomWhole(0, int(colours.size()) - 1))]);
      number->text->setTextColor(c.r, c.g, c.b);
    }
    engine::GroupPtr shown = number->text->pDisplayGroup;
    shown->name = "number_" + std::to_string(counts[i]);
    const std::size_t index = pNumbers.size();
    shown->touch().add([this, index](const engine::TouchEvent& e) { return onTouchNumber(index, e); }, watch());
    pNumbers.push_back(std::move(number));
  }
}

bool CountItemsAndDragNumber::onTouchNumber(std::size_t index, const engine::TouchEvent& event) {
  if (pGameFinished || index >= pNumbers.size()) return true;
  Number& number = *pNumbers[index];
  engine::GroupPtr shown = number.text->pDisplayGroup;
  if (event.phase == engine::TouchPhase::Began) {
    number.drag.begin(*shown, event);
    shown->toFront();
    // Lifting a number frees its slot at once, so it can go back there or leave the slot to
    // another number.
    if (number.pCurrentSolutionPosition) pSolutionPositions[*number.pCurrentSolutionPosition].isFree = true;
    number.pCurrentSolutionPosition.reset();
    liftPiece(shown, kGrabScale, kGrabAlpha, kGrabMs);
    return true;
  }
  // Moves and releases count only for a number whose drag began here.
  if (!number.drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    followFinger(number.drag, *shown, event);
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  number.drag.end(event);
  drop(number);
  return true;
}

// Only the nearest slot is considered. If it is taken, the number goes home even when another free
// slot is within kDropDistance.
void CountItemsAndDragNumber::drop(Number& number) {
  engine::GroupPtr shown = number.text->pDisplayGroup;
  std::optional<std::size_t> nearest;
  double best = 0;
  for (std::size_t i = 0; i < pSolutionPositions.size(); ++i) {
    const double d = std::hypot(shown->x - pSolutionPositions[i].at.x, shown->y - pSolutionPositions[i].at.y);
    if (!nearest || d < best) {
      nearest = i;
      best = d;
    }
  }
  if (!nearest || best >= kDropDistance || !pSolutionPositions[*nearest].isFree) {
    goHome(number);
    return;
  }
  Slot& slot = pSolutionPositions[*nearest];
  // The slot's flag and the number's stored index change together, here, on lifting and in
  // checkResult; if they drifted apart, a slot could stay blocked or hold two numbers.
  slot.isFree = false;
  number.pCurrentSolutionPosition = nearest;
  gEngine->transitions().to(shown, sorting::slideTo(slot.at, kSnapMs, engine::easing::outQuad, 1.0));
  playSound("snap");
  if (gSoundManager) gSoundManager->directPlayVoiceOff(number.pAudioFile, kNumberVoices);
  removeHint();
  const bool full = std::none_of(pSolutionPositions.begin(), pSolutionPositions.end(),
                                 [](const Slot& s) { return s.isFree; });
  // Comes after removeHint, because pointAtCheckButton stores its own hint in pInstructions and it
  // would be removed again.
  if (pIteration == 1 && full) pointAtCheckButton(*this);
}

void CountItemsAndDragNumber::goHome(Number& number) {
  gEngine->transitions().to(number.text->pDisplayGroup,
                            sorting::slideTo(number.home, kHomeMs, engine::easing::outQuad, 1.0));
}

void CountItemsAndDragNumber::checkResult() {
  if (pGameFinished) return;
  removeHint();
  bool wrong = false;
  for (auto& number : pNumbers) {
    // An empty position is unequal to any index, so a number not yet placed counts as wrong. Right
    // numbers stay in their slots, and the child has only the others left to place.
    if (number->pCurrentSolutionPosition == number->pId) continue;
    wrong = true;
    if (number->pCurrentSolutionPosition) pSolutionPositions[*number->pCurrentSolutionPosition].isFree = true;
    number->pCurrentSolutionPosition.reset();
    goHome(*number);
  }
  if (wrong) {
    badAnswer([this] { pGameFinished = false; }, kRetryDelayMs);
    return;
  }
  // Locks the numbers before the closing animations move and scale them.
  pGameFinished = true;
  endIterationAnimation();
  for (const auto& column : pTotalObjects) {
    playFinish(column);
    if (!pEmitter) continue;
    for (const ObjectFromXML& object : column) {
      SpineObject* character = characterOf(object);
      // The duration is in seconds and the timer wants milliseconds: a finish of 1.5 s pops its
      // confetti after 1500 ms. An object without a character, or without that animation, pops at
      // once.
      popConfetti(character ? character->getAnimationDuration("finish").value_or(0) * 1000 : 0);
    }
  }
  goodAnswer();
}

void CountItemsAndDragNumber::popConfetti(double afterMs) {
  // The id is kept so that clearBoard can cancel confetti that has not popped yet.
  pTimers.push_back(gEngine->timers().performWithDelay(
      afterMs,
      [this](const engine::Timer&) {
        engine::EmitterPtr confetti = particledesigner::newEmitter(kConfetti);
        if (!confetti) return;
        confetti->x = randomWhole(150, 500);
        confetti->y = randomWhole(200, 700);
        pGameGroup->insert(confetti);
      },
      1, watch()));
}

void CountItemsAndDragNumber::endIterationAnimation() {
  for (std::size_t i = 0; i < pNumbers.size(); ++i) {
    // A weak pointer, so that a waiting step does not keep a number alive once the board has
    // dropped it.
    std::weak_ptr<Number> weak = pNumbers[i];
    // The numbers bounce one after another: three of them start at 150, 300 and 450 ms.
    pNumbers[i]->pTimer = gEngine->timers().performWithDelay(
        kEndStepMs * static_cast<double>(i + 1),
        [this, weak](const engine::Timer&) {
          auto number = weak.lock();
          if (!number || !number->text) return;
          // The timer has fired, so its id is forgotten and clearBoard will not cancel a spent
          // one.
          number->pTimer = 0;
          engine::GroupPtr shown = number->text->pDisplayGroup;
          // The text jumps to 0.6 and then springs back to full size, which gives the bounce.
          shown->xScale = shown->yScale = kEndShrink;
          gEngine->transitions().to(shown, sorting::scaleTo(1, kEndSpringMs, engine::easing::outElastic));
          sorting::burstStars(*pGameGroup, {shown->x, shown->y});
          shown->toFront();
        },
        1, watch());
  }
}

void CountItemsAndDragNumber::removeHint() {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

void CountItemsAndDragNumber::destroy() {
  removeHint();
  // Cancels the timers and destroys the objects and texts before afterDestroy runs.
  clearBoard();
  afterDestroy();
}

}  // namespace zendra::maths
