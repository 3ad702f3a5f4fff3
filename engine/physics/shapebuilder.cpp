/*
 * Builds collision fixtures for one shape of an object. Points are laid out around the object's
 * centre in local units and scaled to metres; boxes, polygons and outlines then share one path
 * that takes the convex hull, welds it and cuts it into pieces Box2D accepts, while circles go
 * straight to a circle shape. addFixtures picks the path by kind. The helpers only return false
 * when nothing could be added, and addFixtures does the logging.
 */
#include "engine/physics/shapebuilder.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/convex.h"

namespace engine {
namespace {

constexpr const char* kTag = "Physics";
// Box2D welds vertices closer than half its linear slop and refuses
// polygons whose area is near zero; stay well clear of both.
constexpr double kMinEdge = b2_linearSlop;
constexpr double kMinArea = 1e-5;  // square metres

// Local units to metres, around the body's origin.
b2Vec2 toMetres(Point local, const ShapeFrame& f) {
  // With a scale of 2 and 30 units to the metre, local x 45 lands at 3 m. A negative scale mirrors
  // the point.
  return {static_cast<float>(local.x * f.scaleX / f.unitsPerMetre),
          static_cast<float>(local.y * f.scaleY / f.unitsPerMetre)};
}

// The caller still has to set def.shape before creating the fixture.
b2FixtureDef fixtureDef(const BodyShape& s, int element) {
  b2FixtureDef def;
  // Box2D expects no negative density; a NaN also ends up as 0, since std::max keeps its first
  // argument when the comparison fails.
  def.density = static_cast<float>(std::max(0.0, s.density));
  def.friction = static_cast<float>(std::max(0.0, s.friction));
  def.restitution = static_cast<float>(std::max(0.0, s.bounce));
  def.isSensor = s.isSensor;
  // The index itself is stored, not an address, and every piece cut from one polygon carries the
  // same one.
  def.userData.pointer = static_cast<uintptr_t>(element);
  return def;
}

// Drops vertices closer than the weld distance to the one kept before them.
std::vector<Point> weld(const std::vector<Point>& ring) {
  std::vector<Point> out;
  for (const Point& p : ring) {
    // Measured from the last kept vertex, not the last one seen, so tiny steps add up: with a
    // limit of 0.005, x values 0, 0.003 and 0.006 keep 0 and 0.006.
    if (!out.empty() && std::hypot(p.x - out.back().x, p.y - out.back().y) < kMinEdge) continue;
    out.push_back(p);
  }
  // The ring closes on itself, so its end is welded to its start too. The size test stops a lone
  // vertex from being compared with itself and removed.
  while (out.size() > 1 && std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) < kMinEdge)
    out.pop_back();
  return out;
}

// Dents in a concave polygon are filled by the hull and collide as solid. True as soon as one
// piece was added.
bool addPolygonFixtures(b2Body& body, const std::vector<Point>& metres, const BodyShape& s, int element) {
  std::vector<Point> ring = weld(convexHull(metres));
  if (ring.size() < 3 || std::abs(polygonArea(ring)) < kMinArea) return false;
  int added = 0;
  for (const auto& piece : splitConvex(ring, b2_maxPolygonVertices)) {
    if (std::abs(polygonArea(piece)) < kMinArea) continue;
    // Holds a piece only because splitConvex was given this same limit.
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < piece.size(); ++i) v[i].Set(static_cast<float>(piece[i].x), static_cast<float>(piece[i].y));
    b2PolygonShape poly;
    poly.Set(v, static_cast<int32>(piece.size()));
    b2FixtureDef def = fixtureDef(s, element);
    def.shape = &poly;
    // Box2D clones the shape, so poly may go out of scope after this.
    body.CreateFixture(&def);
    ++added;
  }
  return added > 0;
}

