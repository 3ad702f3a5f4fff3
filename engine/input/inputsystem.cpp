/*
 * Collects touch, key and sensor records in a queue and sends them out during the runtime's input
 * step, so listeners run inside the frame loop. Each touch has an entry in touches_ from Began
 * until Ended or Cancelled; the entry holds its path and its focus. An event is first noted in
 * that entry, then delivered to the focused object or to the objects under it, and last to the
 * runtime-level listeners. On Ended the path goes to the tap recognizer, whose answer may add a
 * tap.
 */
#include "engine/input/inputsystem.h"

#include <type_traits>

#include "engine/core/log.h"
#include "engine/input/hittest.h"

namespace engine {

InputSystem::InputSystem(Runtime& runtime, Stage& stage)
    : runtime_(runtime),
      stage_(stage),
      tilt_(
          runtime, [this](const AccelerometerEvent& ev) { injectAccelerometer(ev); },
          [this](const OrientationEvent& ev) { injectOrientation(ev); }) {
  step_ = runtime_.addFrameStep(FramePhase::Input, [this](const FrameEvent&) { flush(); }, life_.watch());
}

// The step's callback captures this, so it must come off the runtime before the object is gone.
InputSystem::~InputSystem() { runtime_.removeFrameStep(step_); }

void InputSystem::queue(InputRecord record) { queue_.push_back(std::move(record)); }

void InputSystem::injectTouch(TouchPhase phase, double x, double y, TouchId id) {
  // Stamped when injected, not when dispatched, so waiting in the queue does not change the
  // duration the tap recognizer measures.
  queue(TouchInput{phase, x, y, id, runtime_.clock().now()});
}

void InputSystem::injectKey(const std::string& keyName, const std::string& phase) {
  queue(KeyEvent{keyName, phase});
}

void InputSystem::injectAccelerometer(const AccelerometerEvent& ev) { queue(ev); }
void InputSystem::injectOrientation(const OrientationEvent& ev) { queue(ev); }

bool InputSystem::handleSdlEvent(const SDL_Event& ev) {
  // One event may give two records: Ctrl with the mouse adds a second finger.
  auto records = sdl_.translateAll(ev, stage_.contentArea(), runtime_.clock().now());
  for (auto& record : records) {
    // In the window the arrow keys stand for tilting the device; they still
    // go out as keys too.
    if (const auto* key = std::get_if<KeyEvent>(&record)) tilt_.arrowKey(key->keyName, key->phase == "down");
    // The move comes last because key above points into record.
    queue(std::move(record));
  }
  return !records.empty();
}

void InputSystem::flush() {
  // Listeners may inject input while the loop runs; that grows queue_ and not the vector being
  // walked, whose iterators would become invalid.
  auto batch = std::move(queue_);
  queue_.clear();
  for (const auto& record : batch) Runtime::guarded("input", [&] { dispatch(record); });
}

void InputSystem::dispatch(const InputRecord& record) {
  std::visit(
      [this](const auto& r) {
        using T = std::decay_t<decltype(r)>;
        // The last branch names no type, so a type added to InputRecord needs its own branch above
        // it.
        if constexpr (std::is_same_v<T, TouchInput>) dispatchTouch(r);
        else if constexpr (std::is_same_v<T, KeyEvent>) keyNow(r);
        else if constexpr (std::is_same_v<T, AccelerometerEvent>) accelerometerNow(r);
        else orientationNow(r);
      },
      record);
}

void InputSystem::touchNow(TouchPhase phase, double x, double y, TouchId id) {
  dispatchTouch(TouchInput{phase, x, y, id, runtime_.clock().now()});
}

bool InputSystem::keyNow(const KeyEvent& ev) { return runtime_.events().key.dispatch(ev); }
void InputSystem::accelerometerNow(const AccelerometerEvent& ev) { runtime_.events().accelerometer.dispatch(ev); }
void InputSystem::orientationNow(const OrientationEvent& ev) { runtime_.events().orientation.dispatch(ev); }

void InputSystem::dispatchTouch(const TouchInput& in) {
  auto it = touches_.find(in.id);
  if (in.phase == TouchPhase::Began) {
    if (it != touches_.end()) {
      // The end of the earlier touch was lost: cancel it, so that whoever
      // holds it lets go before the new one starts.
      dispatchTouch(TouchInput{TouchPhase::Cancelled, it->second.track.x, it->second.track.y, in.id, in.time});
    }
    ActiveTouch fresh;
    fresh.track = TouchTrack{in.x, in.y, in.time, 0, in.x, in.y};
    // The cancel above erased the old entry and its listeners may have changed the map, so the
    // iterator is taken afresh here.
    it = touches_.insert_or_assign(in.id, std::move(fresh)).first;
  } else if (it == touches_.end()) {
    log::warning("Input", std::string("touch ") + std::to_string(in.id) + " " + touchPhaseName(in.phase) +
                              " without having begun");
    return;
  } else {
    // The final position counts too: a touch that begins at (0, 0) and ends at (30, 0) with no
    // move between has travelled 30, which is over the default 20 and makes no tap.
    it->second.track.moveTo(in.x, in.y);
  }

  // Copied because listeners may erase or replace the entry, and because the tap check needs the
  // path after the entry is gone.
  const TouchTrack track = it->second.track;
  TouchEvent ev;
  ev.phase = in.phase;
  ev.x = in.x;
  ev.y = in.y;
  ev.xStart = track.xStart;
  ev.yStart = track.yStart;
  ev.id = in.id;
  ev.time = in.time;
  // Delivered before the entry is erased, so that the ending event still finds the touch's focus.
  deliverTouch(ev);

  if (in.phase != TouchPhase::Ended && in.phase != TouchPhase::Cancelled) return;
  // Looked up again: a listener may have ended this touch itself.
  touches_.erase(in.id);
  if (in.phase == TouchPhase::Ended) {
    if (auto tap = taps_.touchEnded(track, in.time)) deliverTap(*tap);
  }
}

void InputSystem::deliverTouch(TouchEvent ev) {
  // The shared pointer keeps the focused object alive while its listeners run.
  DisplayObjectPtr focused;
  if (auto it = touches_.find(ev.id); it != touches_.end() && it->second.hasFocus) {
    focused = it->second.focus.lock();
    if (!focused || focused->isRemoved()) {
      it->second.hasFocus = false;
      it->second.focus.reset();
      focused.reset();
    }
  }
  if (!focused) focused = liveGlobalFocus();
  if (focused) {
    ev.target = focused.get();
    ev.isFocused = true;
    // The result is not used: an event the focused object leaves unhandled does not go on to the
    // objects under the finger.
    focused->touch().dispatchUntilHandled(ev);
  } else {
    // The hit test is made anew for each event, so a drag without a focus can pass from one object
    // to another.
    for (const auto& obj : hitObjects(stage_, {ev.x, ev.y})) {
      if (obj->isRemoved()) continue;  // removed by a listener above it
      ev.target = obj.get();
      if (obj->touch().dispatchUntilHandled(ev)) break;
    }
  }
  ev.target = nullptr;
  ev.isFocused = false;
  touch_.dispatch(ev);
}

// Taps ignore focus: even when the touch was focused, the tap goes to the objects where the finger
// lifted.
void InputSystem::deliverTap(TapEvent tap) {
  for (const auto& obj : hitObjects(stage_, {tap.x, tap.y})) {
    if (obj->isRemoved()) continue;
    tap.target = obj.get();
    if (obj->tap().dispatchUntilHandled(tap)) break;
  }
  tap.target = nullptr;
  tap_.dispatch(tap);
}

InputSystem::FocusCall InputSystem::replaceFocusCall(FocusCall call) {
  // After the swap the parameter holds the earlier call, so the caller can hand the result back to
  // restore it.
  std::swap(focusCall_, call);
  return call;
}

bool InputSystem::callFocus(DisplayObject* object, std::optional<TouchId> id) {
  if (focusCall_) {
    // Copied: the call may replace itself.
    FocusCall call = focusCall_;
    return call(object, id);
  }
  return platformFocus(object, id);
}

// Passes over a dead or removed object without clearing globalFocus_, which stays until
// platformFocus sets or releases it.
DisplayObjectPtr InputSystem::liveGlobalFocus() const {
  auto obj = globalFocus_.lock();
  return obj && !obj->isRemoved() ? obj : nullptr;
}

DisplayObject* InputSystem::globalFocus() const { return liveGlobalFocus().get(); }

bool InputSystem::platformFocus(DisplayObject* object, std::optional<TouchId> optionalId) {
  if (!optionalId) {
    if (!object) {
      globalFocus_.reset();
      return true;
    }
    auto shared = object->weak_from_this().lock();
    if (!shared || object->isRemoved()) {
      log::error("Input", "setGlobalFocus: the object is not in a display tree");
      return false;
    }
    globalFocus_ = shared;
    return true;
  }
  const TouchId id = *optionalId;
  auto it = touches_.find(id);
  // The entry exists before Began is delivered, so a listener can take the focus from that first
  // event on.
  if (it == touches_.end()) return false;
  ActiveTouch& active = it->second;
  if (!object) {
    active.focus.reset();
    active.hasFocus = false;
    return true;
  }
  auto shared = object->weak_from_this().lock();
  if (!shared || object->isRemoved()) {
    log::error("Input", "setFocus: the object is not in a display tree");
    return false;
  }
  active.focus = shared;
  active.hasFocus = true;
  return true;
}

DisplayObject* InputSystem::focus(TouchId id) const {
  auto it = touches_.find(id);
  if (it == touches_.end() || !it->second.hasFocus) return nullptr;
  auto obj = it->second.focus.lock();
  if (!obj || obj->isRemoved()) return nullptr;
  return obj.get();
}

}  // namespace engine
