/*
 * Checks how KeyedValues finds values between timed keys. Keys are added in time order, a curve
 * may then be set on the segment after a key, and evaluate fills one number per value, or returns
 * false before the first key.
 */
#include "engine/skeleton/curve.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

KeyedValues twoKeys(double v0, double v1) {
  KeyedValues k(1);
  k.addKey(1, &v0);
  k.addKey(3, &v1);
  return k;
}

TEST(KeyedValues, NothingBeforeTheFirstKeyAndTheLastValueAfter) {
  KeyedValues k = twoKeys(10, 30);
  double v = -1;
  EXPECT_FALSE(k.evaluate(0.5, &v));
  ASSERT_TRUE(k.evaluate(1, &v));
  EXPECT_DOUBLE_EQ(v, 10);
  ASSERT_TRUE(k.evaluate(9, &v));
  EXPECT_DOUBLE_EQ(v, 30);
}

TEST(KeyedValues, LinearSteppedAndBezierSegments) {
  struct Case {
    const char* label;
    CurveKind kind;
    double handles[4];
    double at;
    double expected;
  };
  // Handles in absolute units: time 1..3, value 10..30.
  const Case cases[] = {
      {"linear", CurveKind::Linear, {}, 2.5, 25},
      {"stepped holds", CurveKind::Stepped, {}, 2.99, 10},
      {"bezier on the straight line", CurveKind::Bezier, {1.5, 15, 2.5, 25}, 2.5, 25},
      {"symmetric ease midpoint", CurveKind::Bezier, {2, 10, 2, 30}, 2, 20},
      {"ease-in starts slow", CurveKind::Bezier, {2.5, 10, 3, 30}, 1.5, 10.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    KeyedValues k = twoKeys(10, 30);
    // Handles are two time and value pairs, needed by Bezier segments alone. For the ease-in case,
    // time 1.5 is met at a curve parameter of about 0.12, where the value is 10 + 20 x 0.04 =
    // 10.8; a straight line would give 15.
    k.setCurve(0, c.kind, c.kind == CurveKind::Bezier ? c.handles : nullptr);
    double v = 0;
    ASSERT_TRUE(k.evaluate(c.at, &v));
    EXPECT_NEAR(v, c.expected, 0.1);
  }
}

TEST(KeyedValues, EachValueOfAKeyHasItsOwnBezier) {
  KeyedValues k(2);
  double a[2] = {0, 0}, b[2] = {10, 10};
  k.addKey(0, a);
  k.addKey(1, b);
  // Four numbers for each value, in turn. The first value lags at mid-time, while the second has
  // its handles on the line from 0 to 10 and so gives 5.
  double handles[8] = {0.5, 0, 1, 5, /* second value: straight */ 0.25, 2.5, 0.75, 7.5};
  k.setCurve(0, CurveKind::Bezier, handles);
  double v[2];
  ASSERT_TRUE(k.evaluate(0.5, v));
  EXPECT_LT(v[0], 3);
  EXPECT_NEAR(v[1], 5, 1e-6);
}

}  // namespace
}  // namespace engine
