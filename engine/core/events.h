#pragma once
// The engine's typed events of the global channel. Touch and tap events
// belong to display objects and live in engine/display/touchevent.h.
#include <cstdint>
#include <cstdlib>
#include <map>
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

// "heading" and "location": a compass and a position. A desktop has
// neither; these arrive from a remote device (or tests) with the device's
// own fields as text, e.g. "magnetic" and "geographic" for a heading,
// "latitude" and "longitude" for a location.
struct SensorFieldsEvent {
  std::map<std::string, std::string> fields;

  // A field read as a number; fallback when it is missing or no number.
  double number(const std::string& key, double fallback = 0) const {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    double value = std::strtod(it->second.c_str(), &end);
    return end == it->second.c_str() + it->second.size() ? value : fallback;
  }
};
struct HeadingEvent : SensorFieldsEvent {};
struct LocationEvent : SensorFieldsEvent {};

// "orientation": "portrait", "landscapeLeft", "landscapeRight", ...
struct OrientationEvent {
  std::string type;
};

// "system": "applicationStart", "applicationExit", "applicationSuspend", ...
struct SystemEvent {
  std::string type;
};

}  // namespace engine