std::vector<Point> boxCorners(const BodyShape& s, const ShapeFrame& f) {
  // A size of zero or less stands for the object's own size.
  double w = s.width > 0 ? s.width : f.width;
  double h = s.height > 0 ? s.height : f.height;
  Point c{f.center.x + s.center.x, f.center.y + s.center.y};
  Matrix turn = Matrix::translate(c.x, c.y) * Matrix::rotateDegrees(s.angle);
  std::vector<Point> out;
  for (Point p : {Point{-w / 2, -h / 2}, Point{w / 2, -h / 2}, Point{w / 2, h / 2}, Point{-w / 2, h / 2}}) {
    // The turn happens before the scale, so an uneven scale skews a turned box into a
    // parallelogram.
    b2Vec2 m = toMetres(turn.apply(p), f);
    out.push_back({m.x, m.y});
  }
  return out;
}

bool addCircleFixture(b2Body& body, const BodyShape& s, int element, const ShapeFrame& f) {
  double r = s.radius > 0 ? s.radius : f.width / 2;
  // A circle stays a circle: an uneven scale takes the mean of both axes.
  double metres = r * (std::abs(f.scaleX) + std::abs(f.scaleY)) / 2 / f.unitsPerMetre;
  // Written as a negation so that a NaN radius fails as well. Radius 15 with scales 2 and 1 at 30
  // units to the metre gives 0.75 m.
  if (!(metres >= kMinEdge)) return false;
  b2CircleShape circle;
  circle.m_radius = static_cast<float>(metres);
  circle.m_p = toMetres({f.center.x + s.center.x, f.center.y + s.center.y}, f);
  b2FixtureDef def = fixtureDef(s, element);
  def.shape = &circle;
  body.CreateFixture(&def);
  return true;
}

std::vector<Point> polygonMetres(const BodyShape& s, const ShapeFrame& f) {
  // Only outlines are measured in image pixels: a 64 pixel wide picture shown 128 units wide gets
  // sx 2. Polygon points are already local units.
  double sx = 1, sy = 1;
  if (s.kind == BodyShape::Kind::Outline && s.imageWidth > 0 && s.imageHeight > 0) {
    // Texels to the object's size: a picture shown larger than its file.
    sx = f.width > 0 ? f.width / s.imageWidth : 1;
    sy = f.height > 0 ? f.height / s.imageHeight : 1;
  }
  std::vector<Point> out;
  for (const Point& p : s.points) {
    b2Vec2 m = toMetres({f.center.x + p.x * sx, f.center.y + p.y * sy}, f);
    out.push_back({m.x, m.y});
  }
  return out;
}

const char* kindName(BodyShape::Kind k) {
  switch (k) {
    case BodyShape::Kind::Box: return "box";
    case BodyShape::Kind::Circle: return "circle";
    case BodyShape::Kind::Polygon: return "polygon";
    case BodyShape::Kind::Outline: return "outline";
  }
  return "shape";
}

}  // namespace

bool addFixtures(b2Body& body, const BodyShape& s, int element, const ShapeFrame& f) {
  bool ok = false;
  switch (s.kind) {
    case BodyShape::Kind::Box: ok = addPolygonFixtures(body, boxCorners(s, f), s, element); break;
    case BodyShape::Kind::Circle: ok = addCircleFixture(body, s, element, f); break;
    case BodyShape::Kind::Polygon: ok = addPolygonFixtures(body, polygonMetres(s, f), s, element); break;
    case BodyShape::Kind::Outline:
      if (s.points.size() < 3) {
        // A picture that could not be traced still collides as its box.
        log::error(kTag, "shape " + std::to_string(element) + " has an empty outline; the object's box is used");
        // Only the corners come from this fresh box; density, friction, bounce and the sensor flag
        // reach the fixtures through s.
        return addPolygonFixtures(body, boxCorners(BodyShape::box().material(s.density, s.friction, s.bounce)
                                                       .sensor(s.isSensor), f),
                                  s, element);
      }
      ok = addPolygonFixtures(body, polygonMetres(s, f), s, element);
      break;
  }
  if (!ok) log::error(kTag, std::string("shape ") + std::to_string(element) + " (" + kindName(s.kind) +
                                ") is too small or degenerate; it is left out");
  return ok;
}

}  // namespace engine
