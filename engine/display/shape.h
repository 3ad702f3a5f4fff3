#pragma once
// The common drawing of the vector shapes: an outline in the local frame,
// filled with the fill colour and stroked with the stroke colour and width.
#include <vector>

#include "engine/display/displayobject.h"
#include "engine/display/mesh.h"

namespace engine {

class Shape : public DisplayObject {
 public:
  // The outline in the local frame (after the anchor).
  virtual std::vector<Point> outline() const = 0;

 protected:
  virtual bool closed() const { return true; }
  virtual bool filled() const { return true; }
  // Triangles that fill the outline; a fan serves convex outlines.
  virtual std::vector<int> fillIndices(const std::vector<Point>& points) const;
  // The box of a w x h shape placed by its anchor.
  Bounds anchoredBox(double w, double h) const {
    return Bounds::of(-anchorX * w, -anchorY * h, w, h);
  }

  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;
};

}  // namespace engine
