#pragma once
// Turns SDL's mouse, finger and key events into the engine's input. The left
// mouse button is the touch with id 0; fingers get the ids 1, 2, ... while
// they are down (the lowest free one), so a mouse and fingers never share an
// id. Mouse events that SDL makes up from fingers are dropped, as are finger
// events made up from the mouse: each device is heard once.
//
// Window positions are taken to be in the screen pixels of the ContentArea
// (the renderer sizes the window's drawable to them).
//
// A second finger for the mouse: while Ctrl (either one) is held, a press of
// the left button puts a second finger (id kMouseSecondFinger) down where
// the mouse was when Ctrl went down, and it stays there while the mouse
// drags, so a pinch or a turn about that point can be made with the mouse
// alone. It lifts with the button or with Ctrl (Ctrl pressed during a drag
// puts it down at once, where the mouse is).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/stage.h"
#include "engine/input/inputrecord.h"

union SDL_Event;

namespace engine {

// The engine's name of a key: "back" for Escape and the Android back key,
// "left", "right", "up", "down", "enter", "space", "tab", "deleteBack",
// "deleteForward", "menu", "volumeUp", "volumeDown"; other keys by SDL's
// name in lower case ("a", "1", "f5").
std::string keyName(int sdlScancode, int sdlKeycode);

// The touch id of the mouse's second finger; real fingers count from 1 and
// never reach it.
inline constexpr TouchId kMouseSecondFinger = 1000;

class SdlInput {
 public:
  // The input for an SDL event, or nothing when it is not input we use.
  // time is the runtime's time of arrival.
  std::optional<InputRecord> translate(const SDL_Event& ev, const ContentArea& area, double time);
  // Everything an SDL event gives, in order: translate's record and the
  // mouse's second finger going down or up.
  std::vector<InputRecord> translateAll(const SDL_Event& ev, const ContentArea& area, double time);

 private:
  TouchInput secondFinger(TouchPhase phase, const ContentArea& area, double time);

  std::optional<InputRecord> finger(const SDL_Event& ev, const ContentArea& area, double time);
  TouchId fingerId(std::int64_t sdlFinger);

  bool mouseDown_ = false;
  std::map<std::int64_t, TouchId> fingers_;
  // The mouse's last place in window pixels, and the second finger's.
  double mouseX_ = 0, mouseY_ = 0;
  double pivotX_ = 0, pivotY_ = 0;
  bool ctrlHeld_ = false;
  bool secondDown_ = false;
};

}  // namespace engine
