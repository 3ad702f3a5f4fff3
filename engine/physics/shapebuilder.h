#pragma once
// Turns body shapes into Box2D fixtures (internal to the physics module).
// Every polygon is made convex, welded and split before Box2D sees it, so
// that Box2D never meets a polygon it would refuse.
#include <box2d/box2d.h>

#include "engine/physics/bodyshape.h"

namespace engine {

// Where the shapes of one object sit, in content units.
struct ShapeFrame {
  Point center;               // centre of the object's bounds, local units
  double width = 0, height = 0;  // the object's own size, local units
  double scaleX = 1, scaleY = 1;  // local units to content units
  double unitsPerMetre = 30;
};

// Adds the fixtures of one shape to the body; each fixture's user data is
// the shape's index (its element). False, and an error logged, when the
// shape has no valid geometry.
bool addFixtures(b2Body& body, const BodyShape& shape, int element, const ShapeFrame& frame);

inline b2BodyType toBox2D(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
  }
  return b2_staticBody;
}

}  // namespace engine
