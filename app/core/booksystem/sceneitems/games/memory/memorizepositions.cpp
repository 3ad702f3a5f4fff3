/*
 * Shows pictures on random spots, sends them to a tray and judges whether each is dragged back to
 * its own spot. nextIteration builds the round and startExposition chains the timed steps: growth,
 * a scheduled wait, the move to the tray, then expositionComplete, which opens input. From there
 * touches run through onTouchItem to drop, and a right drop leads on to checkResult. pShowing and
 * pGameFinished lock the whole round, while pSolved locks a single picture.
 */
#include "app/core/booksystem/sceneitems/games/memory/memorizepositions.h"

#include <algorithm>
#include <cmath>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "MEMORIZE POSITIONS";

}  // namespace

// A missing tray center or top keeps the Tray defaults of 666 and 800; the offsets fall back to 0
// and the scale to 1.
engine::GroupPtr MemorizePositions::build(const std::string& id, const XmlNodePtr& itemXML,
                                          const std::string& resourcePath, engine::BaseFolder basePath,
                                          SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  if (XmlNodePtr items = itemXML->child("items")) pXMLItems = items->childList("item");
  if (XmlNodePtr positions = itemXML->child("positions")) {
    for (const XmlNodePtr& position : positions->childList("position")) {
      pPositions.push_back({toNumber(position->attr("left")).value_or(0), toNumber(position->attr("top")).value_or(0)});
    }
  }
  marker_ = pictureElementOf(itemXML->child("reference"));
  if (XmlNodePtr origin = itemXML->child("itemsorigin")) {
    tray_.center = toNumber(origin->attr("center")).value_or(tray_.center);
    tray_.top = toNumber(origin->attr("top")).value_or(tray_.top);
    tray_.xOffset = toNumber(origin->attr("xoffset")).value_or(0);
    tray_.yOffset = toNumber(origin->attr("yoffset")).value_or(0);
    tray_.scale = toNumber(origin->attr("scale")).value_or(1);
    // A picture shrunk to nothing in the tray could never be taken back out.
    if (tray_.scale <= 0) {
      engine::log::error(kTag, "the tray scale of the game \"" + id + "\" is not above 0; using 1");
      tray_.scale = 1;
    }
    tray_.centerOffset = toNumber(origin->attr("centeroffset")).value_or(0);
  }
  if (pXMLItems.empty() || pPositions.empty()) {
    engine::log::error(kTag, "the game \"" + id + "\" needs pictures and spots");
  }
  return group;
}

void MemorizePositions::clearRound() {
  for (auto it = pItems.rbegin(); it != pItems.rend(); ++it) {
    (*it)->image->removeSelf();
    (*it)->pReference->removeSelf();
  }
  pItems.clear();
}

// `@numitems` of the puzzle, within what the pictures and spots allow. A
// round of no pictures could never be won, so it deals every picture.
int MemorizePositions::roundSize() {
  // A picture needs a spot of its own, so the shorter list sets the limit: 6 pictures and 4 spots
  // allow 4, and a numitems of 5 is cut to 4.
  const int available = static_cast<int>(std::min(pXMLItems.size(), pPositions.size()));
  auto wanted = pCurrentPuzzle ? toNumber(pCurrentPuzzle->attr("numitems")) : std::nullopt;
  // Tested before rounding down, so 0.5 counts as too few, whereas 2.7 passes and becomes 2.
  if (!wanted || *wanted < 1) {
    engine::log::error(kTag, "the game \"" + pId +
                                 "\" has no puzzle with @numitems of 1 or more: every picture is dealt");
    return available;
  }
  const int n = engine::clampToInt(std::floor(*wanted));
  if (n > available) {
    engine::log::error(kTag, "the game \"" + pId + "\" asks for " + std::to_string(n) + " pictures and has " +
                                 std::to_string(available));
  }
  return std::min(n, available);
}

