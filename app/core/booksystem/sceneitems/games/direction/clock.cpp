/*
 * Asks for whole hours and compares them with the hour to which the child has turned the hand.
 * build places the hand, its cap and the label and shuffles the hours; nextIteration picks one,
 * shows it and has repeatAudio speak it. onHandTouch turns the hand and, on release, stores the
 * hour in pHour, which checkResult later compares with the asked one. Asked hours are 24-hour
 * values, while pHour and the label use 1 to 12, so handValue stands between them.
 */
#include "app/core/booksystem/sceneitems/games/direction/clock.h"

#include "app/core/booksystem/sceneitems/games/direction/directionboard.h"

#include <cmath>
#include <cstdio>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/instructions/circulardrag.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "CLOCK";
// The hours asked: seven to eleven in the morning, one to ten in the
// afternoon and evening; twelve never.
const std::vector<int> kAskedHours = {7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// std::fmod keeps the sign of its input, so a negative angle needs a full turn added: -30 becomes
// 330.
double wrapDegrees(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

double number(const XmlNodePtr& e, const char* name, double fallback = 0) {
  return e ? toNumber(e->attr(name)).value_or(fallback) : fallback;
}

}  // namespace

Clock::Clock() : pSolutions(kAskedHours) { pGameModule = kModule; }

Clock::~Clock() = default;

// Adding a half before rounding down picks the nearest mark: 40 degrees gives 1, 45 gives 2 and
// 350 gives 12. Marks 0 and 12 stay distinct because the snap needs to know from which side the
// hand reaches the top.
int Clock::nearestMark(double rotation) {
  // A hand let go exactly half-way (15 degrees) goes up, also when the
  // finger's angle comes out a hair short of it.
  return static_cast<int>(std::floor(wrapDegrees(rotation) / kSectorDegrees + 0.5 + 1e-9));
}

int Clock::snappedHour(double rotation) {
  const int k = nearestMark(rotation);
  return k == 0 || k == 12 ? 12 : k;
}

std::string Clock::voiceFile(int hour) {
  char digits[8];
  // For the asked hours the number runs from 01 (seven in the morning) to 16 (22), so morning and
  // evening hours have separate recordings.
  std::snprintf(digits, sizeof digits, "%02d", hour - 6);
  return std::string("AM_01_") + digits + ".mp3";
}

engine::GroupPtr Clock::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                              engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  XmlNodePtr hand = itemXML ? itemXML->child("hourshand") : nullptr;
  XmlNodePtr dot = itemXML ? itemXML->child("clockdot") : nullptr;
  XmlNodePtr label = itemXML ? itemXML->child("timelabel") : nullptr;
  for (auto [element, name] : {std::pair{hand, "hourshand"}, {dot, "clockdot"}, {label, "timelabel"}}) {
    if (!element) engine::log::error(kTag, "the game \"" + pId + "\" has no " + name);
  }
  if (!pCheckButton) engine::log::error(kTag, "the game \"" + pId + "\" has no check button; no hour can be judged");

  const double height = number(hand, "height", 200);
  pHoursHand = newImage(pGameGroup.get(), pResourcePath + (hand ? hand->value() : std::string()), pBasePath,
                        toNumber(hand ? hand->attr("width") : std::nullopt), height);
  pHoursHand->name = "hourshand";
  // It turns about the middle of its lower edge.
  pHoursHand->anchorY = 1;
  pHoursHand->x = number(hand, "left");
  // The element's top gives the picture's middle, but with the anchor at the lower edge y must
  // name that edge. A top of 300 and a height of 200 give 400.
  pHoursHand->y = number(hand, "top") + height / 2;
  pHoursHand->touch().add([this](const engine::TouchEvent& e) { return onHandTouch(e); }, pHoursHand->watch());

  // Inserted after the hand, so the cap covers the point about which it turns.
  auto cap = boardImage(pGameGroup.get(), dot, pResourcePath, pBasePath);
  cap->x = number(dot, "left");
  cap->y = number(dot, "top");

  if (label) {
    pHourLabel = std::make_shared<SimpleText>();
    pHourLabelGroup = pHourLabel->build("hourlabel", label, pResourcePath, pBasePath, this);
    if (pHourLabelGroup) {
      pHourLabelGroup->name = "hourlabel";
      pHourLabelGroup->x = number(label, "left");
      pHourLabelGroup->y = number(label, "top");
      // Hidden until nextIteration has an hour to show.
      pHourLabelGroup->isVisible = false;
      pGameGroup->insert(pHourLabelGroup);
    }
  }
  if (gEngine) pSolutions = tablehelper::unsortTable(pSolutions, gEngine->runtime().random());

  instructions::CircularDragParams hint;
  // Read from the hand's final position, so the hand must be placed before this.
  hint.center = {pHoursHand->x + kHintOffsetX, pHoursHand->y};
  hint.radius = kHintRadius;
  hint.parent = pGameGroup.get();
  pInstructions = std::make_unique<instructions::CircularDrag>(hint);
  return group;
}

