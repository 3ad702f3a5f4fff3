#pragma once
// The display tree as indented text, one object a line: type, name,
// position, size, alpha and visibility. Scenario runs compare these dumps,
// so the format is stable and numbers are rounded to 0.01.
#include <string>

#include "engine/display/displayobject.h"

namespace engine {

std::string dumpTree(const DisplayObject& root);

}  // namespace engine
