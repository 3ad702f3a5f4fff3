#pragma once
// "sortandclassify.sortingsupport": what the drag-and-sort games share:
// reading start positions, the slide and pop transitions, the star burst of
// a right answer, a finger's drag of one object inside a parent group, and
// placing a group by the box of its content.
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/xmlnode.h"
#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/display/group.h"
#include "engine/display/touchevent.h"

namespace zendra::sorting {

inline const std::string kStars = "resource/particles/stars.json";

bool touchEnds(const engine::TouchEvent& event);

// The point of two number attributes; nothing when either is missing or
// not a number.
std::optional<engine::Point> pointOf(const XmlNode& node, const char* xName = "x", const char* yName = "y");

// The `position` children (`@x`, `@y`) of a list element, in order; one
// without both numbers is logged under the tag and left out.
std::vector<engine::Point> readPositions(const XmlNodePtr& list, const std::string& tag);

// To a point in a time, back to full opacity; scale too when given.
engine::TransitionParams slideTo(engine::Point at, double ms, engine::Easing easing = engine::easing::outQuad,
                                 std::optional<double> scale = std::nullopt);
engine::TransitionParams scaleTo(double scale, double ms, engine::Easing easing);

// The 1-based slot whose x is nearest to x, the lower one on a tie; 1 for
// no slots.
int nearestSlot(const std::vector<double>& slots, double x);

// The stars of a right answer at a point of the parent.
void burstStars(engine::Group& parent, engine::Point at);

// Places a group so that the point (anchorX, anchorY) of its content's box,
// scaled as the group is, lies at `at` of its parent. Done once, so that a
// piece dragged about inside it never shifts the rest.
void placeByContent(engine::Group& group, engine::Point at, double anchorX = 0.5, double anchorY = 0.5);

// One finger dragging an object inside its parent: the object takes the
// touch focus and keeps the finger's offset.
struct FingerDrag {
  bool active = false;
  engine::Point grab;

  void begin(engine::DisplayObject& object, const engine::TouchEvent& event);
  // The object's new position in its parent.
  engine::Point follow(const engine::DisplayObject& object, const engine::TouchEvent& event) const;
  void end(const engine::TouchEvent& event);
};

// A content point in the object's parent.
engine::Point inParent(const engine::DisplayObject& object, engine::Point content);

}  // namespace zendra::sorting