void Clock::nextIteration() {
  beforeNextIteration();
  // The hour the hand shows is passed over, so no answer is asked twice in a row.
  for (std::size_t tries = 0; tries <= pSolutions.size(); ++tries) {
    // Walks the shuffled list in a circle. The comparison uses clock hours, so with the hand at 8
    // both 8 and 20 are skipped. The hand starts at 12, which is not in the list, so the first
    // round takes the first entry.
    pIndex = pIndex % pSolutions.size() + 1;
    if (handValue(askedHour()) != pHour) break;
  }
  repeatAudio();
  if (pHourLabel) pHourLabel->changeText(std::to_string(handValue(askedHour())) + ":00");
  if (pHourLabelGroup) {
    pHourLabelGroup->isVisible = true;
    pHourLabelGroup->name = "hourlabel_" + std::to_string(handValue(askedHour()));
  }
  if (pInstructions) pInstructions->startAnimation();
  pGameFinished = false;
}

// Also serves as the callback after a wrong answer, which is why it clears pGameFinished itself.
// With no hour asked yet, nothing is spoken.
void Clock::repeatAudio() {
  if (gSoundManager && askedHour() > 0) gSoundManager->directPlayVoiceOff(voiceFile(askedHour()), pResourcePath + "speech/");
  pGameFinished = false;
}

// The hand's x and y are its anchor, thus the pivot. They are converted through the parent, not
// the hand, so the hand's own rotation does not enter.
engine::Point Clock::pivotOnScreen() const {
  return pHoursHand->parent() ? pHoursHand->parent()->localToContent({pHoursHand->x, pHoursHand->y})
                              : engine::Point{pHoursHand->x, pHoursHand->y};
}

double Clock::fingerAngle(const engine::TouchEvent& event) const {
  const engine::Point pivot = pivotOnScreen();
  // Clockwise from straight up, with y pointing down.
  const double radians = std::atan2(event.x - pivot.x, pivot.y - event.y);
  return wrapDegrees(radians * 180 / M_PI);
}

bool Clock::onHandTouch(const engine::TouchEvent& event) {
  if (pGameFinished || !gEngine || !pHoursHand) return true;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      gEngine->input().setFocus(pHoursHand.get(), event.id);
      // A snap still running from the last release would go on turning the hand against the
      // finger.
      gEngine->transitions().cancel(pHoursHand.get());
      // Keeps the gap between finger and hand: grabbed at 100 with the hand at 90, the gap is 10,
      // so a finger at 130 turns the hand to 120.
      pCurrentAngle = fingerAngle(event) - pHoursHand->rotation;
      grabbed_ = true;
      break;
    case engine::TouchPhase::Moved: {
      if (!grabbed_) break;
      pHoursHand->rotation = wrapDegrees(fingerAngle(event) - pCurrentAngle);
      // Sectors run from 0 to 11; 95 degrees is sector 3. The remainder covers a tiny negative
      // angle that rounds to exactly 360 when wrapped.
      const int sector = static_cast<int>(std::floor(pHoursHand->rotation / kSectorDegrees)) % 12;
      if (!pLastHour || sector != *pLastHour) {
        playSound("clac");
        pLastHour = sector;
      }
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (!grabbed_) break;
      grabbed_ = false;
      gEngine->input().setFocus(nullptr, event.id);
      const int k = nearestMark(pHoursHand->rotation);
      engine::TransitionParams snap;
      // At 350 degrees the target is 360, so the hand goes on 10 degrees instead of turning back
      // almost a full circle to 0.
      snap.set("rotation", kSectorDegrees * k);
      snap.time = kSnapMs;
      snap.easing = engine::easing::outBounce;
      gEngine->transitions().to(pHoursHand, std::move(snap));
      // Set at release and not when the snap ends, so a check pressed during those 300 ms already
      // judges the hour chosen.
      pHour = snappedHour(pHoursHand->rotation);
      if (k == 0) pLastHour = 12;
      // The hint ends with the first release and is not built again, hence the null check in
      // nextIteration.
      if (pInstructions) pInstructions->destroy();
      pInstructions.reset();
      break;
    }
  }
  return true;
}

void Clock::checkResult() {
  if (pGameFinished) return;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  // An untouched hand counts as 12, which is not among the asked hours, so pressing check without
  // turning it is a wrong answer.
  if (pHour == handValue(askedHour())) {
    goodAnswer();
  } else {
    // After 3500 ms the same hour is spoken again and input reopens; pIndex does not move.
    badAnswer([this] { repeatAudio(); }, kWrongDelayMs);
  }
}

void Clock::destroy() {
  if (pHourLabel) pHourLabel->destroy();
  pHourLabel.reset();
  afterDestroy();
}

void registerClock(ItemRegistry& registry) { registerGameModule<Clock>(registry, Clock::kModule); }

}  // namespace zendra
