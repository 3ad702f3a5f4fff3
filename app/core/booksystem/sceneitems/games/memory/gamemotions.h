#pragma once
// The small motions the memory and music games share, on the app's
// transitions: a spring back to full size after a squeeze or a pop, and a
// flight to a point.
#include <functional>
#include <memory>

#include "app/core/globals.h"
#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/core/lifetime.h"
#include "engine/display/displayobject.h"
#include "engine/system/engine.h"

namespace zendra::gamemotions {

// Cancels the object's transitions, sets it to the scale and springs it
// back to 1 (out-elastic).
inline void springFrom(const engine::DisplayObjectPtr& object, double scale, double ms) {
  if (!object || !gEngine) return;
  gEngine->transitions().cancel(object.get());
  object->xScale = object->yScale = scale;
  engine::TransitionParams spring;
  spring.set("xScale", 1).set("yScale", 1);
  spring.time = ms;
  spring.easing = engine::easing::outElastic;
  gEngine->transitions().to(object, std::move(spring));
}

// Moves the object to (x, y) (out-quad); onArrive runs at the end unless
// the owner has ended meanwhile.
inline void flyTo(const engine::DisplayObjectPtr& object, double x, double y, double ms,
                  std::function<void()> onArrive = {}, engine::LifeWatch owner = {}) {
  if (!object || !gEngine) return;
  engine::TransitionParams flight;
  flight.set("x", x).set("y", y);
  flight.time = ms;
  flight.easing = engine::easing::outQuad;
  if (onArrive) {
    flight.onComplete = [onArrive = std::move(onArrive), owner](engine::DisplayObject&) {
      if (owner.alive()) onArrive();
    };
  }
  gEngine->transitions().to(object, std::move(flight));
}

}  // namespace zendra::gamemotions
