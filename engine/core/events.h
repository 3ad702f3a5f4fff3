#pragma once
// The engine's typed events of the global channel. Touch and tap events
// belong to display objects and live in engine/display/touchevent.h.
#include <cstdint>
#include <string>

namespace engine {

// "enterFrame": the frame's time and the time since the previous frame (ms).
struct FrameEvent {
  double time = 0;
  double delta = 0;
  std::uint64_t frame = 0;
};

// "key": Escape and the hardware back key arrive as "back".
struct KeyEvent {
  std::string keyName;
  std::string phase;  // "down" or "up"
};

// "accelerometer": gravity in g on each axis, as a device reports it.
struct AccelerometerEvent {
  double xGravity = 0, yGravity = 0, zGravity = 0;
  double xInstant = 0, yInstant = 0, zInstant = 0;
  bool isShake = false;
};

// "orientation": "portrait", "landscapeLeft", "landscapeRight", ...
struct OrientationEvent {
  std::string type;
};

// "system": "applicationStart", "applicationExit", "applicationSuspend", ...
struct SystemEvent {
  std::string type;
};

}  // namespace engine
