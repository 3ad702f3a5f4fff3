#pragma once
// Touch and tap events as display objects receive them. Coordinates are in
// content (design) units. Touches and taps are separate events.
#include <cstdint>
#include <string>

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase phase);

using TouchId = std::int64_t;

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;
  double xStart = 0, yStart = 0;
  TouchId id = 0;
  double time = 0;
  // The object whose listener is being called; valid during the call only.
  DisplayObject* target = nullptr;
  // True when the touch reaches the target because it holds the focus.
  bool isFocused = false;
};

struct TapEvent {
  double x = 0, y = 0;
  int numTaps = 1;
  double time = 0;
  DisplayObject* target = nullptr;
};

}  // namespace engine
