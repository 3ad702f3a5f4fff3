/*
 * Turns arrow keys and directly given values into gravity readings and passes them to a sink. A
 * key press sets an axis and sends a reading at once; frame() then increases the lean of held
 * axes. Both go through sendKeyReading() to setReading(), which remembers the last reading for the
 * next difference.
 */
#include "engine/input/devicetilt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

double finite(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

DeviceTilt::DeviceTilt(Runtime& runtime, ReadingSink readings, OrientationSink orientations)
    : runtime_(runtime), readings_(std::move(readings)), orientations_(std::move(orientations)) {
  step_ = runtime_.addFrameStep(FramePhase::Input, [this](const FrameEvent& ev) { frame(ev); }, life_.watch());
}

// The step's callback captures this, so it is removed before the members go.
DeviceTilt::~DeviceTilt() { runtime_.removeFrameStep(step_); }

void DeviceTilt::setReading(double xGravity, double yGravity, double zGravity) {
  AccelerometerEvent next;
  next.xGravity = finite(xGravity);
  next.yGravity = finite(yGravity);
  next.zGravity = finite(zGravity);
  // Taken against the old reading_, so this must come before the assignment: y going from 0.25 to
  // 0.4 gives a yInstant of 0.15.
  next.xInstant = next.xGravity - reading_.xGravity;
  next.yInstant = next.yGravity - reading_.yGravity;
  next.zInstant = next.zGravity - reading_.zGravity;
  reading_ = next;
  if (readings_) readings_(reading_);
}

bool DeviceTilt::arrowKey(const std::string& keyName, bool down) {
  Axis* axis = nullptr;
  int direction = 0;
  if (keyName == "left" || keyName == "right") {
    axis = &yAxis_;
    direction = keyName == "left" ? 1 : -1;
  } else if (keyName == "up" || keyName == "down") {
    axis = &xAxis_;
    direction = keyName == "up" ? 1 : -1;
  } else {
    return false;
  }
  if (down) {
    *axis = {direction, kKeyLeanStart};
  } else if (axis->direction == direction) {
    *axis = {};  // the other key of the axis may have taken over meanwhile
  }
  sendKeyReading();
  return true;
}

// A held key starts at 0.25 g and gains 1.5 g a second, so it reaches 1 g after half a second;
// from then on it causes no further readings here.
void DeviceTilt::frame(const FrameEvent& ev) {
  bool leaning = false;
  for (Axis* axis : {&xAxis_, &yAxis_}) {
    if (axis->direction == 0 || axis->lean >= kKeyLeanMax) continue;
    axis->lean = std::min(kKeyLeanMax, axis->lean + kKeyLeanPerSecond * ev.delta / 1000);
    leaning = true;
  }
  if (leaning) sendKeyReading();
}

// Key readings replace x and y but keep z from the last reading, whatever its source.
void DeviceTilt::sendKeyReading() {
  const double sign = keySign();
  setReading(sign * xAxis_.direction * xAxis_.lean, sign * yAxis_.direction * yAxis_.lean, reading_.zGravity);
}

void DeviceTilt::setOrientation(const std::string& name) {
  if (name.empty()) {
    log::error("Input", "an orientation needs a name");
    return;
  }
  if (name == orientation_) return;
  orientation_ = name;
  if (orientations_) orientations_(OrientationEvent{name});
}

}  // namespace engine
