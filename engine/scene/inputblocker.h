#pragma once
// An invisible object that, while active, takes every touch and tap that
// reaches it, wherever it lands: below a modal overlay it keeps the scene
// beneath out of reach, above the scenes it holds input off them while an
// effect runs. It has no size of its own, so it never widens its group.
#include "engine/display/displayobject.h"

namespace engine {

class InputBlocker : public DisplayObject {
 public:
  InputBlocker();
  std::string typeName() const override { return "inputBlocker"; }

  void setActive(bool active) { isHitTestable = active; }
  bool isActive() const { return isHitTestable; }

  Bounds selfBounds() const override { return {}; }
  bool hitTest(Point) const override { return true; }

 protected:
  void drawSelf(RenderContext&, const Matrix&, double) override {}
};

}  // namespace engine
