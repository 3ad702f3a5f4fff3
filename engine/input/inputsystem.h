#pragma once
// Touches, taps, keys and sensor readings for one runtime and its stage.
//
// Input from SDL or injected by scripts and tests is queued and dispatched
// in the frame's input step, so a run sees it at the same point of the loop
// whatever the source; the *Now calls dispatch at once (tests).
//
// A touch goes to the objects under it, front to back (see hittest.h), and
// to each object's touch() listeners until one returns true. A touch with a
// focus (setFocus) goes only to the focused object, wherever the finger is,
// until it ends or is cancelled; the focus can move to another object in the
// middle of a touch, and a focus on an object that has been removed is
// dropped. A global focus (setGlobalFocus) takes every touch that has no
// focus of its own, until it is released. When a touch ends as a tap (taprecognizer.h) a tap event follows
// the touch event and propagates the same way through tap() listeners.
//
// The runtime-level touch() and tap() listeners of this class hear every
// touch and tap after the objects have, whether an object handled it or not
// (a screen-wide trail follows the finger over buttons too).
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/runtime.h"
#include "engine/display/stage.h"
#include "engine/input/devicetilt.h"
#include "engine/input/inputrecord.h"
#include "engine/input/sdlinput.h"
#include "engine/input/taprecognizer.h"

union SDL_Event;

namespace engine {

class InputSystem {
 public:
  // The runtime and the stage must outlive the input system.
  InputSystem(Runtime& runtime, Stage& stage);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Queued until the next input step. Times are the runtime's clock now.
  void injectTouch(TouchPhase phase, double x, double y, TouchId id = 0);
  void injectKey(const std::string& keyName, const std::string& phase = "down");
  void injectAccelerometer(const AccelerometerEvent& ev);
  void injectOrientation(const OrientationEvent& ev);
  // Queues the input an SDL event carries; false when it carries none.
  bool handleSdlEvent(const SDL_Event& ev);

  // Dispatches the queue now; input queued meanwhile waits for the next step.
  void flush();
  std::size_t pending() const { return queue_.size(); }

  // Immediate dispatch.
  void touchNow(TouchPhase phase, double x, double y, TouchId id = 0);
  // True when a key listener handled it.
  bool keyNow(const KeyEvent& ev);
  void accelerometerNow(const AccelerometerEvent& ev);
  void orientationNow(const OrientationEvent& ev);

  // The stage's focus call. With an id it sends the rest of that touch to
  // object only (nullptr releases it): false when no such touch is down or
  // the object cannot take it. Without an id it sends every touch that has
  // no focus of its own to object (nullptr releases that global focus).
  // Both go through a call that can be replaced and restored, so that a
  // development relay can stand between the app and the platform.
  using FocusCall = std::function<bool(DisplayObject* object, std::optional<TouchId> id)>;
  bool setFocus(DisplayObject* object, TouchId id) { return callFocus(object, id); }
  bool setGlobalFocus(DisplayObject* object) { return callFocus(object, std::nullopt); }
  // Installs a call (empty: the platform's own) and returns the one it
  // replaces.
  FocusCall replaceFocusCall(FocusCall call);
  // The platform's own focus call.
  bool platformFocus(DisplayObject* object, std::optional<TouchId> id);
  DisplayObject* focus(TouchId id) const;
  DisplayObject* globalFocus() const;

  // Touches relayed from a remote device have ids below zero; the
  // platform's own never do.
  static bool isRemoteTouchId(TouchId id) { return id < 0; }

  bool isTouchDown(TouchId id) const { return touches_.count(id) != 0; }
  std::size_t touchesDown() const { return touches_.size(); }

  // Runtime-level listeners: every touch and tap, after the objects.
  Signal<TouchEvent>& touch() { return touch_; }
  Signal<TapEvent>& tap() { return tap_; }

  TapSettings& tapSettings() { return taps_.settings; }

  // The device's tilt and orientation: readings set here (or leaned by the
  // window's arrow keys) arrive as queued accelerometer events.
  DeviceTilt& tilt() { return tilt_; }

 private:
  struct ActiveTouch {
    TouchTrack track;
    std::weak_ptr<DisplayObject> focus;
    bool hasFocus = false;
  };

  void dispatch(const InputRecord& record);
  void dispatchTouch(const TouchInput& in);
  void deliverTouch(TouchEvent ev);
  void deliverTap(TapEvent tap);
  void queue(InputRecord record);
  bool callFocus(DisplayObject* object, std::optional<TouchId> id);
  DisplayObjectPtr liveGlobalFocus() const;

  Runtime& runtime_;
  Stage& stage_;
  LifeGuard life_;
  ListenerId step_ = 0;
  std::vector<InputRecord> queue_;
  std::map<TouchId, ActiveTouch> touches_;
  TapRecognizer taps_;
  SdlInput sdl_;
  Signal<TouchEvent> touch_;
  Signal<TapEvent> tap_;
  DeviceTilt tilt_;
  FocusCall focusCall_;
  std::weak_ptr<DisplayObject> globalFocus_;
};

}  // namespace engine
