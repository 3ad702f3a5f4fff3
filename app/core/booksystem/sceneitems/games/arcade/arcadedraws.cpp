/*
 * Small stateless helpers: the draws advance the caller's generator, numberAttr also falls back on
 * a null node, and removeBodies skips null objects and does nothing without an engine.
 */
#include "app/core/booksystem/sceneitems/games/arcade/arcadedraws.h"

#include <cmath>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/physics/physicsworld.h"
#include "engine/system/engine.h"

namespace zendra::arcade {

// Only the whole part of the span counts: low 0.5 and high 3.2 give 1.5 or 2.5. A span under 1
// returns low without advancing the generator.
double drawAbove(engine::Random& random, double low, double high) {
  const auto span = static_cast<long long>(std::floor(high - low));
  if (span < 1) return low;
  return low + static_cast<double>(random.range(1, span));
}

double drawBetween(engine::Random& random, double low, double high) {
  const auto lo = static_cast<long long>(std::lround(low));
  const auto hi = static_cast<long long>(std::lround(high));
  return static_cast<double>(random.range(lo, hi));
}

double numberAttr(const XmlNodePtr& node, const char* name, double fallback) {
  return node ? toNumber(node->attr(name)).value_or(fallback) : fallback;
}

void removeBodies(const std::vector<engine::DisplayObjectPtr>& objects) {
  if (!gEngine) return;
  for (const engine::DisplayObjectPtr& object : objects) {
    if (object) gEngine->physics().removeBody(*object);
  }
}

}  // namespace zendra::arcade
