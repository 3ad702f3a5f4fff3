/*
 * Translates SDL mouse, finger and key events into input records, with positions converted to
 * content coordinates. translateAll first lets translate make the ordinary record, then compares
 * the button state before and after to decide whether the mouse's second finger goes down or
 * lifts. The button, Ctrl and finger states persist between events, so events must be passed in
 * the order they arrive. Calling translate alone skips the tracking of Ctrl and of the mouse's
 * position.
 */
#include "engine/input/sdlinput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

TouchInput touchAt(TouchPhase phase, double px, double py, TouchId id, const ContentArea& area,
                   double time) {
  Point p = area.screenToContent(px, py);
  return TouchInput{phase, p.x, p.y, id, time};
}

}  // namespace

// The listed keys are matched by scancode, which is the physical key; keycode, which follows the
// keyboard layout, only serves the fallback name.
std::string keyName(int scancode, int keycode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return "back";
    case SDL_SCANCODE_LEFT: return "left";
    case SDL_SCANCODE_RIGHT: return "right";
    case SDL_SCANCODE_UP: return "up";
    case SDL_SCANCODE_DOWN: return "down";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "enter";
    case SDL_SCANCODE_SPACE: return "space";
    case SDL_SCANCODE_TAB: return "tab";
    case SDL_SCANCODE_BACKSPACE: return "deleteBack";
    case SDL_SCANCODE_DELETE: return "deleteForward";
    case SDL_SCANCODE_MENU:
    case SDL_SCANCODE_APPLICATION: return "menu";
    case SDL_SCANCODE_VOLUMEUP: return "volumeUp";
    case SDL_SCANCODE_VOLUMEDOWN: return "volumeDown";
    default: break;
  }
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
  // The parameter is unsigned char because tolower is undefined for negative values, which bytes
  // of a non-ASCII name could otherwise give.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

std::optional<InputRecord> SdlInput::translate(const SDL_Event& ev, const ContentArea& area, double time) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      // A press while the button already counts as down is dropped, so touch 0 gets one Began for
      // each end.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      mouseDown_ = true;
      return touchAt(TouchPhase::Began, ev.button.x, ev.button.y, 0, area, time);
    case SDL_MOUSEMOTION:
      // Without the button the mouse only hovers, and no touch exists to move.
      if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      return touchAt(TouchPhase::Moved, ev.motion.x, ev.motion.y, 0, area, time);
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      return touchAt(TouchPhase::Ended, ev.button.x, ev.button.y, 0, area, time);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return finger(ev, area, time);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat would send "back" many times while a key is held.
      if (ev.key.repeat) break;
      return KeyEvent{keyName(ev.key.keysym.scancode, ev.key.keysym.sym), ev.type == SDL_KEYDOWN ? "down" : "up"};
    default: break;
  }
  return std::nullopt;
}

namespace {

bool isCtrl(const SDL_Event& ev) {
  return (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) && !ev.key.repeat &&
         (ev.key.keysym.scancode == SDL_SCANCODE_LCTRL || ev.key.keysym.scancode == SDL_SCANCODE_RCTRL);
}

// Reads the button member of the event union, so it may be called for mouse button events only.
bool isLeftMouse(const SDL_Event& ev) {
  return ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT;
}

}  // namespace

// Gives the record at the pivot and keeps secondDown_ in step: Began sets it, Ended and Cancelled
// clear it.
TouchInput SdlInput::secondFinger(TouchPhase phase, const ContentArea& area, double time) {
  secondDown_ = phase == TouchPhase::Began;
  return touchAt(phase, pivotX_, pivotY_, kMouseSecondFinger, area, time);
}

std::vector<InputRecord> SdlInput::translateAll(const SDL_Event& ev, const ContentArea& area, double time) {
  std::vector<InputRecord> out;
  // Read before translate changes mouseDown_, so the cases below can tell a real press or release
  // from one that was ignored.
  const bool wasDown = mouseDown_;
  std::optional<InputRecord> record = translate(ev, area, time);
  if (record) out.push_back(std::move(*record));
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      // Kept even while no button is down, because Ctrl may be pressed before the button and takes
      // its pivot from here.
      mouseX_ = ev.motion.x;
      mouseY_ = ev.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!isLeftMouse(ev)) break;
      mouseX_ = ev.button.x;
      mouseY_ = ev.button.y;
      if (!wasDown && mouseDown_ && ctrlHeld_ && !secondDown_)
        out.push_back(secondFinger(TouchPhase::Began, area, time));
      break;
    case SDL_MOUSEBUTTONUP:
      if (isLeftMouse(ev) && wasDown && !mouseDown_ && secondDown_)
        out.push_back(secondFinger(TouchPhase::Ended, area, time));
      break;
    case SDL_KEYDOWN:
      // Pressing the other Ctrl while one is held must not move the pivot. For example, Ctrl at
      // (100, 100) and then a press at (300, 100) puts touch 0 at 300 and the second finger at
      // 100, in window pixels.
      if (!isCtrl(ev) || ctrlHeld_) break;
      ctrlHeld_ = true;
      pivotX_ = mouseX_;
      pivotY_ = mouseY_;
      if (mouseDown_ && !secondDown_) out.push_back(secondFinger(TouchPhase::Began, area, time));
      break;
    case SDL_KEYUP:
      if (!isCtrl(ev)) break;
      ctrlHeld_ = false;
      if (secondDown_) out.push_back(secondFinger(TouchPhase::Ended, area, time));
      break;
    case SDL_WINDOWEVENT:
      // A Ctrl released in another window never comes back as a key up.
      if (ev.window.event != SDL_WINDOWEVENT_FOCUS_LOST) break;
      ctrlHeld_ = false;
      // Cancelled and not Ended, so that losing the window's focus cannot make a tap. The touch of
      // the button itself is left as it is.
      if (secondDown_) out.push_back(secondFinger(TouchPhase::Cancelled, area, time));
      break;
    default: break;
  }
  return out;
}

std::optional<InputRecord> SdlInput::finger(const SDL_Event& ev, const ContentArea& area, double time) {
  const SDL_TouchFingerEvent& f = ev.tfinger;
  if (f.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
  // Finger positions are fractions of the window.
  double px = static_cast<double>(f.x) * area.screenWidth;
  double py = static_cast<double>(f.y) * area.screenHeight;
  if (ev.type == SDL_FINGERDOWN) {
    return touchAt(TouchPhase::Began, px, py, fingerId(f.fingerId), area, time);
  }
  // Only a finger going down is given an id; moves and lifts must find theirs here.
  auto it = fingers_.find(f.fingerId);
  if (it == fingers_.end()) return std::nullopt;  // a finger that went down before we listened
  TouchId id = it->second;
  if (ev.type == SDL_FINGERUP) {
    // Erasing frees the id for the next finger; id was copied above because this invalidates the
    // iterator.
    fingers_.erase(it);
    return touchAt(TouchPhase::Ended, px, py, id, area, time);
  }
  return touchAt(TouchPhase::Moved, px, py, id, area, time);
}

// Searches upwards from 1 for an id no finger holds: with 1 and 2 down, lifting 1 gives the next
// finger 1 again, not 3. A finger still in the map keeps its id, so a repeated down reaches
// InputSystem as a second Began, which cancels the earlier touch first.
TouchId SdlInput::fingerId(std::int64_t sdlFinger) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  auto taken = [this](TouchId id) {
    return std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& e) { return e.second == id; });
  };
  TouchId id = 1;
  while (taken(id)) ++id;
  fingers_[sdlFinger] = id;
  return id;
}

}  // namespace engine
