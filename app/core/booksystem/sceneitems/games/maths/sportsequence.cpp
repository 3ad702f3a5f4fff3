/*
 * Turns a drawn order of players into passes driven by taps. nextIteration draws pSequence, gives
 * the ball to its first member, builds the bar and calls nextShot once to mark the first target;
 * from then on onPlayerTap checks each tap and calls nextShot for a right one. pIndex counts the
 * members reached, so it is also the index in pSequence of the player expected next and the place,
 * counted from 1, of that player's number in the bar.
 */
#include "app/core/booksystem/sceneitems/games/maths/sportsequence.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr double kHighlightMs = 200;
constexpr double kIndicatorMs = 400;

void scaleTo(const engine::DisplayObjectPtr& object, double scale, double ms, double delay = 0) {
  engine::TransitionParams params;
  params.set("xScale", scale).set("yScale", scale);
  params.time = ms;
  params.delay = delay;
  gEngine->transitions().to(object, std::move(params));
}

}  // namespace

void SportSequence::nextIteration() {
  beforeNextIteration();
  const int length = puzzleWhole(pCurrentPuzzle, "sequencelenght", 2, tag());
  if (pSequenceRepresentation.group) pSequenceRepresentation.group->removeSelf();
  // The reset empties pNumbers as well, which buildBar needs because it only appends.
  pSequenceRepresentation = {};
  pSequence = pTeam.drawOrder(std::min(length, 1000), gameRandom(), tag());
  if (pSequence.empty()) return;
  pTeam.placeBall(pSequence.front());
  buildBar();
  pSequenceRepresentation.pIndex = 0;
  pGameFinished = false;
  nextShot();
}

void SportSequence::buildBar() {
  Representation& bar = pSequenceRepresentation;
  bar.group = std::make_shared<engine::Group>();
  bar.group->name = "numberbar";
  bar.group->anchorChildren = true;
  pGameGroup->insert(bar.group);
  auto background = newImage(bar.group.get(), pResourcePath + kBarPicture, pBasePath, 579.0, 203.0);
  background->x = 300;
  // Starts at 1 because the first member already has the ball. For the order 4, 2, 5 the bar shows
  // 2 at x 100 and 5 at x 200, stored as pNumbers[0] and pNumbers[1].
  for (std::size_t i = 1; i < pSequence.size(); ++i) {
    const std::string file = "sportsequence/number" + std::to_string(pSequence[i]) + ".png";
    auto number = newImage(bar.group.get(), pResourcePath + file, pBasePath, 89.0, 92.0);
    number->name = "number_" + std::to_string(pSequence[i]);
    number->x = static_cast<double>(i) * 100;
    number->y = 30;
    number->xScale = number->yScale = kNumberScale;
    bar.pNumbers.push_back(std::move(number));
  }
  bar.pIndicatorBall = newImage(bar.group.get(), pResourcePath + kIndicatorPicture, pBasePath, 50.0, 50.0);
  bar.pIndicatorBall->x = 100;
  bar.pIndicatorBall->y = -40;
  bar.pIndicatorBall->xScale = bar.pIndicatorBall->yScale = kNumberScale;
  bar.group->x = kBarX;
  bar.group->y = kBarY;
}

void SportSequence::scaleNumber(int place, double scale) {
  const auto& numbers = pSequenceRepresentation.pNumbers;
  if (place < 1 || place > static_cast<int>(numbers.size())) return;
  scaleTo(numbers[static_cast<std::size_t>(place - 1)], scale, kHighlightMs);
}

void SportSequence::nextShot() {
  if (pGameFinished || !gEngine) return;
  Representation& bar = pSequenceRepresentation;
  // On the first call pIndex is still 0, which scaleNumber ignores as out of range; later calls
  // shrink the number just reached.
  scaleNumber(bar.pIndex, kNumberScale);
  ++bar.pIndex;
  pTeam.passBall(pSequence[static_cast<std::size_t>(bar.pIndex - 1)], kPassMs);
  // With three members there are two numbers: the second right tap raises pIndex to 3, so the ball
  // still flies to the last player but nothing is left to highlight.
  if (bar.pIndex > static_cast<int>(bar.pNumbers.size())) {
    goodAnswer(kWinDelayMs);
    return;
  }
  scaleNumber(bar.pIndex, 1);
  const auto& target = bar.pNumbers[static_cast<std::size_t>(bar.pIndex - 1)];
  gEngine->transitions().cancel(bar.pIndicatorBall.get());
  engine::TransitionParams move;
  move.set("x", target->x);
  move.time = kIndicatorMs;
  gEngine->transitions().to(bar.pIndicatorBall, std::move(move));
  scaleTo(bar.pIndicatorBall, 1, kHighlightMs);
  // The delay of 400 ms leaves the indicator at full size for 200 ms after its growth, and it
  // starts shrinking just as the move ends.
  scaleTo(bar.pIndicatorBall, kNumberScale, kHighlightMs, kHighlightMs * 2);
}

bool SportSequence::onPlayerTap(int player) {
  if (pGameFinished || pSequence.empty() || !gEngine) return true;
  pTeam.bounce(player);
  pGameFinished = true;
  const int expected = pSequence[static_cast<std::size_t>(pSequenceRepresentation.pIndex)];
  if (player != expected) {
    // pIndex has not moved, so the same player is expected once the callback reopens input.
    badAnswer([this] { pGameFinished = false; });
    return true;
  }
  if (gSoundManager) gSoundManager->stopVoiceOff();
  gEngine->timers().performWithDelay(
      kVoiceDelayMs, [this, player](const engine::Timer&) { pTeam.sayName(player, speechFolder()); }, 1, watch());
  // Has to be cleared before nextShot, which returns at once while it is set.
  pGameFinished = false;
  playSound("footshoot");
  nextShot();
  return true;
}

}  // namespace zendra::maths
