#pragma once
// The vector shapes: rectangles, rounded rectangles, circles, filled
// polygons and lines. (x, y) is where the anchor lies, except for lines,
// which are placed by their first point.
#include <vector>

#include "engine/display/shape.h"

namespace engine {

class Rect : public Shape {
 public:
  Rect(double x, double y, double width, double height);
  std::string typeName() const override { return "rect"; }
  void setWidth(double w) override { w_ = std::max(0.0, w); }
  void setHeight(double h) override { h_ = std::max(0.0, h); }
  Bounds selfBounds() const override { return anchoredBox(w_, h_); }
  std::vector<Point> outline() const override;

 private:
  double w_, h_;
};

class RoundedRect : public Shape {
 public:
  RoundedRect(double x, double y, double width, double height, double cornerRadius);
  std::string typeName() const override { return "roundedRect"; }
  void setWidth(double w) override { w_ = std::max(0.0, w); }
  void setHeight(double h) override { h_ = std::max(0.0, h); }
  double cornerRadius() const { return radius_; }
  void setCornerRadius(double r) { radius_ = std::max(0.0, r); }
  // Adds "cornerRadius".
  bool getProperty(std::string_view name, double& out) const override;
  bool setProperty(std::string_view name, double value) override;
  Bounds selfBounds() const override { return anchoredBox(w_, h_); }
  std::vector<Point> outline() const override;

 private:
  double w_, h_, radius_;
};

class Circle : public Shape {
 public:
  Circle(double x, double y, double radius);
  std::string typeName() const override { return "circle"; }
  double radius() const { return r_; }
  void setRadius(double r) { r_ = std::max(0.0, r); }
  void setWidth(double w) override { setRadius(w / 2); }
  void setHeight(double h) override { setRadius(h / 2); }
  // Adds "radius".
  bool getProperty(std::string_view name, double& out) const override;
  bool setProperty(std::string_view name, double value) override;
  Bounds selfBounds() const override { return anchoredBox(2 * r_, 2 * r_); }
  std::vector<Point> outline() const override;
  // By the radius, not the box.
  bool hitTest(Point content) const override;

 private:
  double r_;
};

// A filled polygon of any simple outline, concave too. The vertices are
// given in any frame; the polygon is centred on the centre of their box.
class Polygon : public Shape {
 public:
  Polygon(double x, double y, const std::vector<Point>& vertices);
  // Vertices as x1, y1, x2, y2, ...; an odd last number is ignored.
  Polygon(double x, double y, const std::vector<double>& coordinates);
  std::string typeName() const override { return "polygon"; }
  Bounds selfBounds() const override { return anchoredBox(w_, h_); }
  std::vector<Point> outline() const override;
  // By the polygon itself, not its box.
  bool hitTest(Point content) const override;

 protected:
  std::vector<int> fillIndices(const std::vector<Point>& points) const override { return triangles_; }

 private:
  std::vector<Point> vertices_;  // around the centre of their box
  std::vector<int> triangles_;
  double w_ = 0, h_ = 0;
};

// A line through points; the object's position is its first point, and
// appended points are given in the same frame as the first two. The colour
// is the stroke colour and the width strokeWidth (1 unless set).
class Line : public Shape {
 public:
  Line(double x1, double y1, double x2, double y2);
  std::string typeName() const override { return "line"; }
  void append(double x, double y);
  std::size_t numPoints() const { return points_.size(); }
  Bounds selfBounds() const override;
  std::vector<Point> outline() const override { return points_; }
  // Within half the width of the line's box.
  bool hitTest(Point content) const override;

 protected:
  bool closed() const override { return false; }
  bool filled() const override { return false; }

 private:
  Point origin_;
  std::vector<Point> points_;  // relative to the first point
};

}  // namespace engine
