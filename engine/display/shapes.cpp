/*
 * Supplies the outlines and the finer hit tests of the concrete shapes. Apart from Line, which
 * returns its stored points, each outline is built from the box selfBounds places by the anchor,
 * so a changed size or anchor takes effect at the next call. The hit tests here bring the content
 * point back into the local frame with toLocal and compare it there with the same geometry.
 */
#include "engine/display/shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/display/triangulate.h"

namespace engine {
namespace {

// Enough segments that a curve looks round at its size.
int arcSegments(double radius, double sweepDegrees) {
  // One segment per unit of radius for a full turn, within 24 to 128. Radius 50 gives 50, and a
  // quarter of it ceil(12.5) = 13; radius 10 is raised to 24, a quarter being 6.
  int full = std::clamp(static_cast<int>(radius), 24, 128);
  return std::max(2, static_cast<int>(std::ceil(full * sweepDegrees / 360.0)));
}

void appendArc(std::vector<Point>& out, Point c, double r, double fromDeg, double toDeg) {
  int n = arcSegments(r, std::abs(toDeg - fromDeg));
  // Both ends are included, so n segments give n + 1 points.
  for (int i = 0; i <= n; ++i) {
    double a = (fromDeg + (toDeg - fromDeg) * i / n) * M_PI / 180.0;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
}

// Local point to the object's frame: hit tests of curved and polygonal
// shapes look at the point where the shape itself is defined.
bool toLocal(const DisplayObject& o, Point content, Point& local) {
  Matrix m = o.contentMatrix();
  // An object scaled to nothing has no inverse matrix; the hit tests then report a miss.
  if (std::abs(m.determinant()) < 1e-12) return false;
  local = m.inverse().apply(content);
  return true;
}

}  // namespace

Rect::Rect(double x0, double y0, double w, double h) : w_(std::max(0.0, w)), h_(std::max(0.0, h)) {
  x = x0;
  y = y0;
}

std::vector<Point> Rect::outline() const {
  Bounds b = selfBounds();
  return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
}

RoundedRect::RoundedRect(double x0, double y0, double w, double h, double r)
    : w_(std::max(0.0, w)), h_(std::max(0.0, h)), radius_(std::max(0.0, r)) {
  x = x0;
  y = y0;
}

bool RoundedRect::getProperty(std::string_view n, double& out) const {
  if (n != "cornerRadius") return Shape::getProperty(n, out);
  out = radius_;
  return true;
}

bool RoundedRect::setProperty(std::string_view n, double v) {
  if (n != "cornerRadius") return Shape::setProperty(n, v);
  setCornerRadius(v);
  return true;
}

std::vector<Point> RoundedRect::outline() const {
  Bounds b = selfBounds();
  // The radius used is at most half the shorter side: a 100 x 40 box with radius 30 is drawn with
  // 20. radius_ keeps its 30, which applies again once the box grows.
  double r = std::min({radius_, w_ / 2, h_ / 2});
  if (r <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  std::vector<Point> out;
  // Clockwise on screen (y down), starting at the top-left corner.
  appendArc(out, {b.xMin + r, b.yMin + r}, r, 180, 270);
  // Each arc begins on the side where the previous one ended, so the straight edges come from
  // joining consecutive points.
  appendArc(out, {b.xMax - r, b.yMin + r}, r, 270, 360);
  appendArc(out, {b.xMax - r, b.yMax - r}, r, 0, 90);
  appendArc(out, {b.xMin + r, b.yMax - r}, r, 90, 180);
  return out;
}

Circle::Circle(double x0, double y0, double r) : r_(std::max(0.0, r)) {
  x = x0;
  y = y0;
}

bool Circle::getProperty(std::string_view n, double& out) const {
  if (n != "radius") return Shape::getProperty(n, out);
  out = r_;
  return true;
}

bool Circle::setProperty(std::string_view n, double v) {
  if (n != "radius") return Shape::setProperty(n, v);
  setRadius(v);
  return true;
}

std::vector<Point> Circle::outline() const {
  std::vector<Point> out;
  // An empty outline makes drawSelf return before it draws anything.
  if (r_ <= 0) return out;
  appendArc(out, selfBounds().center(), r_, 0, 360);
  out.pop_back();  // the last point repeats the first
  return out;
}

bool Circle::hitTest(Point content) const {
  Point p;
  if (!toLocal(*this, content, p)) return false;
  Point c = selfBounds().center();
  return std::hypot(p.x - c.x, p.y - c.y) <= r_;
}

Polygon::Polygon(double x0, double y0, const std::vector<Point>& vertices) {
  x = x0;
  y = y0;
  Bounds box;
  for (const Point& p : vertices) box.add(p);
  // An empty box leaves the defaults: no vertices, no triangles and size 0.
  if (box.empty()) return;
  Point c = box.center();
  w_ = box.width();
  h_ = box.height();
  // Vertices (0, 0), (10, 0), (10, 20) have their box centre at (5, 10) and are stored as (-5,
  // -10), (5, -10), (5, 10). Where they lay in the caller's frame is not kept; x0 and y0 alone
  // place the polygon.
  for (const Point& p : vertices) vertices_.push_back({p.x - c.x, p.y - c.y});
  // The indices refer to vertices_, and outline() keeps that order, so fillIndices can return them
  // without triangulating again when the anchor changes.
  triangles_ = triangulate(vertices_);
}

namespace {
std::vector<Point> pairsOf(const std::vector<double>& xy) {
  std::vector<Point> out;
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) out.push_back({xy[i], xy[i + 1]});
  return out;
}
}  // namespace

Polygon::Polygon(double x0, double y0, const std::vector<double>& xy) : Polygon(x0, y0, pairsOf(xy)) {}

std::vector<Point> Polygon::outline() const {
  // The vertices sit around the box centre; the anchor moves the box.
  Point c = selfBounds().center();
  std::vector<Point> out;
  out.reserve(vertices_.size());
  // The same shift for all points leaves the triangulation valid.
  for (const Point& p : vertices_) out.push_back({p.x + c.x, p.y + c.y});
  return out;
}

bool Polygon::hitTest(Point content) const {
  Point p;
  // Both the outline and p are in the local frame, so the anchor is already accounted for.
  return toLocal(*this, content, p) && pointInPolygon(outline(), p);
}

// origin_ is kept apart from x and y so that append still works after the line has moved: a line
// begun at (10, 10) stores an appended (30, 10) as (20, 0), whatever x and y are by then.
Line::Line(double x1, double y1, double x2, double y2) : origin_{x1, y1} {
  x = x1;
  y = y1;
  stroke = {1, 1, 1, 1};
  strokeWidth = 1;
  points_ = {{0, 0}, {x2 - x1, y2 - y1}};
}

void Line::append(double px, double py) { points_.push_back({px - origin_.x, py - origin_.y}); }

Bounds Line::selfBounds() const {
  Bounds b;
  for (const Point& p : points_) b.add(p);
  return b;
}

bool Line::hitTest(Point content) const {
  Point p;
  if (!toLocal(*this, content, p)) return false;
  Bounds b = selfBounds();
  double half = strokeWidth / 2;
  // Widening also gives a level line something to hit: its box has no height, and a stroke width
  // of 4 adds 2 above and below.
  return Bounds{b.xMin - half, b.yMin - half, b.xMax + half, b.yMax + half}.contains(p);
}

}  // namespace engine
