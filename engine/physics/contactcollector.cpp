/*
 * Turns Box2D's contact callbacks into records that hold weak references and plain values, so they
 * can be read after the contact itself has gone. All four callbacks go through one routine that
 * filters and fills a record, and the post-solve one then adds the forces. The step length and
 * draw scale must be set before the step, because forces and positions are converted as they are
 * recorded.
 */
#include "engine/physics/contactcollector.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

Body* bodyOf(b2Fixture* f) { return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer); }
int elementOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer); }

}  // namespace

bool ContactCollector::record(b2Contact* contact, ContactRecord::Kind kind, ContactRecord& out) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Body* a = bodyOf(fa);
  Body* b = bodyOf(fb);
  if (!a || !b) return false;
  // Began and ended contacts pass without a listener test, so they are recorded even when nobody
  // listens.
  if (kind == ContactRecord::Kind::Pre && pre_.empty() && a->preCollision().empty() && b->preCollision().empty())
    return false;
  if (kind == ContactRecord::Kind::Post && post_.empty() && a->postCollision().empty() &&
      b->postCollision().empty())
    return false;
  out.kind = kind;
  out.a = a->weak_from_this();
  out.b = b->weak_from_this();
  out.elementA = elementOf(fa);
  out.elementB = elementOf(fb);
  out.isSensor = fa->IsSensor() || fb->IsSensor();
  // With no manifold points, Box2D would leave wm.points unset, so the count is checked before the
  // first point is read.
  if (contact->IsTouching() && !out.isSensor && contact->GetManifold()->pointCount > 0) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    out.hasPosition = true;
    out.position = {wm.points[0].x * unitsPerMetre_, wm.points[0].y * unitsPerMetre_};
  }
  return true;
}

void ContactCollector::BeginContact(b2Contact* contact) {
  ContactRecord r;
  if (record(contact, ContactRecord::Kind::Began, r)) records_.push_back(std::move(r));
}

void ContactCollector::EndContact(b2Contact* contact) {
  ContactRecord r;
  if (record(contact, ContactRecord::Kind::Ended, r)) records_.push_back(std::move(r));
}

void ContactCollector::PreSolve(b2Contact* contact, const b2Manifold*) {
  ContactRecord r;
  if (record(contact, ContactRecord::Kind::Pre, r)) records_.push_back(std::move(r));
}

void ContactCollector::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  ContactRecord r;
  if (!record(contact, ContactRecord::Kind::Post, r)) return;
  double normal = 0, tangent = 0;
  for (int32 i = 0; i < impulse->count; ++i) {
    normal += impulse->normalImpulses[i];
    // Friction at two points may act in opposite directions; absolute values keep them from
    // cancelling.
    tangent += std::abs(impulse->tangentImpulses[i]);
  }
  // An impulse of 0.5 newton seconds in a step of 1/60 s gives 30 newtons.
  r.force = normal / stepSeconds_;
  r.friction = tangent / stepSeconds_;
  records_.push_back(std::move(r));
}

}  // namespace engine
