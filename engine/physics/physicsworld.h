#pragma once
// The physics world: Box2D bound to display objects and to the runtime.
//
// The world steps in the runtime's physics phase with a fixed time step
// (60 steps a second by default, so two per 30 fps frame), which makes runs
// on the virtual clock repeat exactly. Before each step a body whose object
// the app moved (position or rotation) is put where the object now is;
// after it, every moving body's object is placed where the body went.
//
// Coordinates: the world works in content (stage) coordinates divided by
// the draw scale, y pointing down like the display: gravity (0, 9.8) pulls
// towards the bottom of the screen and a positive angle turns clockwise on
// screen, as the display's rotation does. An object's position is taken
// through its parents, so bodies in differently placed groups meet where
// they are shown; its size and scale are taken once, when the body is made
// (Body::resetShapes takes them again). Parents are assumed not mirrored.
//
// Contact events are gathered during the step and dispatched after it.
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/signal.h"
#include "engine/physics/body.h"
#include "engine/physics/collisionevent.h"
#include "engine/physics/touchjoint.h"

class b2World;
class b2Body;

namespace engine {

class ContactCollector;
struct ContactRecord;

class PhysicsWorld {
 public:
  static constexpr double kDefaultScale = 30;  // design units per metre

  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // start() makes the world (or resumes a paused one); pause() keeps every
  // body where it is; stop() removes every body and joint.
  void start();
  void pause();
  void stop();
  bool isStarted() const { return world_ != nullptr; }
  bool isRunning() const { return world_ && running_; }

  // Metres per second squared; may change at any time, also before start.
  void setGravity(double gx, double gy);
  Point gravity() const { return gravity_; }

  // Design units per metre; only while there are no bodies.
  bool setScale(double unitsPerMetre);
  double scale() const { return scale_; }

  // Fixed steps per second, and Box2D's solver iterations.
  void setStepRate(double stepsPerSecond);
  double stepRate() const { return stepRate_; }
  void setIterations(int velocity, int position);

  // A body on the object; null (and an error logged) when the world is not
  // started, the object is missing or removed, or it has a body already.
  BodyPtr addBody(const DisplayObjectPtr& object, BodyType type,
                  std::vector<BodyShape> shapes = {BodyShape::box()});
  BodyPtr bodyOf(const DisplayObject& object) const;
  bool removeBody(const DisplayObject& object);
  // Bodies whose objects are still there.
  std::size_t bodyCount();

  // A touch joint grabbing the body at a content point.
  TouchJointPtr newTouchJoint(const BodyPtr& body, Point contentAnchor, TouchJointOptions options = {});

  // Every contact of the world.
  Signal<CollisionEvent>& collision() { return collision_; }
  Signal<CollisionEvent>& preCollision() { return preCollision_; }
  Signal<CollisionEvent>& postCollision() { return postCollision_; }

  // One fixed step now, whether running or paused (the runtime's frames
  // call it; benchmarks too).
  void step();

 private:
  friend class Body;
  friend class TouchJoint;

  void frame(const FrameEvent& ev);
  void sweep();
  void pullFromDisplay();
  void pushToDisplay();
  void dispatchContacts();
  void dispatch(const ContactRecord& r);
  void destroyBody(Body& body);
  void destroyJoint(TouchJoint& joint);
  void buildFixtures(Body& body);
  void detachAll();

  Runtime& runtime_;
  LifeGuard life_;
  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  std::unique_ptr<ContactCollector> collector_;
  std::vector<BodyPtr> bodies_;
  std::vector<TouchJointPtr> joints_;
  bool running_ = false;
  Point gravity_{0, 9.8};
  double scale_ = kDefaultScale;
  double stepRate_ = 60;
  int velocityIterations_ = 8;
  int positionIterations_ = 3;
  double pendingMs_ = 0;

  Signal<CollisionEvent> collision_;
  Signal<CollisionEvent> preCollision_;
  Signal<CollisionEvent> postCollision_;
};

}  // namespace engine
