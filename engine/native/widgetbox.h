#pragma once
// Widgets that keep a rectangle under their whole box (to draw a background
// and to catch touches) lay it out from the box each time, since the box
// follows the widget's anchor and size.
#include "engine/display/shapes.h"

namespace engine {

inline void fitToBox(Rect& rect, const Bounds& box) {
  rect.anchorX = rect.anchorY = 0;
  rect.x = box.xMin;
  rect.y = box.yMin;
  rect.setWidth(box.width());
  rect.setHeight(box.height());
}

}  // namespace engine
