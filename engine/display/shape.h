#pragma once
// The common drawing of the vector shapes: an outline in the local frame,
// filled with the fill colour and stroked with the stroke colour and width.
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/displayobject.h"
#include "engine/display/mesh.h"
#include "engine/display/paint.h"

namespace engine {

class Shape : public DisplayObject {
 public:
  // The outline in the local frame (after the anchor).
  virtual std::vector<Point> outline() const = 0;

  // Fills with a repeated picture (paint.h) instead of the plain fill
  // colour, which then tints it; nothing returns to the plain fill.
  void setFillPattern(std::optional<ImagePattern> pattern);
  const ImagePattern* fillPattern() const { return pattern_.get(); }
  // Adds the pattern's "fill.scaleX", "fill.scaleY", "fill.rotation",
  // "fill.x" and "fill.y" while a pattern is set.
  bool getProperty(std::string_view name, double& out) const override;
  bool setProperty(std::string_view name, double value) override;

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

 private:
  void drawPattern(RenderContext& ctx, const std::vector<Point>& points, const Matrix& m, Color color);
  std::unique_ptr<ImagePattern> pattern_;
};

}  // namespace engine
