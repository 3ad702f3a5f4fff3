#pragma once
// A group that shows its children only inside its own width x height box.
// The box is placed by the container's anchor around its position, and the
// children are placed from that same point. The clip is the box's bounds on
// screen: a rotated container clips to the box around its turned box.
#include "engine/display/group.h"

namespace engine {

class Container : public Group {
 public:
  Container(double width, double height);
  std::string typeName() const override { return "container"; }

  void setWidth(double w) override { w_ = std::max(0.0, w); }
  void setHeight(double h) override { h_ = std::max(0.0, h); }
  // The clip box, whatever the children cover.
  Bounds selfBounds() const override { return Bounds::of(-anchorX * w_, -anchorY * h_, w_, h_); }
  // Containers place their box by the anchor, never by their children.
  Matrix localMatrix() const override { return DisplayObject::localMatrix(); }
  Bounds boundsInParent() const override { return DisplayObject::boundsInParent(); }
  // Only the parts of children inside the box.
  bool hitTest(Point content) const override;

 protected:
  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;

 private:
  double w_, h_;
};

}  // namespace engine
