/*
 * Runs rounds of a drag-and-drop sum: two rows of figures drop in, number buttons grow on the
 * board, and a button dropped on the solution spot is judged. build reads the fixed places once;
 * nextIteration animates the old board out and hands over to nextIteration2, which clears it,
 * draws the addition and deals the next one. Touches reach onTouchSolution by button index, so
 * pDraggableItems must keep its order during a round. pGameFinished locks input from an accepted
 * drop until a wrong answer has been handled or the next round starts.
 */
#include "app/core/booksystem/sceneitems/games/maths/additionwithimages.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/sceneitems/games/maths/countingparts.h"
#include "app/core/booksystem/sceneitems/games/maths/dragoperationparts.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "ADDITION WITH IMAGES";
constexpr int kDefaultMaxSolutions = 10;
constexpr double kDefaultOffset = 10;
constexpr double kButtonShrinkX = 0.000001;
constexpr double kButtonShrinkY = 0.00001;
constexpr double kShrinkMs = 200;
// Slightly longer than kShrinkMs, because the transition using it carries the callback for the
// next round: the 200 ms ones are due to finish before it ends at 210.
constexpr double kSecondGroupMs = 210;
constexpr double kGoUpY = -650;
constexpr double kGrabMs = 100;
constexpr double kGrabAlpha = 0.7;
constexpr double kGrowMs = 700;
constexpr double kGrowDelayMs = 1000;
constexpr double kFallMs = 700;
// Draws of an addition already dealt this round before one is taken again.
constexpr int kRedraws = 200;


void cancelFigureTimer(engine::TimerId& id) {
  if (id && gEngine) gEngine->timers().cancel(id);
  id = 0;
}

}  // namespace

AdditionWithImages::AdditionWithImages() { pGameModule = kGameModule; }

engine::GroupPtr AdditionWithImages::build(const std::string& id, const XmlNodePtr& itemXML,
                                           const std::string& resourcePath, engine::BaseFolder basePath,
                                           SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  if (XmlNodePtr spot = itemXML->child("solutionposition")) {
    pSolutionPosition = sorting::pointOf(*spot).value_or(engine::Point{pWidth / 2, 0});
  } else {
    engine::log::error(kTag, "the game \"" + pId + "\" has no solutionposition");
  }
  pSolutionPosition.y += kYShift;
  pButtonsPositions = sorting::readPositions(itemXML->child("buttonspositions"), kTag);
  for (engine::Point& home : pButtonsPositions) home.y += kYShift;
  return group;
}

void AdditionWithImages::nextIteration() {
  // With no rows on the board, as in the first round, no outgoing transition could start the deal
  // from its end, so it starts at once.
  if (pOperators.empty()) {
    nextIteration2();
    return;
  }
  for (const auto& button : pDraggableItems) {
    if (!button->text || !button->text->pDisplayGroup) continue;
    engine::TransitionParams shrink;
    shrink.set("xScale", kButtonShrinkX).set("yScale", kButtonShrinkY);
    shrink.time = kShrinkMs;
    gEngine->transitions().to(button->text->pDisplayGroup, std::move(shrink));
  }
  const bool goUp = pItemXML && pItemXML->attr("transition", "") == "goup";
  for (std::size_t i = 0; i < pOperators.size(); ++i) {
    engine::TransitionParams out;
    if (goUp) {
      out.set("y", kGoUpY);
      out.easing = engine::easing::outQuad;
    } else {
      out.set("xScale", kButtonShrinkX).set("yScale", kButtonShrinkY);
    }
    const bool last = i + 1 == pOperators.size();
    out.time = last ? kSecondGroupMs : kShrinkMs;
    if (last) {
      // Just one row carries the callback, or two rows would deal the round twice. The watch is
      // tested first because the game may be gone when the transition ends.
      out.onComplete = [this, alive = watch()](engine::DisplayObject&) {
        if (alive.alive()) nextIteration2();
      };
    }
    gEngine->transitions().to(pOperators[i], std::move(out));
  }
}

