/*
 * Turns touch events into a squash and a spring back for any display object. attach registers the
 * listeners and keeps a focus flag between events, and handleTouch uses that flag to pair each
 * release with a press that began on the object.
 */
#include "app/core/libs/widgets/elasticpress.h"

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra::elasticpress {

void squash(const engine::DisplayObjectPtr& object) {
  if (!object) return;
  // A spring still running from the last release would go on writing the scale and undo the
  // squash.
  if (gEngine) gEngine->transitions().cancel(object.get());
  object->xScale = kSquashX;
  object->yScale = kSquashY;
}

// Returns 0 without an object or an engine, and onComplete is then not called.
engine::TransitionId springBack(const engine::DisplayObjectPtr& object, double ms, std::function<void()> onComplete) {
  if (!object || !gEngine) return 0;
  engine::TransitionParams params;
  params.set("xScale", 1).set("yScale", 1);
  params.time = ms;
  params.easing = engine::easing::outElastic;
  if (onComplete) params.onComplete = [done = std::move(onComplete)](engine::DisplayObject&) { done(); };
  return gEngine->transitions().to(object, std::move(params));
}

void playTapSound() {
  if (gSoundHandlers) gSoundHandlers->play("tap");
}

bool handleTouch(const engine::DisplayObjectPtr& object, bool& focused, const engine::TouchEvent& ev,
                 const Options& options) {
  if (!object || !gEngine) return true;
  if (ev.phase == engine::TouchPhase::Began) {
    gEngine->input().setFocus(object.get(), ev.id);
    focused = true;
    squash(object);
    if (options.onPress) options.onPress();
  } else if ((ev.phase == engine::TouchPhase::Ended || ev.phase == engine::TouchPhase::Cancelled) && focused) {
    focused = false;
    gEngine->input().setFocus(nullptr, ev.id);
    playTapSound();
    springBack(object, options.springMs, options.onSpringEnd);
    if (options.onRelease) options.onRelease();
  }
  return true;
}

void attach(const engine::DisplayObjectPtr& object, Options options) {
  if (!object) return;
  std::weak_ptr<engine::DisplayObject> weak = object;
  // Shared so that the value outlasts each call and can be changed from inside the listener, whose
  // own captures are const.
  auto focused = std::make_shared<bool>(false);
  object->touch().add(
      [weak, focused, options = std::move(options)](const engine::TouchEvent& ev) {
        return handleTouch(weak.lock(), *focused, ev, options);
      },
      object->watch());
  object->tap().add([](const engine::TapEvent&) { return true; }, object->watch());
}

}  // namespace zendra::elasticpress
