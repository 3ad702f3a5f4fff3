#pragma once
// The drawing toys: mandalas and the spirograph.
#include "app/core/libs/itemregistry.h"

namespace zendra {

void registerDrawingToys(ItemRegistry& registry);

}  // namespace zendra
