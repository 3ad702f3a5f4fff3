/*
 * Draws a shape from the outline its subclass supplies. drawSelf collects a plain fill and the
 * stroke in one mesh and hands them over in a single call; a pattern fill needs its texture and
 * goes out first through drawPattern. Property names are offered to the pattern before
 * DisplayObject.
 */
#include "engine/display/shape.h"

namespace engine {

std::vector<int> Shape::fillIndices(const std::vector<Point>& points) const {
  return fanIndices(points.size());
}

void Shape::setFillPattern(std::optional<ImagePattern> pattern) {
  // Replacing or clearing the pattern destroys the old one, so pointers obtained from
  // fillPattern() become invalid.
  pattern_ = pattern ? std::make_unique<ImagePattern>(std::move(*pattern)) : nullptr;
}

bool Shape::getProperty(std::string_view n, double& out) const {
  if (pattern_ && pattern_->getProperty(n, out)) return true;
  return DisplayObject::getProperty(n, out);
}

bool Shape::setProperty(std::string_view n, double v) {
  if (pattern_ && pattern_->setProperty(n, v)) return true;
  return DisplayObject::setProperty(n, v);
}

void Shape::drawPattern(RenderContext& ctx, const std::vector<Point>& points, const Matrix& m, Color color) {
  auto tex = ctx.texture(pattern_->path);
  // Without a texture only the fill is left out; drawSelf still draws the stroke.
  if (!tex) return;
  Mesh mesh = patternMesh(points, fillIndices(points), selfBounds(), *pattern_, color);
  if (mesh.empty()) return;
  mesh.transform(m);
  ctx.drawTriangles(tex.get(), mesh.vertices, mesh.indices, blendMode);
}

void Shape::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  std::vector<Point> points = outline();
  if (points.size() < 2) return;
  bool fills = filled() && fill.a > 0 && points.size() >= 3;
  if (fills && pattern_) drawPattern(ctx, points, m, fade(fill, alpha));
  Mesh mesh;
  if (fills && !pattern_) mesh.append(points, fillIndices(points), fade(fill, alpha));
  // Appended after the fill, so the stroke's triangles come later in the list and lie over it.
  if (stroke.a > 0) appendStroke(mesh, points, closed(), strokeWidth, fade(stroke, alpha));
  if (mesh.empty()) return;
  mesh.transform(m);
  ctx.drawTriangles(nullptr, mesh.vertices, mesh.indices, blendMode);
}

}  // namespace engine