void MemorizePositions::nextIteration() {
  beforeNextIteration();
  clearRound();
  pGameFinished = false;
  // Set before the touch listeners exist, and it stays set until expositionComplete.
  pShowing = true;
  pExpositionTime = kDefaultExpositionMs;
  // A negative time becomes 0. The default was put back just above, so a puzzle without a time
  // does not inherit the one before it.
  if (pCurrentPuzzle) pExpositionTime = std::max(0.0, toNumber(pCurrentPuzzle->attr("expositiontime")).value_or(pExpositionTime));
  engine::Random& random = gEngine->runtime().random();
  const std::vector<XmlNodePtr> items = tablehelper::unsortTable(pXMLItems, random);
  const std::vector<engine::Point> spots = tablehelper::unsortTable(pPositions, random);
  const int n = roundSize();
  // Half the total spread is taken off to centre the row on the tray: with n = 4, center 666 and
  // xoffset 100, x0 is 666 - 150 = 516 and the places are 516, 616, 716 and 816.
  const double x0 = tray_.center - (n - 1) * tray_.xOffset / 2;
  const double y0 = tray_.top - (n - 1) * tray_.yOffset / 2;
  for (int i = 1; i <= n; ++i) {
    const PictureElement item = pictureElementOf(items[static_cast<std::size_t>(i - 1)]);
    auto picture = std::make_shared<RememberedPicture>();
    picture->spot = spots[static_cast<std::size_t>(i - 1)];
    picture->pReference = newImage(pGameGroup.get(), pResourcePath + marker_.file, pBasePath, marker_.width, marker_.height);
    picture->pReference->x = picture->spot.x;
    picture->pReference->y = picture->spot.y;
    picture->pReference->isVisible = false;
    picture->pReference->name = "spot_" + pictureName(item.file);
    picture->image = newImage(pGameGroup.get(), pResourcePath + item.file, pBasePath, item.width, item.height);
    picture->image->name = "picture_" + pictureName(item.file);
    picture->image->x = picture->spot.x;
    picture->image->y = picture->spot.y;
    picture->image->xScale = picture->image->yScale = 0.0001;
    // Staggers the row, odd pictures one way and even ones the other. A centeroffset of 30 turns
    // 516, 616, 716, 816 into 486, 646, 686, 846.
    const double side = i % 2 == 0 ? tray_.centerOffset : -tray_.centerOffset;
    picture->trayPlace = {x0 + (i - 1) * tray_.xOffset + side, y0 + (i - 1) * tray_.yOffset};
    picture->trayScale = tray_.scale;
    // Held weakly because the picture owns the image that carries this listener; a strong pointer
    // would keep both alive.
    std::weak_ptr<RememberedPicture> weak = picture;
    picture->image->touch().add(
        [this, alive = watch(), weak](const engine::TouchEvent& event) {
          auto touched = weak.lock();
          return touched && alive.alive() ? onTouchItem(touched, event) : false;
        },
        picture->image->watch());
    pItems.push_back(std::move(picture));
  }
  // The pictures above every marker.
  for (const RememberedPicturePtr& picture : pItems) picture->image->toFront();
  startExposition();
}

void MemorizePositions::startExposition() {
  // With no pictures there is no last transition to end the chain, so the exposition is closed at
  // once.
  if (pItems.empty()) {
    expositionComplete();
    return;
  }
  for (const RememberedPicturePtr& picture : pItems) {
    engine::TransitionParams grow;
    grow.set("xScale", 1).set("yScale", 1);
    grow.time = kGrowMs;
    grow.delay = kGrowDelayMs;
    grow.easing = engine::easing::outElastic;
    gEngine->transitions().to(picture->image, std::move(grow));
  }
  // The wait counts from now, so it has to include the growth: by default 500 + 700 + 3000 = 4200
  // ms.
  schedule(kGrowDelayMs + kGrowMs + pExpositionTime, [this] {
    for (const RememberedPicturePtr& picture : pItems) {
      engine::TransitionParams toTray;
      toTray.set("x", picture->trayPlace.x).set("y", picture->trayPlace.y);
      toTray.set("xScale", picture->trayScale).set("yScale", picture->trayScale);
      toTray.time = kToTrayMs;
      toTray.easing = engine::easing::outQuad;
      // The moves start together and last equally long, so the end of the last one stands for them
      // all.
      if (picture == pItems.back()) {
        toTray.onComplete = [this, alive = watch()](engine::DisplayObject&) {
          if (alive.alive()) expositionComplete();
        };
      }
      gEngine->transitions().to(picture->image, std::move(toTray));
    }
  });
}

