#pragma once
// Contact events of the physics world. They are gathered while Box2D steps
// and dispatched after the step, when the world may be changed again, so a
// listener may remove bodies, add joints or change gravity. For the same
// reason a pre-collision report comes after the step it describes: it
// tells that two shapes are about to be solved, it cannot cancel that.
#include <string>

#include "engine/display/displayobject.h"

namespace engine {

struct CollisionEvent {
  // "began" or "ended" for collisions; empty for pre- and post-collision.
  std::string phase;
  // On an object's listener, object is that object; on the world's, the
  // first of the pair. other is null when the other object has gone (a
  // contact that ends because its body was removed).
  DisplayObjectPtr object;
  DisplayObjectPtr other;
  // Index of the touching shape in each body's shape list.
  int selfElement = 0;
  int otherElement = 0;
  // Whether either shape is a sensor (sensors report no contact point).
  bool isSensor = false;
  // A contact point in content units, when the shapes touch at one.
  bool hasPosition = false;
  Point position;
  // Post-collision: the normal and friction forces of the contact during
  // the step, in newtons (impulse divided by the step's time).
  double force = 0;
  double friction = 0;
};

}  // namespace engine
