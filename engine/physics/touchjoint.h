#pragma once
// A touch joint pulls a point of a body towards a target, like a spring
// held by a finger: the body is grabbed where the touch began and follows
// the target as it moves, limited by maxForce (newtons), springing at
// frequency (Hz) with the damping ratio (0 bounces, 1 settles without
// overshoot). Like a body, a joint kept after it was removed (or after its
// body went) is detached and does nothing.
#include <memory>

#include "engine/display/geometry.h"

class b2MouseJoint;

namespace engine {

class PhysicsWorld;

struct TouchJointOptions {
  // 0: a thousand times the body's mass, strong enough to lift it.
  double maxForce = 0;
  double frequency = 5;
  double dampingRatio = 0.7;
};

class TouchJoint {
 public:
  TouchJoint(const TouchJoint&) = delete;
  TouchJoint& operator=(const TouchJoint&) = delete;

  bool isValid() const { return joint_ != nullptr; }

  // Content units.
  void setTarget(Point content);
  Point target() const;

  double maxForce() const;
  void setMaxForce(double newtons);
  double frequency() const { return frequency_; }
  void setFrequency(double hz);
  double dampingRatio() const { return dampingRatio_; }
  void setDampingRatio(double ratio);

  void remove();

 private:
  friend class PhysicsWorld;
  TouchJoint(PhysicsWorld& world, b2MouseJoint* joint, const TouchJointOptions& options);
  void applySpring();

  PhysicsWorld* world_;
  b2MouseJoint* joint_;
  double frequency_;
  double dampingRatio_;
};

using TouchJointPtr = std::shared_ptr<TouchJoint>;

}  // namespace engine
