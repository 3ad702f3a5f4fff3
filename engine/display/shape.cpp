#include "engine/display/shape.h"

namespace engine {

std::vector<int> Shape::fillIndices(const std::vector<Point>& points) const {
  return fanIndices(points.size());
}

void Shape::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  std::vector<Point> points = outline();
  if (points.size() < 2) return;
  Mesh mesh;
  if (filled() && fill.a > 0 && points.size() >= 3) mesh.append(points, fillIndices(points), fade(fill, alpha));
  if (stroke.a > 0) appendStroke(mesh, points, closed(), strokeWidth, fade(stroke, alpha));
  if (mesh.empty()) return;
  mesh.transform(m);
  ctx.drawTriangles(nullptr, mesh.vertices, mesh.indices, blendMode);
}

}  // namespace engine
