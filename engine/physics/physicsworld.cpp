/*
 * Runs Box2D at a fixed time step and keeps its bodies and the display objects in agreement. Each
 * runtime frame adds its time to a budget that is spent in whole steps. A step reads the display
 * into the bodies, lets Box2D move them, writes the result back and only then sends out the
 * contacts gathered meanwhile. The placement last synced for each body tells a move by the app
 * from one by the simulation. Handles to bodies and joints may be held elsewhere, so teardown
 * clears their raw Box2D pointers along with the objects behind them.
 */
#include "engine/physics/physicsworld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/display/group.h"
#include "engine/physics/contactcollector.h"
#include "engine/physics/shapebuilder.h"

namespace engine {
namespace {

constexpr const char* kTag = "Physics";
// Degrees in a radian: multiplying turns Box2D's angles into display angles, dividing goes back,
// so 90 degrees become about 1.571.
constexpr double kDegrees = 180.0 / M_PI;
// After a stall of the real clock the world catches up this far, no more,
// rather than spending the next frames on a backlog.
constexpr int kMaxStepsPerFrame = 4;
// Listeners may end contacts (removing bodies) while contacts are
// dispatched; the events this causes are dispatched in a few more rounds.
constexpr int kMaxDispatchRounds = 8;
// Below these the object is taken as not moved by the app.
constexpr double kPositionSlack = 1e-4;  // content units
constexpr double kAngleSlack = 1e-4;     // degrees

// Where an object lies in content coordinates.
struct Placement {
  Point position;
  double angle = 0;  // degrees, clockwise on screen
  double scaleX = 1, scaleY = 1;
};

// Adds up the rotations from the object to the root, which keeps full turns: 370 stays 370, where
// an angle read from a matrix would come out as 10. A null object gives 0, which placeObject needs
// for an object without a parent.
double treeRotation(const DisplayObject* o) {
  double r = 0;
  for (; o; o = o->parent()) r += o->rotation;
  return r;
}

// The scales are lengths of the matrix's axis vectors, so they are never negative and carry no
// sign of mirroring.
Placement placementOf(const DisplayObject& obj) {
  Matrix m = obj.contentMatrix();
  Placement p;
  p.position = {m.tx, m.ty};
  p.angle = treeRotation(&obj);
  p.scaleX = std::hypot(m.a, m.b);
  p.scaleY = std::hypot(m.c, m.d);
  return p;
}

// Places the object so that its anchor lies at a content point.
void placeObject(DisplayObject& obj, Point content, double angle) {
  // Undoes what the parents add: the point goes through the inverse of the parent's matrix, and
  // the parents' rotations are subtracted. A content angle of 75 inside a group turned by 45
  // becomes a rotation of 30.
  Point local = content;
  if (const Group* parent = obj.parent()) local = parent->contentMatrix().inverse().apply(content);
  obj.x = local.x;
  obj.y = local.y;
  obj.rotation = angle - treeRotation(obj.parent());
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime), collector_(std::make_unique<ContactCollector>(preCollision_, postCollision_)) {
  // Bound to the world's own lifetime: the step ends with the world, and
  // the world never has to reach back into a runtime that went first.
  runtime_.addFrameStep(FramePhase::Physics, [this](const FrameEvent& ev) { frame(ev); }, life_.watch());
}

PhysicsWorld::~PhysicsWorld() {
  life_.end();
  detachAll();
}

// Calling this while already running keeps the pending time; only a start from rest drops it. The
// ground body has no shapes and serves as the fixed end of touch joints.
void PhysicsWorld::start() {
  if (!world_) {
    world_ = std::make_unique<b2World>(b2Vec2(static_cast<float>(gravity_.x), static_cast<float>(gravity_.y)));
    world_->SetContactListener(collector_.get());
    b2BodyDef groundDef;
    ground_ = world_->CreateBody(&groundDef);
  }
  if (!running_) pendingMs_ = 0;
  running_ = true;
}

void PhysicsWorld::pause() { running_ = false; }

// Gravity, scale, step rate and iterations outlive the stop and apply to the next start.
void PhysicsWorld::stop() {
  detachAll();
  running_ = false;
}

// The handles are cleared before the Box2D world is freed, because that frees every body and joint
// they point to.
void PhysicsWorld::detachAll() {
  for (auto& j : joints_) j->joint_ = nullptr;
  joints_.clear();
  for (auto& b : bodies_) b->detach();
  bodies_.clear();
  collector_->clear();
  ground_ = nullptr;
  world_.reset();
}

void PhysicsWorld::setGravity(double gx, double gy) {
  gravity_ = {gx, gy};
  if (world_) world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

bool PhysicsWorld::setScale(double unitsPerMetre) {
  // Written as a negated comparison so that NaN is refused too; a plain "<= 0" test would let it
  // through.
  if (!(unitsPerMetre > 0) || !std::isfinite(unitsPerMetre)) {
    log::error(kTag, "the draw scale must be a positive number");
    return false;
  }
  // Bodies hold their positions in metres at the current scale. One at 300 units and scale 30 lies
  // at 10 metres, and would be shown at 600 if the scale became 60.
  if (!bodies_.empty()) {
    log::warning(kTag, "the draw scale cannot change while there are bodies");
    return false;
  }
  scale_ = unitsPerMetre;
  return true;
}

void PhysicsWorld::setStepRate(double stepsPerSecond) {
  if (!(stepsPerSecond >= 1) || !std::isfinite(stepsPerSecond)) {
    log::error(kTag, "the step rate must be at least one step a second");
    return;
  }
  stepRate_ = stepsPerSecond;
}

void PhysicsWorld::setIterations(int velocity, int position) {
  velocityIterations_ = std::max(1, velocity);
  positionIterations_ = std::max(1, position);
}

BodyPtr PhysicsWorld::addBody(const DisplayObjectPtr& object, BodyType type, std::vector<BodyShape> shapes) {
  if (!world_) {
    log::error(kTag, "addBody before the physics world was started");
    return nullptr;
  }
  if (!object || object->isRemoved()) {
    log::error(kTag, "addBody on a missing or removed object");
    return nullptr;
  }
  if (bodyOf(*object)) {
    log::error(kTag, "the object \"" + object->name + "\" has a body already");
    return nullptr;
  }
  if (shapes.empty()) shapes.push_back(BodyShape::box());
  BodyPtr body(new Body(*this, object, type, std::move(shapes)));
  Placement p = placementOf(*object);
  b2BodyDef def;
  def.type = toBox2D(type);
  def.position.Set(static_cast<float>(p.position.x / scale_), static_cast<float>(p.position.y / scale_));
  def.angle = static_cast<float>(p.angle / kDegrees);
  // A raw pointer, read back by the contact collector. It holds because bodies_ keeps the Body
  // alive until its Box2D body has been destroyed.
  def.userData.pointer = reinterpret_cast<uintptr_t>(body.get());
  body->attach(world_->CreateBody(&def));
  // Recorded at once, so that the first step does not take the starting placement for a move by
  // the app.
  body->syncedPosition_ = p.position;
  body->syncedAngle_ = p.angle;
  buildFixtures(*body);
  bodies_.push_back(body);
  return body;
}

// Does nothing until the Box2D body is attached, so addBody attaches first. The bounds are the
// object's own, while the scale includes that of its parents.
void PhysicsWorld::buildFixtures(Body& body) {
  auto obj = body.object();
  if (!body.body_ || !obj) return;
  Placement p = placementOf(*obj);
  Bounds bounds = obj->selfBounds();
  ShapeFrame frame;
  frame.center = bounds.empty() ? Point{} : bounds.center();
  frame.width = bounds.width();
  frame.height = bounds.height();
  frame.scaleX = p.scaleX;
  frame.scaleY = p.scaleY;
  frame.unitsPerMetre = scale_;
  for (std::size_t i = 0; i < body.shapes_.size(); ++i)
    addFixtures(*body.body_, body.shapes_[i], static_cast<int>(i), frame);
}

BodyPtr PhysicsWorld::bodyOf(const DisplayObject& object) const {
  for (const auto& b : bodies_) {
    if (b->isValid() && !b->objectGone() && b->object_.lock().get() == &object) return b;
  }
  return nullptr;
}

bool PhysicsWorld::removeBody(const DisplayObject& object) {
  BodyPtr b = bodyOf(object);
  // This handle keeps the Body alive while destroyBody drops the one in the list.
  if (!b) return false;
  destroyBody(*b);
  return true;
}

std::size_t PhysicsWorld::bodyCount() {
  sweep();
  return bodies_.size();
}

void PhysicsWorld::destroyBody(Body& body) {
  if (!body.body_ || !world_) {
    body.detach();
    return;
  }
  if (world_->IsLocked()) return;  // swept after the step
  b2Body* b2 = body.body_;
  // Box2D would free the joints of the body behind our handles' backs.
  for (auto& j : joints_) {
    // Touch joints always have the ground as body A, so only body B needs comparing.
    if (j->joint_ && j->joint_->GetBodyB() == b2) {
      world_->DestroyJoint(j->joint_);
      j->joint_ = nullptr;
    }
  }
  std::erase_if(joints_, [](const TouchJointPtr& j) { return !j->joint_; });
  // Box2D reports the end of each touching contact from inside this call, and the collector needs
  // the Body behind it to record that. Detaching therefore comes after; when the record is
  // dispatched, this side is found gone.
  world_->DestroyBody(b2);
  body.detach();
  std::erase_if(bodies_, [](const BodyPtr& b) { return !b->isValid(); });
}

void PhysicsWorld::sweep() {
  // Copy: destroying a body edits the list.
  std::vector<BodyPtr> gone;
  for (const auto& b : bodies_) {
    if (!b->isValid() || b->objectGone()) gone.push_back(b);
  }
  for (auto& b : gone) destroyBody(*b);
  // Bodies that were already invalid leave destroyBody early and are still in the list, so they
  // are dropped here.
  std::erase_if(bodies_, [](const BodyPtr& b) { return !b->isValid(); });
}

TouchJointPtr PhysicsWorld::newTouchJoint(const BodyPtr& body, Point anchor, TouchJointOptions options) {
  if (!world_ || !body || !body->isValid() || body->objectGone()) {
    log::error(kTag, "a touch joint needs a body in a started world");
    return nullptr;
  }
  b2MouseJointDef def;
  def.bodyA = ground_;
  def.bodyB = body->body_;
  // Box2D takes the first target as the grabbed point on the body, so the joint does not pull
  // until the target moves.
  def.target.Set(static_cast<float>(anchor.x / scale_), static_cast<float>(anchor.y / scale_));
  // Zero or a negative force selects the default, which grows with the mass: a body of 2 kg gets
  // 2000 newtons.
  double maxForce = options.maxForce > 0 ? options.maxForce : 1000.0 * body->body_->GetMass();
  def.maxForce = static_cast<float>(maxForce);
  b2LinearStiffness(def.stiffness, def.damping, static_cast<float>(options.frequency),
                    static_cast<float>(options.dampingRatio), def.bodyA, def.bodyB);
  auto* joint = static_cast<b2MouseJoint*>(world_->CreateJoint(&def));
  // Creating a joint does not wake a body, and a sleeping one would not follow the target.
  body->body_->SetAwake(true);
  TouchJointPtr j(new TouchJoint(*this, joint, options));
  joints_.push_back(j);
  return j;
}

void PhysicsWorld::destroyJoint(TouchJoint& joint) {
  if (joint.joint_ && world_ && !world_->IsLocked()) world_->DestroyJoint(joint.joint_);
  joint.joint_ = nullptr;
  std::erase_if(joints_, [](const TouchJointPtr& j) { return !j->joint_; });
}

void PhysicsWorld::frame(const FrameEvent& ev) {
  // Done even while paused, so that bodies of removed objects do not linger.
  sweep();
  if (!isRunning()) return;
  double stepMs = 1000.0 / stepRate_;
  // Negative time counts as none. At 60 steps a second the cap is about 66.7 ms, so a frame of 500
  // ms runs four steps and the rest is dropped.
  pendingMs_ = std::min(pendingMs_ + std::max(0.0, ev.delta), stepMs * kMaxStepsPerFrame);
  // The slack keeps 1000/30 against 2 x 1000/60 rounding from losing a step.
  while (isRunning() && pendingMs_ + 1e-6 >= stepMs) {
    // Because of the slack this may go just below zero; the tiny debt is carried into the next
    // frame. The loop checks isRunning again each time because a listener may have paused or
    // stopped the world.
    pendingMs_ -= stepMs;
    step();
  }
}

void PhysicsWorld::step() {
  if (!world_) return;
  sweep();
  pullFromDisplay();
  double seconds = 1.0 / stepRate_;
  collector_->setStep(seconds, scale_);
  world_->Step(static_cast<float>(seconds), velocityIterations_, positionIterations_);
  // Written back before the dispatch, so listeners see objects where this step left them. A
  // listener may also stop the world, after which the last sweep finds an empty list.
  pushToDisplay();
  dispatchContacts();
  sweep();
}

void PhysicsWorld::pullFromDisplay() {
  for (const auto& b : bodies_) {
    auto obj = b->object();
    if (!obj || !b->body_) continue;
    Placement p = placementOf(*obj);
    // Compared with the last synced placement, not with the body, so a body is left alone unless
    // the display changed. Moving a parent group counts as well, since the placement is taken
    // through the tree.
    bool moved = std::abs(p.position.x - b->syncedPosition_.x) > kPositionSlack ||
                 std::abs(p.position.y - b->syncedPosition_.y) > kPositionSlack ||
                 std::abs(p.angle - b->syncedAngle_) > kAngleSlack;
    if (!moved) continue;
    b->body_->SetTransform(b2Vec2(static_cast<float>(p.position.x / scale_), static_cast<float>(p.position.y / scale_)),
                           static_cast<float>(p.angle / kDegrees));
    // SetTransform does not wake a sleeping body, and pushToDisplay passes over sleepers. The
    // velocity is kept.
    if (b->type_ != BodyType::Static) b->body_->SetAwake(true);
    b->syncedPosition_ = p.position;
    b->syncedAngle_ = p.angle;
  }
}

void PhysicsWorld::pushToDisplay() {
  for (const auto& b : bodies_) {
    if (!b->body_ || b->type_ == BodyType::Static || !b->body_->IsAwake() || !b->body_->IsEnabled()) continue;
    auto obj = b->object();
    if (!obj) continue;
    const b2Vec2& pos = b->body_->GetPosition();
    Point content{pos.x * scale_, pos.y * scale_};
    double angle = b->body_->GetAngle() * kDegrees;
    placeObject(*obj, content, angle);
    // What the display now says, read back the way pullFromDisplay reads it.
    Placement p = placementOf(*obj);
    // Storing the computed values instead could make rounding in the parents' matrices look like a
    // move by the app.
    b->syncedPosition_ = p.position;
    b->syncedAngle_ = p.angle;
  }
}

void PhysicsWorld::dispatchContacts() {
  for (int round = 0; round < kMaxDispatchRounds && !collector_->empty(); ++round) {
    // Taken out first: a listener may stop the world, which clears them.
    std::vector<ContactRecord> records = collector_->take();
    // If a listener stops the world midway, the remaining records find no valid body and send
    // nothing.
    for (const auto& r : records) dispatch(r);
  }
  // Whatever the last round caused is dropped, so listeners that keep causing contacts cannot hold
  // up the frame.
  collector_->clear();
}

void PhysicsWorld::dispatch(const ContactRecord& r) {
  auto live = [](const std::weak_ptr<Body>& w) -> DisplayObjectPtr {
    auto b = w.lock();
    // The app may still hold the handle of a removed body, so a successful lock is not enough.
    if (!b || !b->isValid()) return nullptr;
    return b->object();
  };
  CollisionEvent e;
  e.isSensor = r.isSensor;
  e.hasPosition = r.hasPosition;
  e.position = r.position;
  e.force = r.force;
  e.friction = r.friction;
  if (r.kind == ContactRecord::Kind::Began) e.phase = "began";
  if (r.kind == ContactRecord::Kind::Ended) e.phase = "ended";
  auto signalOf = [&r](Body& b) -> Signal<CollisionEvent>& {
    if (r.kind == ContactRecord::Kind::Pre) return b.preCollision();
    if (r.kind == ContactRecord::Kind::Post) return b.postCollision();
    return b.collision();
  };
  // Each side hears it with itself as the object; every lookup is made
  // again because the previous listener may have removed either side.
  auto toSide = [&](const std::weak_ptr<Body>& self, const std::weak_ptr<Body>& other, int se, int oe) {
    DisplayObjectPtr obj = live(self);
    if (!obj) return;
    e.object = obj;
    e.other = live(other);
    e.selfElement = se;
    e.otherElement = oe;
    // The locked handle keeps the body and its signal alive even if a listener removes the body
    // during the dispatch.
    if (auto b = self.lock()) signalOf(*b).dispatch(e);
  };
  toSide(r.a, r.b, r.elementA, r.elementB);
  toSide(r.b, r.a, r.elementB, r.elementA);
  DisplayObjectPtr a = live(r.a), b = live(r.b);
  if (!a && !b) return;
  Signal<CollisionEvent>& global = r.kind == ContactRecord::Kind::Pre    ? preCollision_
                                   : r.kind == ContactRecord::Kind::Post ? postCollision_
                                                                         : collision_;
  // When the first side has gone, the second takes its place and the indexes swap with it:
  // elements 2 and 0 are reported as self 0 and other 2.
  e.object = a ? a : b;
  e.other = a ? b : nullptr;
  e.selfElement = a ? r.elementA : r.elementB;
  e.otherElement = a ? r.elementB : r.elementA;
  global.dispatch(e);
}

}  // namespace engine
