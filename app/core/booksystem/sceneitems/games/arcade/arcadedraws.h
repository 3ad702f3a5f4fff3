#pragma once
// What the arcade games share: their random draws, the removal of their own
// physics bodies, and the one way they read a number attribute.
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/xmlnode.h"
#include "engine/core/random.h"
#include "engine/display/displayobject.h"

namespace zendra::arcade {

// low plus a whole number drawn from 1 to high - low: a draw that never
// gives low itself. A range whose high end is not above low gives low, so
// data with equal or swapped ends still plays (at the low end).
double drawAbove(engine::Random& random, double low, double high);
// A whole number from low to high, both included; low when high is not
// above it.
double drawBetween(engine::Random& random, double low, double high);

// The attribute as a number, or the fallback when it is missing or not a
// number.
double numberAttr(const XmlNodePtr& node, const char* name, double fallback);

// Takes the bodies of the objects out of the app's physics world now, so
// that the world runs on without them and the next game starts on it empty
// of this one's.
void removeBodies(const std::vector<engine::DisplayObjectPtr>& objects);

}  // namespace zendra::arcade