void MemorizePositions::expositionComplete() {
  for (const RememberedPicturePtr& picture : pItems) picture->pReference->isVisible = true;
  pShowing = false;
}

// Images are placed in the coordinates of pGameGroup, so the finger's content position is
// converted before the two are combined.
engine::Point MemorizePositions::boardPoint(double x, double y) const {
  return pGameGroup ? pGameGroup->contentToLocal({x, y}) : engine::Point{x, y};
}

// Follows one drag from Began to its end, with the input focus on the picture so that moves still
// arrive when the finger leaves it. Returns true even while locked.
bool MemorizePositions::onTouchItem(const RememberedPicturePtr& picture, const engine::TouchEvent& event) {
  if (pShowing || pGameFinished || picture->pSolved) {
    // A drag cut short by the lock lets its picture go.
    if (picture->dragging) {
      picture->dragging = false;
      gEngine->input().setFocus(nullptr, event.id);
    }
    return true;
  }
  engine::Image& image = *picture->image;
  const engine::Point finger = boardPoint(event.x, event.y);
  switch (event.phase) {
    case engine::TouchPhase::Began:
      gEngine->input().setFocus(&image, event.id);
      picture->dragging = true;
      // Keeps the grip point: with the picture at 300 and the finger at 320 the offset is -20, so
      // a finger at 420 puts the picture at 400 without a jump.
      picture->fingerOffset = {image.x - finger.x, image.y - finger.y};
      // A transition still running would pull against the finger.
      gEngine->transitions().cancel(&image);
      image.xScale = image.yScale = 1;
      image.toFront();
      break;
    case engine::TouchPhase::Moved:
      if (!picture->dragging) break;
      image.x = finger.x + picture->fingerOffset.x;
      image.y = finger.y + picture->fingerOffset.y;
      break;
    case engine::TouchPhase::Ended:
    // A cancelled touch is judged like a release, so the picture is not left hanging where the
    // drag broke off.
    case engine::TouchPhase::Cancelled:
      if (!picture->dragging) break;
      picture->dragging = false;
      gEngine->input().setFocus(nullptr, event.id);
      drop(*picture);
      break;
  }
  return true;
}

// Measures against the picture's own spot alone, so another picture's marker is wrong. The limit
// itself is outside: 60 across and 80 down is exactly 100 and fails, while 60 and 70 is about 92
// and snaps.
void MemorizePositions::drop(RememberedPicture& picture) {
  const double distance = std::hypot(picture.image->x - picture.spot.x, picture.image->y - picture.spot.y);
  if (distance < kSnapDistance) {
    playSound("snap");
    moveTo(picture.image, picture.spot, 1, kSnapMs);
    // Set before checkResult, which counts it; from here on onTouchItem ignores the picture.
    picture.pSolved = true;
    picture.pReference->isVisible = false;
    // A gameOK listener may destroy the game, so the watch is asked before members are used again.
    const engine::LifeWatch alive = watch();
    if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameOK");
    if (alive.alive()) checkResult();
    return;
  }
  // The 500 ms lock outlasts the 400 ms flight, so the picture is back in its tray place when
  // dragging opens again.
  badAnswer([this] { pGameFinished = false; }, kWrongLockMs);
  moveTo(picture.image, picture.trayPlace, picture.trayScale, kFlyBackMs);
}

void MemorizePositions::moveTo(const std::shared_ptr<engine::Image>& image, engine::Point to, double scale, double ms) {
  engine::TransitionParams move;
  move.set("x", to.x).set("y", to.y).set("xScale", scale).set("yScale", scale);
  move.time = ms;
  move.easing = engine::easing::outQuad;
  gEngine->transitions().to(image, std::move(move));
}

void MemorizePositions::checkResult() {
  // std::all_of is true for an empty list, so without this test a round with no pictures would
  // count as won.
  if (pItems.empty() || pGameFinished) return;
  const bool allBack =
      std::all_of(pItems.begin(), pItems.end(), [](const RememberedPicturePtr& p) { return p->pSolved; });
  if (allBack) goodAnswer();
}

}  // namespace zendra
