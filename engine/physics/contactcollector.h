#pragma once
// Gathers Box2D's contact callbacks while the world is locked (internal to
// the physics module); the world dispatches them once the step is over.
#include <memory>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/body.h"

namespace engine {

struct ContactRecord {
  enum class Kind { Began, Ended, Pre, Post };
  Kind kind = Kind::Began;
  std::weak_ptr<Body> a, b;
  int elementA = 0, elementB = 0;
  bool isSensor = false;
  bool hasPosition = false;
  Point position;
  double force = 0, friction = 0;
};

class ContactCollector : public b2ContactListener {
 public:
  // The world's own pre- and post-collision signals: with nobody listening
  // there or on either body, the many solver calls of a resting pile are
  // not recorded at all.
  ContactCollector(Signal<CollisionEvent>& pre, Signal<CollisionEvent>& post) : pre_(pre), post_(post) {}

  void setStep(double seconds, double unitsPerMetre) {
    stepSeconds_ = seconds;
    unitsPerMetre_ = unitsPerMetre;
  }
  // Takes the records gathered so far.
  std::vector<ContactRecord> take() { return std::exchange(records_, {}); }
  bool empty() const { return records_.empty(); }
  void clear() { records_.clear(); }

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

 private:
  bool record(b2Contact* contact, ContactRecord::Kind kind, ContactRecord& out);

  Signal<CollisionEvent>& pre_;
  Signal<CollisionEvent>& post_;
  double stepSeconds_ = 1.0 / 60;
  double unitsPerMetre_ = 30;
  std::vector<ContactRecord> records_;
};

}  // namespace engine
