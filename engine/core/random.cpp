/*
 * Both draws advance one generator, so their order matters; range() draws nothing when hi <= lo.
 */
#include "engine/core/random.h"

namespace engine {

long long Random::range(long long lo, long long hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<long long> dist(lo, hi);
  return dist(gen_);
}

double Random::unit() {
  std::uniform_real_distribution<double> dist(0.0, 1.0);
  return dist(gen_);
}

}  // namespace engine