void AdditionWithImages::clearBoard() {
  destroyOperatorItems();
  for (auto& group : pOperators) group->removeSelf();
  pOperators.clear();
  for (auto& button : pDraggableItems) {
    if (button->text) button->text->destroy();
  }
  pDraggableItems.clear();
}

void AdditionWithImages::nextIteration2() {
  beforeNextIteration();
  clearBoard();
  removeHint();
  pGameFinished = false;
  pOldOperations.clear();
  // Below 2 the loop would never end: the smallest draw is 1 + 1, and 2 * 1 > 1 rejects it each
  // time. The upper limit bounds the list of wrong numbers in dealButtons.
  const int max = std::clamp(puzzleWhole(pCurrentPuzzle, "max", 2, kTag), 2, kLargestMax);
  // Both addends at most max / 2, so an odd max never reaches its own sum.
  do {
    // With max 6, 1 + 4 is rejected since 8 > 6, while 3 + 3 passes. Rejected draws stay in
    // pOldOperations, so the next try steers away from them.
    pOperation = createOperation(max);
  } while (2 * pOperation.a > max || 2 * pOperation.b > max);

  if (pItemXML) {
    XmlNodePtr left = pItemXML->child("operatora");
    XmlNodePtr right = pItemXML->child("operatorb");
    for (auto [description, n] : {std::pair{left, pOperation.a}, std::pair{right, pOperation.b}}) {
      if (!description) {
        engine::log::error(kTag, "the game \"" + pId + "\" has no operatora or operatorb");
        continue;
      }
      engine::GroupPtr row = buildOperator(description, n);
      // The width is known only once the figures are in the row. Half of it is taken off to centre
      // the row on @left: 100 wide at 300 gives x 250.
      row->x = attrNumber(*description, "left") - row->contentBounds().width() / 2;
      row->y = attrNumber(*description, "top") + kYShift;
      pOperators.push_back(row);
    }
  }
  dealButtons(max, pOperation.c);

  // dealButtons puts the solution first, so front() is the right button and the hint leads from
  // its home to the spot.
  if (pIteration == 1 && !pDraggableItems.empty()) {
    instructions::DragParams params;
    params.from = {pDraggableItems.front()->home.x, pDraggableItems.front()->home.y};
    params.to = pSolutionPosition;
    params.parent = pGameGroup.get();
    pInstructions = std::make_unique<instructions::Drag>(params);
    schedule(kHintDelayMs, [this] {
      if (pInstructions) pInstructions->startAnimation();
    });
  }
}

// Draws the sum first and splits it: c = 5 with a = 2 leaves b = 3, so both addends are at least
// 1. A pair already in pOldOperations is drawn again, but after kRedraws redraws the last one is
// taken even if seen, which keeps a small range from looping forever. 1 + 2 and 2 + 1 count as
// different pairs. The limit on the addends is applied by nextIteration2.
OperationEntry AdditionWithImages::createOperation(int max) {
  OperationEntry draw;
  for (int attempt = 0; attempt <= kRedraws; ++attempt) {
    draw.c = randomWhole(2, max);
    draw.a = randomWhole(1, draw.c - 1);
    draw.b = draw.c - draw.a;
    const bool seen = std::any_of(pOldOperations.begin(), pOldOperations.end(),
                                  [&](const OperationEntry& old) { return old.a == draw.a && old.b == draw.b; });
    if (!seen) break;
  }
  pOldOperations.push_back(draw);
  return draw;
}

