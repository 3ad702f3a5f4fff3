/*
 * Steers a Box2D mouse joint in content units, dividing by the world's scale on the way in and
 * multiplying on the way out. Frequency and damping ratio are kept here, because the joint itself
 * holds only stiffness and damping. A null joint_ means detached, and calls that need the joint
 * test it first.
 */
#include "engine/physics/touchjoint.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/physicsworld.h"

namespace engine {

// Stores the spring options without applying them to the joint.
TouchJoint::TouchJoint(PhysicsWorld& world, b2MouseJoint* joint, const TouchJointOptions& options)
    : world_(&world), joint_(joint), frequency_(options.frequency), dampingRatio_(options.dampingRatio) {}

void TouchJoint::setTarget(Point content) {
  if (!joint_) return;
  double s = world_->scale();
  // At a scale of 30, content x 90 becomes 3 m.
  joint_->SetTarget(b2Vec2(static_cast<float>(content.x / s), static_cast<float>(content.y / s)));
}

Point TouchJoint::target() const {
  if (!joint_) return {};
  double s = world_->scale();
  const b2Vec2& t = joint_->GetTarget();
  return {t.x * s, t.y * s};
}

double TouchJoint::maxForce() const { return joint_ ? joint_->GetMaxForce() : 0; }

void TouchJoint::setMaxForce(double newtons) {
  if (joint_) joint_->SetMaxForce(static_cast<float>(std::max(0.0, newtons)));
}

void TouchJoint::setFrequency(double hz) {
  frequency_ = hz;
  applySpring();
}

void TouchJoint::setDampingRatio(double ratio) {
  dampingRatio_ = ratio;
  applySpring();
}

void TouchJoint::applySpring() {
  if (!joint_) return;
  float stiffness = 0, damping = 0;
  // The result depends on the bodies' masses as well as on both stored values, so either setter
  // recomputes the pair.
  b2LinearStiffness(stiffness, damping, static_cast<float>(frequency_), static_cast<float>(dampingRatio_),
                    joint_->GetBodyA(), joint_->GetBodyB());
  joint_->SetStiffness(stiffness);
  joint_->SetDamping(damping);
}

void TouchJoint::remove() {
  if (joint_) world_->destroyJoint(*this);
}

}  // namespace engine
