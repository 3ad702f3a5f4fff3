/*
 * Checks how a double becomes an int: the fraction is dropped toward zero, values past either end
 * are clamped, and NaN takes the fallback.
 */
#include "engine/core/numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(Numbers, DataNumbersBecomeIntsWithinTheirRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int clamped;
    bool fits;
  };
  // Fit is judged after truncation: 2147483647.5 drops to INT_MAX and fits, while 2147483648.0 is
  // already one past it.
  const Case cases[] = {
      {3.9, 3, true},          {-3.9, -3, true},       {0, 0, true},
      {1e20, INT_MAX, false},  {-1e20, INT_MIN, false}, {1e308, INT_MAX, false},
      {inf, INT_MAX, false},   {-inf, INT_MIN, false},  {nan, 7, false},
      {2147483647.5, INT_MAX, true}, {2147483648.0, INT_MAX, false}, {-2147483648.5, INT_MIN, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clampToInt(c.value, 7), c.clamped) << c.value;
    EXPECT_EQ(fitsInt(c.value), c.fits) << c.value;
  }
}

}  // namespace
}  // namespace engine
