#pragma once
// Triangle lists built by the shapes before they go to the render context:
// filled outlines and strokes along a path, in the shape's local frame.
#include <vector>

#include "engine/display/color.h"
#include "engine/display/geometry.h"
#include "engine/display/rendercontext.h"

namespace engine {

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;

  bool empty() const { return indices.empty(); }
  // Moves every vertex by m (local frame to content coordinates).
  void transform(const Matrix& m);
  // Appends points with one colour and the triangles given over them
  // (indices relative to the first appended point).
  void append(const std::vector<Point>& points, const std::vector<int>& triangles, Color color);
};

// A triangle fan over a convex outline.
std::vector<int> fanIndices(std::size_t pointCount);

// A band of the given width centred on the path, with mitred joins (a very
// sharp corner is cut short so that its spike stays near the path).
void appendStroke(Mesh& mesh, const std::vector<Point>& path, bool closed, double width, Color color);

// The colour a vertex gets: c with its alpha multiplied by alpha.
inline Color fade(Color c, double alpha) { return c.withAlpha(c.a * alpha); }

}  // namespace engine
