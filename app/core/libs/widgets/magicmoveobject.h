#pragma once
// A wrapper for an object the child drags: while the wrapper moves
// sideways the object tilts against the motion, as if it hung from the
// point where it is held, and a trail of sparkles follows it. Held at its
// middle it never tilts; held at its top or bottom edge it tilts up to 20
// degrees.
#include <deque>
#include <memory>

#include "engine/display/group.h"
#include "engine/particles/emitter.h"

namespace zendra {

struct MagicMoveParams {
  engine::DisplayObjectPtr displayObject;
  engine::Group* parent = nullptr;
};

class MagicMoveObject : public engine::Group {
 public:
  static constexpr double kMaxStep = 50;       // units a frame
  static constexpr std::size_t kSteps = 10;    // steps averaged
  static constexpr double kMaxTilt = 20;       // degrees, held at an edge
  static constexpr int kIdleFramesToStop = 10;
  static inline const std::string kTrail = "resource/particles/drag.json";

  explicit MagicMoveObject(engine::DisplayObjectPtr object);

  // Moves the object's pivot to (x, y), measured from its centre in its own
  // units, without moving it on the screen.
  void changeAnchorPoint(double x, double y);

  engine::DisplayObject& displayObject() { return *object_; }
  engine::Emitter* emitter() { return emitter_.get(); }

  // One frame of the tilt; the runtime calls it every frame.
  void frame();

 private:
  void placeObject();
  void setEmitting(bool on);

  engine::DisplayObjectPtr object_;
  engine::EmitterPtr emitter_;
  std::deque<double> steps_;
  double lastX_ = 0;
  bool hasLastX_ = false;
  int idleFrames_ = 0;
};

// Wraps the object (which must not be null) and starts the per-frame tilt;
// the group goes into parent when given.
std::shared_ptr<MagicMoveObject> newMagicMoveObject(const MagicMoveParams& params);

}  // namespace zendra
