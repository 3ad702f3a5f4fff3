#pragma once
// The device's tilt and orientation as a desktop stands in for them.
//
// A reading is gravity in g on each device axis; its instant changes are
// the difference from the previous reading, as a device reports them. Every
// reading goes out as the runtime's "accelerometer" event through the
// sink, so whatever listens to the sensor hears scripted readings and the
// arrow keys alike.
//
// Arrow keys (the window only): a pressed key tilts the device that way by
// kKeyLeanStart g, leaning further every frame it is held, by kKeyLeanPerSecond
// up to kKeyLeanMax; releasing it levels that axis at once. "left" and
// "right" lean the device's y axis, "up" and "down" its x axis, so that in
// the default orientation a ball on a tilted board rolls the way the arrow
// points; in "landscapeLeft" the device is held the other way round and
// the keys lean the other way too.
//
// The orientation name ("landscapeRight" until told otherwise) is settable,
// so tests and scripts can hold the device either way; a change goes out
// as the runtime's "orientation" event.
#include <functional>
#include <string>

#include "engine/core/events.h"
#include "engine/core/lifetime.h"
#include "engine/core/runtime.h"

namespace engine {

class DeviceTilt {
 public:
  static constexpr double kKeyLeanStart = 0.25;
  static constexpr double kKeyLeanPerSecond = 1.5;
  static constexpr double kKeyLeanMax = 1.0;
  static inline const std::string kDefaultOrientation = "landscapeRight";

  using ReadingSink = std::function<void(const AccelerometerEvent&)>;
  using OrientationSink = std::function<void(const OrientationEvent&)>;

  // The sinks deliver the events (the input system queues them for its
  // step); the runtime gives the frames on which held keys lean further.
  DeviceTilt(Runtime& runtime, ReadingSink readings, OrientationSink orientations);
  ~DeviceTilt();
  DeviceTilt(const DeviceTilt&) = delete;
  DeviceTilt& operator=(const DeviceTilt&) = delete;

  // A new reading (gravity in g); non-finite values are taken as 0.
  void setReading(double xGravity, double yGravity, double zGravity);
  const AccelerometerEvent& reading() const { return reading_; }

  // An arrow key went down or up; false for any other key, which is left alone.
  bool arrowKey(const std::string& keyName, bool down);

  const std::string& orientation() const { return orientation_; }
  // Sends "orientation" when the name changes; an empty name is refused.
  void setOrientation(const std::string& name);

 private:
  struct Axis {
    int direction = 0;  // +1, -1 while a key holds it, 0 when level
    double lean = 0;    // g, without sign
  };
  void frame(const FrameEvent& ev);
  void sendKeyReading();
  double keySign() const { return orientation_ == "landscapeLeft" ? -1 : 1; }

  Runtime& runtime_;
  ReadingSink readings_;
  OrientationSink orientations_;
  AccelerometerEvent reading_;
  std::string orientation_ = kDefaultOrientation;
  Axis xAxis_, yAxis_;
  LifeGuard life_;
  ListenerId step_ = 0;
};

}  // namespace engine
