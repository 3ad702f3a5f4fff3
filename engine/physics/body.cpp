/*
 * Wraps a Box2D body for callers who work in content units and degrees, converting to metres and
 * radians on the way in and back on the way out. The world attaches the b2Body after construction
 * and detaches it later; methods that touch it test body_ first, which is what makes a detached
 * body harmless to keep. Rebuilding shapes and removal go back through the world.
 */
#include "engine/physics/body.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/physicsworld.h"
#include "engine/physics/shapebuilder.h"

namespace engine {
namespace {

// Multiply radians by this to get degrees, divide degrees by it to get radians: 180 / kDegrees is
// about 3.14.
constexpr double kDegrees = 180.0 / M_PI;

b2Vec2 vec(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

Body::Body(PhysicsWorld& world, const DisplayObjectPtr& object, BodyType type, std::vector<BodyShape> shapes)
    : world_(&world), object_(object), watch_(object->watch()), type_(type), shapes_(std::move(shapes)) {}

Body::~Body() = default;

// Only forgets the b2Body; destroying it is left to the caller. world_ stays set, so test body_
// before calling unitsPerMetre, which has no check of its own.
void Body::detach() {
  body_ = nullptr;
  collision_.clear();
  preCollision_.clear();
  postCollision_.clear();
}

// Either sign is enough, so object() gives null once the watch has ended, even if the weak pointer
// could still be locked.
bool Body::objectGone() const { return !watch_.alive() || object_.expired(); }

DisplayObjectPtr Body::object() const {
  if (objectGone()) return nullptr;
  return object_.lock();
}

double Body::unitsPerMetre() const { return world_->scale(); }

void Body::setType(BodyType type) {
  if (!body_) return;
  type_ = type;
  body_->SetType(toBox2D(type));
}

// True only when every fixture is a sensor; one solid fixture makes it false. The test for an
// empty list is needed because the loop would otherwise run zero times and report true.
bool Body::isSensor() const {
  if (!body_ || !body_->GetFixtureList()) return false;
  for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    if (!f->IsSensor()) return false;
  }
  return true;
}

void Body::setSensor(bool on) {
  if (!body_) return;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(on);
  // Keeps the stored shapes in step with the live fixtures, which resetShapes throws away.
  for (auto& s : shapes_) s.isSensor = on;
}

bool Body::isSleepingAllowed() const { return body_ && body_->IsSleepingAllowed(); }
void Body::setSleepingAllowed(bool on) {
  if (body_) body_->SetSleepingAllowed(on);
}
bool Body::isFixedRotation() const { return body_ && body_->IsFixedRotation(); }
void Body::setFixedRotation(bool on) {
  if (body_) body_->SetFixedRotation(on);
}
bool Body::isBodyActive() const { return body_ && body_->IsEnabled(); }
void Body::setBodyActive(bool on) {
  if (body_) body_->SetEnabled(on);
}
bool Body::isAwake() const { return body_ && body_->IsAwake(); }
// Box2D zeroes the velocities of a body put to sleep, so waking it does not resume its motion.
void Body::setAwake(bool on) {
  if (body_) body_->SetAwake(on);
}
bool Body::isBullet() const { return body_ && body_->IsBullet(); }
void Body::setBullet(bool on) {
  if (body_) body_->SetBullet(on);
}

Point Body::linearVelocity() const {
  if (!body_) return {};
  b2Vec2 v = body_->GetLinearVelocity();
  // At 30 units per metre, 2 m/s reads as 60 units per second; the setter divides by the same
  // scale.
  return {v.x * unitsPerMetre(), v.y * unitsPerMetre()};
}

void Body::setLinearVelocity(double vx, double vy) {
  if (body_) body_->SetLinearVelocity(vec(vx / unitsPerMetre(), vy / unitsPerMetre()));
}

double Body::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDegrees : 0; }

void Body::setAngularVelocity(double degreesPerSecond) {
  if (body_) body_->SetAngularVelocity(static_cast<float>(degreesPerSecond / kDegrees));
}

double Body::linearDamping() const { return body_ ? body_->GetLinearDamping() : 0; }
void Body::setLinearDamping(double d) {
  if (body_) body_->SetLinearDamping(static_cast<float>(d));
}
double Body::angularDamping() const { return body_ ? body_->GetAngularDamping() : 0; }
void Body::setAngularDamping(double d) {
  if (body_) body_->SetAngularDamping(static_cast<float>(d));
}

double Body::mass() const { return body_ ? body_->GetMass() : 0; }

Point Body::position() const {
  if (!body_) return {};
  const b2Vec2& p = body_->GetPosition();
  return {p.x * unitsPerMetre(), p.y * unitsPerMetre()};
}

double Body::angle() const { return body_ ? body_->GetAngle() * kDegrees : 0; }

// Only the point is scaled; the force goes through in newtons. At 30 units per metre, the point
// (300, 150) becomes (10, 5) metres. The final true wakes a sleeping body, which would otherwise
// ignore the force.
void Body::applyForce(double fx, double fy, Point p) {
  if (body_) body_->ApplyForce(vec(fx, fy), vec(p.x / unitsPerMetre(), p.y / unitsPerMetre()), true);
}

void Body::applyForce(double fx, double fy) {
  if (body_) body_->ApplyForceToCenter(vec(fx, fy), true);
}

void Body::applyLinearImpulse(double ix, double iy, Point p) {
  if (body_) body_->ApplyLinearImpulse(vec(ix, iy), vec(p.x / unitsPerMetre(), p.y / unitsPerMetre()), true);
}

void Body::applyLinearImpulse(double ix, double iy) {
  if (body_) body_->ApplyLinearImpulseToCenter(vec(ix, iy), true);
}

void Body::applyAngularImpulse(double impulse) {
  if (body_) body_->ApplyAngularImpulse(static_cast<float>(impulse), true);
}

void Body::applyTorque(double torque) {
  if (body_) body_->ApplyTorque(static_cast<float>(torque), true);
}

// Takes the head of the list each time, since a destroyed fixture can't be asked for its
// successor.
void Body::resetShapes() {
  if (!body_) return;
  while (b2Fixture* f = body_->GetFixtureList()) body_->DestroyFixture(f);
  world_->buildFixtures(*this);
}

void Body::remove() {
  if (body_) world_->destroyBody(*this);
}

}  // namespace engine
