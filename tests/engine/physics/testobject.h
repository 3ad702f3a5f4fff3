#pragma once
// A plain w x h object for the physics tests: the display types proper
// live in their own module.
#include "engine/display/displayobject.h"

namespace engine::test {

class Box : public DisplayObject {
 public:
  Box(double w, double h) : w_(w), h_(h) {}
  std::string typeName() const override { return "box"; }
  Bounds selfBounds() const override { return Bounds::of(-anchorX * w_, -anchorY * h_, w_, h_); }

 protected:
  void drawSelf(RenderContext&, const Matrix&, double) override {}

 private:
  double w_, h_;
};

}  // namespace engine::test