// Button 0 gets the sum and the others take wrong numbers from a shuffled list. The homes are
// shuffled separately, so the solution's place is random although its index is fixed.
void AdditionWithImages::dealButtons(int max, int sum) {
  std::vector<int> wrong;
  // max itself is never offered as a wrong number: with max 6 and sum 4 the list is 1, 2, 3, 5.
  for (int n = 1; n < max; ++n) {
    if (n != sum) wrong.push_back(n);
  }
  wrong = tablehelper::unsortTable(wrong, gameRandom());
  XmlNodePtr style = pItemXML ? pItemXML->child("textstyle") : nullptr;
  const std::vector<std::string> colours = tablehelper::unsortTable(styleColours(style), gameRandom());
  const int wanted = pCurrentPuzzle ? static_cast<int>(attrNumber(*pCurrentPuzzle, "maxsolutions", kDefaultMaxSolutions))
                                    : kDefaultMaxSolutions;
  // A button needs a number, a home and, when the style lists colours, a
  // colour of its own: content that asks for more buttons deals fewer.
  std::size_t count = std::min<std::size_t>(std::max(wanted, 1), wrong.size() + 1);
  // Ten wanted buttons with five numbers, four homes and three colours come down to three; an
  // empty colour list sets no limit.
  count = std::min(count, pButtonsPositions.size());
  if (!colours.empty()) count = std::min(count, colours.size());
  if (count < static_cast<std::size_t>(std::max(wanted, 1))) {
    engine::log::error(kTag, "the puzzle asks for " + std::to_string(wanted) + " buttons; " +
                                 std::to_string(count) + " have a number, a place and a colour");
  }
  std::vector<engine::Point> homes = tablehelper::unsortTable(pButtonsPositions, gameRandom());
  for (std::size_t i = 0; i < count; ++i) {
    auto button = std::make_shared<NumberButton>();
    button->pIsSolution = i == 0;
    button->number = i == 0 ? sum : wrong[i - 1];
    button->pAudioFile = numberVoice(button->number);
    button->home = homes[i];
    button->text = newStyledText(style, std::to_string(button->number), *pGameGroup, homes[i].x, homes[i].y);
    if (i < colours.size()) {
      engine::Color c = hex2rgb(colours[i]);
      button->text->setTextColor(c.r, c.g, c.b);
    }
    engine::GroupPtr shown = button->text->pDisplayGroup;
    shown->name = button->pIsSolution ? "button_right" : "button_" + std::to_string(button->number);
    shown->rotation = randomWhole(-14, 15);
    shown->xScale = shown->yScale = 0.00001;
    engine::TransitionParams grow;
    grow.set("xScale", 1).set("yScale", 1);
    grow.time = kGrowMs;
    grow.delay = kGrowDelayMs + randomWhole(1, 500);
    grow.easing = engine::easing::outElastic;
    gEngine->transitions().to(shown, std::move(grow));
    // The position this button takes in the push below. Buttons are added one by one and removed
    // all together, so the index holds for the round.
    const std::size_t index = pDraggableItems.size();
    shown->touch().add([this, index](const engine::TouchEvent& e) { return onTouchSolution(index, e); }, watch());
    pDraggableItems.push_back(std::move(button));
  }
}

// Places n copies of the same element side by side, figure k at (k - 1) * offset: with the default
// 10 the third stands at 20. A figure that cannot be built leaves a gap, as the later ones keep
// their places. The caller positions the row.
engine::GroupPtr AdditionWithImages::buildOperator(const XmlNodePtr& description, int n) {
  auto row = std::make_shared<engine::Group>();
  pGameGroup->insert(row);
  const double offset = attrNumber(*description, "offset", kDefaultOffset);
  for (int k = 1; k <= n; ++k) {
    auto figure = std::make_shared<Figure>();
    figure->built = newObjectFromXML(description, pResourcePath, row.get());
    if (!figure->built) continue;
    engine::GroupPtr shown = figure->built.displayGroup;
    shown->x = (k - 1) * offset;
    shown->y = kFigureFall;
    engine::TransitionParams fall;
    fall.set("y", 0);
    fall.time = kFallMs;
    fall.delay = randomWhole(1, 600);
    fall.easing = engine::easing::outBounce;
    gEngine->transitions().to(shown, std::move(fall));
    if (SpineObject* skeleton = characterOf(figure->built)) {
      skeleton->pause();
      // The timer gets a weak pointer so that it does not keep a figure alive after the board is
      // cleared.
      std::weak_ptr<Figure> weak = figure;
      figure->startTimer = gEngine->timers().performWithDelay(
          randomWhole(1, 500),
          [weak](const engine::Timer&) {
            auto alive = weak.lock();
            if (!alive) return;
            alive->startTimer = 0;
            if (SpineObject* s = characterOf(alive->built)) {
              s->setAnimation(0, "idle", true);
              s->resume();
            }
          },
          1, watch());
      idleAnimations(weak);
    }
    pOperatorItems.push_back(std::move(figure));
  }
  return row;
}

