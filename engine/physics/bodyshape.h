#pragma once
// What a body is made of: one or more shapes, each with its own material.
// Sizes are in the object's own units (before its scale and its parents'
// scale, which the body takes once, when it is made) and are placed around
// the centre of the object's bounds, which is the anchor point for objects
// anchored in the middle.
#include <vector>

#include "engine/display/geometry.h"
#include "engine/physics/outline.h"

namespace engine {

enum class BodyType { Static, Dynamic, Kinematic };

struct BodyShape {
  enum class Kind { Box, Circle, Polygon, Outline };
  Kind kind = Kind::Box;

  // Box: 0 x 0 takes the object's own size.
  double width = 0, height = 0;
  // Box and circle: offset of the shape's centre from the object's centre.
  Point center;
  // Box: turn in degrees, clockwise on screen.
  double angle = 0;
  // Circle: 0 takes half the object's width.
  double radius = 0;
  // Polygon: vertices around the object's centre (their convex hull is
  // used). Outline: texels around the image's centre.
  std::vector<Point> points;
  // Outline: the traced image's size, to fit the texels to the object.
  int imageWidth = 0, imageHeight = 0;

  // Material. Density in kg per square metre; bounce is the restitution.
  double density = 1.0;
  double friction = 0.3;
  double bounce = 0.2;
  bool isSensor = false;

  static BodyShape box() { return {}; }
  static BodyShape box(double w, double h, Point centerOffset = {}, double angleDegrees = 0) {
    BodyShape s;
    s.width = w;
    s.height = h;
    s.center = centerOffset;
    s.angle = angleDegrees;
    return s;
  }
  static BodyShape circle(double r = 0, Point centerOffset = {}) {
    BodyShape s;
    s.kind = Kind::Circle;
    s.radius = r;
    s.center = centerOffset;
    return s;
  }
  static BodyShape polygon(std::vector<Point> vertices) {
    BodyShape s;
    s.kind = Kind::Polygon;
    s.points = std::move(vertices);
    return s;
  }
  static BodyShape outline(const Outline& o) {
    BodyShape s;
    s.kind = Kind::Outline;
    s.points = o.points;
    s.imageWidth = o.imageWidth;
    s.imageHeight = o.imageHeight;
    return s;
  }

  BodyShape& material(double d, double f, double b) {
    density = d;
    friction = f;
    bounce = b;
    return *this;
  }
  BodyShape& sensor(bool on = true) {
    isSensor = on;
    return *this;
  }
};

}  // namespace engine
