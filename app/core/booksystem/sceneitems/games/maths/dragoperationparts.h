#pragma once
// What the drag maths games share: a piece that the child drags (a
// picture with a text at its centre or at an offset), the way it follows a
// finger, and its glides home or onto a place.
#include <memory>
#include <string>

#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/spineobject.h"
#include "app/core/libs/xmlnode.h"
#include "engine/display/group.h"
#include "engine/io/folders.h"

namespace zendra::maths {

// A radius around a place within which a dropped piece counts as on it.
inline constexpr double kDropRadius = 100;

struct DragPiece {
  engine::GroupPtr group;
  std::shared_ptr<SimpleText> text;
  int pId = 0;
  engine::Point home;
  sorting::FingerDrag drag;
};

// A piece at `at` of parent: the picture of the image element (none when
// the element is missing, logged under the tag) and the text in the style
// of textStyle, offset from the picture's centre.
std::shared_ptr<DragPiece> newDragPiece(engine::Group& parent, const XmlNodePtr& picture, const std::string& folder,
                                        engine::BaseFolder base, const XmlNodePtr& textStyle,
                                        const std::string& text, engine::Point at, engine::Point textOffset,
                                        const char* tag);

// Glides the piece to a point at scale 1 (and full opacity) with out-quad
// easing, cancelling what it was doing.
void glidePiece(DragPiece& piece, engine::Point to, double ms);

double distance(engine::Point a, engine::Point b);

// Moves the object after the finger of an active drag.
void followFinger(const sorting::FingerDrag& drag, engine::DisplayObject& object, const engine::TouchEvent& event);

// A piece picked up: what it was doing is cancelled and it eases to the
// scale and opacity of a held piece.
void liftPiece(const engine::GroupPtr& shown, double scale, double alpha, double ms);

}  // namespace zendra::maths