// Each one-shot timer plays one extra animation and then books the next after a fresh pause of 2
// to 5 s. The chain ends when the figure is gone or its pTimer is cancelled. The first extra is
// due after the looping "idle" has been set, since that start is delayed by 500 ms at most.
void AdditionWithImages::idleAnimations(const std::weak_ptr<Figure>& figure) {
  auto alive = figure.lock();
  if (!alive) return;
  alive->pTimer = gEngine->timers().performWithDelay(
      randomWhole(2000, 5000),
      [this, figure](const engine::Timer&) {
        auto now = figure.lock();
        if (!now) return;
        if (SpineObject* s = characterOf(now->built)) {
          s->setAnimation(1, "idle" + std::to_string(randomWhole(1, 3)), false);
        }
        idleAnimations(figure);
      },
      1, watch());
}

void AdditionWithImages::destroyOperatorItems() {
  for (auto& figure : pOperatorItems) {
    cancelFigureTimer(figure->pTimer);
    cancelFigureTimer(figure->startTimer);
    figure->built.destroy();
  }
  pOperatorItems.clear();
}

void AdditionWithImages::removeHint() {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

void AdditionWithImages::goHome(NumberButton& button) {
  gEngine->transitions().to(button.text->pDisplayGroup, sorting::slideTo(button.home, kHomeMs));
}

bool AdditionWithImages::onTouchSolution(std::size_t index, const engine::TouchEvent& event) {
  if (pGameFinished || index >= pDraggableItems.size()) return true;
  std::shared_ptr<NumberButton> button = pDraggableItems[index];
  engine::GroupPtr shown = button->text->pDisplayGroup;
  if (event.phase == engine::TouchPhase::Began) {
    if (gSoundManager) gSoundManager->stopVoiceOff();
    button->drag.begin(*shown, event);
    shown->toFront();
    liftPiece(shown, 1, kGrabAlpha, kGrabMs);
    return true;
  }
  // Drops moves and lifts of a button whose drag never began, such as one pressed while input was
  // locked.
  if (!button->drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    followFinger(button->drag, *shown, event);
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  button->drag.end(event);
  if (gSoundManager) gSoundManager->directPlayVoiceOff(button->pAudioFile, "books/common/speech/");
  // The straight distance to the spot: 60 across and 80 down make exactly 100, which already
  // counts as a miss.
  const double d = std::hypot(shown->x - pSolutionPosition.x, shown->y - pSolutionPosition.y);
  if (d >= kDropDistance) {
    goHome(*button);
    return true;
  }
  gEngine->transitions().to(shown, sorting::slideTo(pSolutionPosition, kGrabMs, engine::easing::outQuad, 1.0));
  pGameFinished = true;
  removeHint();
  const bool right = button->pIsSolution;
  // The lambda shares ownership of the button because goHome still needs it a second later. A
  // right answer leaves input locked until the next round is dealt; a wrong one unlocks through
  // the callback.
  schedule(kJudgeDelayMs, [this, right, button] {
    if (right) {
      goodAnswer();
      sorting::burstStars(*pGameGroup, pSolutionPosition);
      return;
    }
    badAnswer([this] { pGameFinished = false; }, kRetryDelayMs);
    goHome(*button);
  });
  return true;
}

void AdditionWithImages::destroy() {
  destroyOperatorItems();
  afterDestroy();
}

}  // namespace zendra::maths
