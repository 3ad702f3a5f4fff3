/*
 * Holds the building blocks the sorting games combine: transition parameters, which the caller
 * starts itself, position reading, slot search and the finger drag. A drag runs begin, then follow
 * for each move, then end. begin stores where the finger holds the object, and follow returns a
 * position without applying it, so a game may use x alone. Finger points are first turned into the
 * parent's coordinates, since an object's x and y are given there.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"

#include <cmath>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::sorting {

bool touchEnds(const engine::TouchEvent& event) {
  return event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
}

std::optional<engine::Point> pointOf(const XmlNode& node, const char* xName, const char* yName) {
  auto x = toNumber(node.attr(xName));
  auto y = toNumber(node.attr(yName));
  if (!x || !y) return std::nullopt;
  return engine::Point{*x, *y};
}

std::vector<engine::Point> readPositions(const XmlNodePtr& list, const std::string& tag) {
  std::vector<engine::Point> positions;
  if (!list) return positions;
  for (const XmlNodePtr& position : list->childList("position")) {
    if (auto at = pointOf(*position)) {
      positions.push_back(*at);
    } else {
      // Later positions move up by one, so an index counts the kept positions, not the elements.
      engine::log::error(tag, "a position without @x and @y is left out");
    }
  }
  return positions;
}

engine::TransitionParams slideTo(engine::Point at, double ms, engine::Easing easing, std::optional<double> scale) {
  engine::TransitionParams params;
  params.set("x", at.x).set("y", at.y).set("alpha", 1);
  if (scale) params.set("xScale", *scale).set("yScale", *scale);
  params.time = ms;
  params.easing = easing;
  return params;
}

engine::TransitionParams scaleTo(double scale, double ms, engine::Easing easing) {
  engine::TransitionParams params;
  params.set("xScale", scale).set("yScale", scale);
  params.time = ms;
  params.easing = easing;
  return params;
}

// Slots may run in either direction. For slots 180, 100 and 0, x = 140 is 40 away from the first
// two; the strict comparison keeps the first, and 1 is returned.
int nearestSlot(const std::vector<double>& slots, double x) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < slots.size(); ++k) {
    if (std::abs(x - slots[k]) < std::abs(x - slots[best])) best = k;
  }
  return static_cast<int>(best) + 1;
}

void burstStars(engine::Group& parent, engine::Point at) {
  engine::EmitterPtr stars = particledesigner::newEmitter(kStars);
  if (!stars) return;
  stars->x = at.x;
  stars->y = at.y;
  parent.insert(stars);
}

void placeByContent(engine::Group& group, engine::Point at, double anchorX, double anchorY) {
  const engine::Bounds box = group.selfBounds();
  if (box.empty()) {
    group.x = at.x;
    group.y = at.y;
    return;
  }
  // The box is in the group's own units, so the anchor point is scaled before it is subtracted.
  // For a box from -20 to 80 the middle is 30; at scale 2 and target 200, x becomes 200 - 60 =
  // 140.
  group.x = at.x - group.xScale * (box.xMin + anchorX * box.width());
  group.y = at.y - group.yScale * (box.yMin + anchorY * box.height());
}

engine::Point inParent(const engine::DisplayObject& object, engine::Point content) {
  const engine::Group* parent = object.parent();
  return parent ? parent->contentToLocal(content) : content;
}

void FingerDrag::begin(engine::DisplayObject& object, const engine::TouchEvent& event) {
  // The focus is taken for this finger's id, and end gives it back by the same id.
  gEngine->input().setFocus(&object, event.id);
  active = true;
  const engine::Point finger = inParent(object, {event.x, event.y});
  grab = {finger.x - object.x, finger.y - object.y};
}

engine::Point FingerDrag::follow(const engine::DisplayObject& object, const engine::TouchEvent& event) const {
  const engine::Point finger = inParent(object, {event.x, event.y});
  return {finger.x - grab.x, finger.y - grab.y};
}

void FingerDrag::end(const engine::TouchEvent& event) {
  gEngine->input().setFocus(nullptr, event.id);
  active = false;
}

}  // namespace zendra::sorting
