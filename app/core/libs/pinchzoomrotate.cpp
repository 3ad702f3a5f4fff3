/*
 * Turns touches into moves, scalings and turns of a display object. enableMultitouch gives an
 * object a shared Source that records its fingers and passes the whole list to a listener.
 * PinchZoomRotate::handle takes such a list, compares it with the one kept from the previous call
 * by way of followFingers, and applies the resulting Similarity to the target. The caller's
 * listener has to join the two halves. Since handle works on differences, the first list after an
 * empty one only sets the starting positions.
 */
#include "app/core/libs/pinchzoomrotate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra::pinchzoomrotate {
namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Fingers closer than this are one point: no scale or turn can be read.
constexpr double kMinSpan = 1e-6;

// The pointer leads into the vector, so it holds only while that vector is unchanged.
const TouchPoint* findTouch(const std::vector<TouchPoint>& touches, engine::TouchId id) {
  auto it = std::find_if(touches.begin(), touches.end(), [id](const TouchPoint& t) { return t.id == id; });
  return it == touches.end() ? nullptr : &*it;
}

engine::Point midpoint(const TouchPoint& a, const TouchPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The fingers held on one object and the listener that hears them.
struct Source {
  std::vector<TouchPoint> touches;
  MultitouchListener listener;

  void tell(const std::string& phase) {
    if (listener) listener(MultitouchEvent{phase, touches});
  }
  bool onTouch(engine::DisplayObject& object, const engine::TouchEvent& event) {
    auto held = std::find_if(touches.begin(), touches.end(), [&](const TouchPoint& t) { return t.id == event.id; });
    switch (event.phase) {
      case engine::TouchPhase::Began:
        // A repeated begin for a held id replaces its entry, so an id is listed once and moves to
        // the end of the order.
        if (held != touches.end()) touches.erase(held);
        touches.push_back({event.id, event.x, event.y});
        if (gEngine) gEngine->input().setFocus(&object, event.id);
        tell("began");
        break;
      case engine::TouchPhase::Moved:
        // A finger that did not begin here changes nothing and tells the listener nothing, though
        // the event still counts as handled.
        if (held == touches.end()) break;
        held->x = event.x;
        held->y = event.y;
        tell("moved");
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Cancelled: {
        if (held == touches.end()) break;
        // Erased before the listener is told, so that it sees just the remaining fingers; held is
        // invalid from here on.
        touches.erase(held);
        if (gEngine) gEngine->input().setFocus(nullptr, event.id);
        const bool cancelled = event.phase == engine::TouchPhase::Cancelled;
        // A cancelled finger also reports "began" while others stay down; the cancelled phase
        // shows only when it was the last one.
        tell(touches.empty() ? (cancelled ? "cancelled" : "ended") : "began");
        break;
      }
    }
    return true;
  }
};

}  // namespace

void enableMultitouch(const engine::DisplayObjectPtr& object, MultitouchListener listener) {
  if (!object) return;
  auto source = std::make_shared<Source>();
  source->listener = std::move(listener);
  // Captured as a raw pointer because an owning one, kept in the object's own listener, would keep
  // the object alive. Binding the listener to object->watch() ends it with the object.
  engine::DisplayObject* raw = object.get();
  object->touch().add([source, raw](const engine::TouchEvent& event) { return source->onTouch(*raw, event); },
                      object->watch());
  object->tap().add([](const engine::TapEvent&) { return true; }, object->watch());
}

// With from (0, 0), to (10, 0), scale 2 and 90 degrees, the point (1, 0) lands on (10, 2).
engine::Point Similarity::apply(engine::Point p) const {
  const double r = degrees / kDegreesPerRadian;
  const double dx = p.x - from.x, dy = p.y - from.y;
  return {to.x + scale * (std::cos(r) * dx - std::sin(r) * dy), to.y + scale * (std::sin(r) * dx + std::cos(r) * dy)};
}

Similarity followFingers(const std::vector<TouchPoint>& before, const std::vector<TouchPoint>& now) {
  std::vector<std::pair<TouchPoint, TouchPoint>> pairs;
  // Pairs keep the order of the earlier list, so when that is the order of touching down, the two
  // fingers held longest lead.
  for (const TouchPoint& was : before) {
    if (const TouchPoint* is = findTouch(now, was.id)) pairs.emplace_back(was, *is);
  }
  // The default step leaves every point where it is, which is the answer when no finger is in both
  // lists.
  Similarity step;
  if (pairs.empty()) return step;
  if (pairs.size() == 1) {
    step.from = {pairs[0].first.x, pairs[0].first.y};
    step.to = {pairs[0].second.x, pairs[0].second.y};
    return step;
  }
  // The first two fingers lead; further ones only come along.
  const auto& [a0, a1] = pairs[0];
  const auto& [b0, b1] = pairs[1];
  step.from = midpoint(a0, b0);
  step.to = midpoint(a1, b1);
  const double spanBefore = std::hypot(b0.x - a0.x, b0.y - a0.y);
  const double spanNow = std::hypot(b1.x - a1.x, b1.y - a1.y);
  // Stopping here keeps the midpoint's move but avoids a division by zero and an angle read from
  // coinciding points.
  if (spanBefore < kMinSpan || spanNow < kMinSpan) return step;
  step.scale = spanNow / spanBefore;
  // Fingers going from (0, 0) and (10, 0) to (0, 0) and (0, 20) give scale 2 and 90 degrees. Where
  // the angle wraps, the difference can be off by a full turn, such as -358 for 2, which places
  // the target the same way.
  step.degrees = (std::atan2(b1.y - a1.y, b1.x - a1.x) - std::atan2(b0.y - a0.y, b0.x - a0.x)) * kDegreesPerRadian;
  return step;
}

void PinchZoomRotate::handle(engine::DisplayObject& target, const std::vector<TouchPoint>& touches) {
  if (touches.empty()) {
    end();
    return;
  }
  // The fingers in the frame the target is placed in.
  std::vector<TouchPoint> local = touches;
  // The target's x and y are in its parent's frame; with content coordinates, a scaled or turned
  // parent would make the target drift from the fingers.
  if (const engine::Group* parent = target.parent()) {
    for (TouchPoint& t : local) {
      const engine::Point p = parent->contentToLocal({t.x, t.y});
      t.x = p.x;
      t.y = p.y;
    }
  }
  if (!last_.empty()) {
    const Similarity step = followFingers(last_, local);
    // The target's origin goes through the step like any other point, so scaling and turning
    // happen about the fingers' midpoint and not about the origin.
    const engine::Point placed = step.apply({target.x, target.y});
    target.x = placed.x;
    target.y = placed.y;
    target.xScale *= step.scale;
    target.yScale *= step.scale;
    target.rotation += step.degrees;
  }
  last_ = std::move(local);
}

}  // namespace zendra::pinchzoomrotate
