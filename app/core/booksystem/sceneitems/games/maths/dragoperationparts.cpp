#include "app/core/booksystem/sceneitems/games/maths/dragoperationparts.h"

#include <cmath>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra::maths {

std::shared_ptr<DragPiece> newDragPiece(engine::Group& parent, const XmlNodePtr& picture, const std::string& folder,
                                        engine::BaseFolder base, const XmlNodePtr& textStyle,
                                        const std::string& text, engine::Point at, engine::Point textOffset,
                                        const char* tag) {
  auto piece = std::make_shared<DragPiece>();
  piece->group = std::make_shared<engine::Group>();
  piece->group->x = at.x;
  piece->group->y = at.y;
  piece->home = at;
  parent.insert(piece->group);
  newElementImage(picture, folder, base, *piece->group, tag);
  piece->text = newStyledText(textStyle, text, *piece->group, textOffset.x, textOffset.y);
  return piece;
}

void glidePiece(DragPiece& piece, engine::Point to, double ms) {
  if (!gEngine || !piece.group) return;
  gEngine->transitions().cancel(piece.group.get());
  gEngine->transitions().to(piece.group, sorting::slideTo(to, ms, engine::easing::outQuad, 1.0));
}

double distance(engine::Point a, engine::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

void followFinger(const sorting::FingerDrag& drag, engine::DisplayObject& object, const engine::TouchEvent& event) {
  const engine::Point at = drag.follow(object, event);
  object.x = at.x;
  object.y = at.y;
}

SpineObject* skeletonOf(const ObjectFromXML& built) {
  auto* item = dynamic_cast<SpineObjectItem*>(built.item.get());
  return item ? item->pSpineObject.get() : nullptr;
}

}  // namespace zendra::maths
