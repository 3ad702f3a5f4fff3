#pragma once
// A rigid body attached to a display object. The world owns its bodies; a
// caller may keep the shared_ptr it was given, but once the body is
// removed (its object removed, removeBody, or the world stopped) it is
// detached: every setter does nothing and every getter gives its default.
//
// Units: positions are content units, velocities content units per second,
// angles degrees clockwise on screen, forces newtons and impulses newton
// seconds as Box2D has them, at the world's draw scale.
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "engine/display/displayobject.h"
#include "engine/physics/bodyshape.h"
#include "engine/physics/collisionevent.h"

class b2Body;

namespace engine {

class PhysicsWorld;

class Body : public std::enable_shared_from_this<Body> {
 public:
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  bool isValid() const { return body_ != nullptr; }
  // The object, or null once it has gone.
  DisplayObjectPtr object() const;
  BodyType type() const { return type_; }
  void setType(BodyType type);

  // Contact events of this body.
  Signal<CollisionEvent>& collision() { return collision_; }
  Signal<CollisionEvent>& preCollision() { return preCollision_; }
  Signal<CollisionEvent>& postCollision() { return postCollision_; }

  // Flags.
  bool isSensor() const;
  void setSensor(bool on);
  bool isSleepingAllowed() const;
  void setSleepingAllowed(bool on);
  bool isFixedRotation() const;
  void setFixedRotation(bool on);
  // An inactive body takes no part in the simulation (no contacts).
  bool isBodyActive() const;
  void setBodyActive(bool on);
  bool isAwake() const;
  void setAwake(bool on);
  bool isBullet() const;
  void setBullet(bool on);

  // Motion.
  Point linearVelocity() const;
  void setLinearVelocity(double vx, double vy);
  double angularVelocity() const;
  void setAngularVelocity(double degreesPerSecond);
  double linearDamping() const;
  void setLinearDamping(double d);
  double angularDamping() const;
  void setAngularDamping(double d);
  double mass() const;  // kg
  Point position() const;  // content units
  double angle() const;    // degrees

  // Forces at a content point, or at the centre of mass.
  void applyForce(double fx, double fy, Point contentPoint);
  void applyForce(double fx, double fy);
  void applyLinearImpulse(double ix, double iy, Point contentPoint);
  void applyLinearImpulse(double ix, double iy);
  void applyAngularImpulse(double impulse);
  void applyTorque(double torque);

  // Rebuilds the shapes at the object's present size and scale (the body
  // otherwise keeps the size it was made with).
  void resetShapes();

  // Removes the body from its world now.
  void remove();

 private:
  friend class PhysicsWorld;
  Body(PhysicsWorld& world, const DisplayObjectPtr& object, BodyType type, std::vector<BodyShape> shapes);

  // Called by the world.
  void attach(b2Body* body) { body_ = body; }
  void detach();
  bool objectGone() const;
  double unitsPerMetre() const;

  PhysicsWorld* world_;
  b2Body* body_ = nullptr;
  std::weak_ptr<DisplayObject> object_;
  LifeWatch watch_;
  BodyType type_;
  std::vector<BodyShape> shapes_;

  // The content placement last exchanged with the display, to tell when
  // the app moved the object itself.
  Point syncedPosition_;
  double syncedAngle_ = 0;

  Signal<CollisionEvent> collision_;
  Signal<CollisionEvent> preCollision_;
  Signal<CollisionEvent> postCollision_;
};

using BodyPtr = std::shared_ptr<Body>;

}  // namespace engine
