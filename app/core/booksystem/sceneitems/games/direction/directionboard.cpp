/*
 * Builds images from XML elements and centres finished drawings for the boards.
 */
#include "app/core/booksystem/sceneitems/games/direction/directionboard.h"

#include "app/core/libs/displayextensions.h"

namespace zendra {

std::shared_ptr<engine::Image> boardImage(engine::Group* parent, const XmlNodePtr& element,
                                          const std::string& resourcePath, engine::BaseFolder base) {
  return newImage(parent, resourcePath + (element ? element->value() : std::string()), base,
                  element ? toNumber(element->attr("width")) : std::nullopt,
                  element ? toNumber(element->attr("height")) : std::nullopt);
}

void centreDrawing(engine::Group& drawing) {
  const engine::Bounds drawn = drawing.selfBounds();
  if (drawn.empty()) return;
  // The offset is the negated midpoint: content from x = -50 to 450 has its middle at 200, so the
  // drawing moves to -200. Empty bounds have no middle and leave the position alone.
  drawing.x = -(drawn.xMin + drawn.width() / 2);
  drawing.y = -(drawn.yMin + drawn.height() / 2);
}

}  // namespace zendra
