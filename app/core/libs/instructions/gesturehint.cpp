/*
 * Wraps the engine's transitions for the hints: move() fills in the timing, the hint adds its
 * values, animate() starts the result, and then() guards the step that follows.
 */
#include "app/core/libs/instructions/gesturehint.h"

#include "app/core/globals.h"
#include "engine/display/group.h"
#include "engine/system/engine.h"

namespace zendra::instructions {

// The life watch is copied into the completion because step may hold a raw pointer to the hint; it
// is asked before step runs.
std::function<void(engine::DisplayObject&)> GestureHint::then(std::function<void()> step) const {
  return [alive = watch(), step = std::move(step)](engine::DisplayObject&) {
    if (alive.alive()) step();
  };
}

engine::TransitionId GestureHint::animate(const engine::DisplayObjectPtr& object, engine::TransitionParams params) {
  if (!object || !gEngine) return 0;
  return gEngine->transitions().to(object, std::move(params));
}

engine::TransitionParams GestureHint::move(double time, double delay, engine::Easing easing) {
  engine::TransitionParams params;
  params.time = time;
  params.delay = delay;
  params.easing = easing;
  return params;
}

void GestureHint::cancel(const engine::DisplayObjectPtr& object) {
  if (object && gEngine) gEngine->transitions().cancel(object.get());
}

void GestureHint::fadeOutAndHide(const engine::DisplayObjectPtr& object) {
  engine::TransitionParams params = move(kHideMs);
  params.set("alpha", 0);
  // Works on the object passed in and captures no hint, so it needs no life check.
  params.onComplete = [](engine::DisplayObject& faded) { faded.isVisible = false; };
  animate(object, std::move(params));
}

// Takes the caller's pointer by reference and empties it, which turns a second destroy() into a
// no-op.
void GestureHint::removeObject(engine::DisplayObjectPtr& object) {
  if (!object) return;
  cancel(object);
  object->removeSelf();
  object.reset();
}

void insertInto(engine::Group* parent, const engine::DisplayObjectPtr& object) {
  if (parent && object) parent->insert(object);
}

}  // namespace zendra::instructions
