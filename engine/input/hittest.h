#pragma once
// Which display objects lie under a content point, front to back. An object
// that is hidden or fully transparent is skipped with everything below it,
// unless it is marked hit-testable; removed objects are never hit. A group
// counts as hit when one of its children is, and comes right after them, so
// a listener on a group hears the touches of its whole content. A masked
// object whose mask hides the point is missed, with all it holds, unless
// its isHitTestMasked is off.
#include <vector>

#include "engine/display/group.h"

namespace engine {

std::vector<DisplayObjectPtr> hitObjects(Group& root, Point content);

}  // namespace engine
