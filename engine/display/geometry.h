/*
 * Supplies the arithmetic that placement, bounds and hit tests rest on. Points pass through a
 * Matrix, and a Bounds grows by adding points or other boxes, starting from an inverted infinite
 * box that stands for empty.
 */
#pragma once
// Points, rectangles and 2D affine matrices in design units.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// An axis-aligned box; an empty box has xMin > xMax.
struct Bounds {
  // With the limits inverted, the first point added becomes both minimum and maximum.
  double xMin = std::numeric_limits<double>::infinity();
  double yMin = std::numeric_limits<double>::infinity();
  double xMax = -std::numeric_limits<double>::infinity();
  double yMax = -std::numeric_limits<double>::infinity();

  static Bounds of(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }
  // A box of zero width is not empty: a single point has xMin equal to xMax.
  bool empty() const { return xMin > xMax || yMin > yMax; }
  double width() const { return empty() ? 0 : xMax - xMin; }
  double height() const { return empty() ? 0 : yMax - yMin; }
  Point center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
  void add(Point p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    // The infinite corners of an empty box would otherwise stretch this one to infinity.
    if (b.empty()) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
  }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  // Touching edges count as overlapping.
  bool intersects(const Bounds& o) const {
    return !empty() && !o.empty() && xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
  }
};

// | a c tx |
// | b d ty |
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotateDegrees(double deg) {
    double r = deg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // The right factor applies first: translate(10, 0) * scale(2, 2) takes (3, 0) to (6, 0) and then
  // to (16, 0).
  Matrix operator*(const Matrix& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  double determinant() const { return a * d - b * c; }
  // The inverse; a degenerate matrix (a scale of 0) gives the identity.
  Matrix inverse() const {
    double det = determinant();
    // Callers that must tell a degenerate matrix from a true identity test determinant() against
    // this same limit first.
    if (std::abs(det) < 1e-12) return {};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The move is undone through the inverted linear part. For scale 2 and tx 10, ia is 0.5 and
    // the new tx is -5, so 16 goes back to 3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Bounds apply(const Bounds& bx) const {
    Bounds out;
    // Infinite edges multiplied by a 0 in the matrix would give NaN.
    if (bx.empty()) return out;
    // All four corners are needed because a turn can make any of them the outermost: a 10 by 10
    // square turned by 45 degrees gets a box about 14.14 wide.
    out.add(apply(Point{bx.xMin, bx.yMin}));
    out.add(apply(Point{bx.xMax, bx.yMin}));
    out.add(apply(Point{bx.xMin, bx.yMax}));
    out.add(apply(Point{bx.xMax, bx.yMax}));
    return out;
  }
};

}  // namespace engine
