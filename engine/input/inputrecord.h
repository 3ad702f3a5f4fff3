#pragma once
// One piece of input waiting for the frame's input step: a touch, a key or a
// sensor reading, stamped with the runtime's time when it arrived.
#include <variant>

#include "engine/core/events.h"
#include "engine/display/touchevent.h"

namespace engine {

struct TouchInput {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;  // content units
  TouchId id = 0;
  double time = 0;
};

using InputRecord = std::variant<TouchInput, KeyEvent, AccelerometerEvent, OrientationEvent>;

}  // namespace engine
