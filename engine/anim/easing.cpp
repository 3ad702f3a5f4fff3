/*
 * Maps a progress to an eased value with pure functions that share no state. Templates build the
 * out, inOut and outIn forms from a family's "in" curve at compile time, and the functions in
 * namespace easing give each result a plain address that fits the Easing pointer type.
 * easingByName turns a name from data into such a pointer, which the caller keeps and calls on
 * each frame.
 */
#include "engine/anim/easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
// The usual overshoot of the Back curves (about 10 %).
constexpr double kBack = 1.70158;

// Every family is defined by its "in" curve; out, inOut and outIn follow
// from it, so the four forms of a family always agree with one another.
template <Easing In>
double outOf(double p) {
  // Turns the curve by half a turn about its middle: quad at p = 0.25 gives 1 - 0.75 * 0.75 =
  // 0.4375.
  return 1 - In(1 - p);
}
// Squeezes the "in" curve into the first half and its mirror image into the second. Quad gives
// 0.125 at p = 0.25 and 0.875 at 0.75. The halves meet at 0.5 only because In(1) is 1.
template <Easing In>
double inOutOf(double p) {
  return p < 0.5 ? In(2 * p) / 2 : 1 - In(2 - 2 * p) / 2;
}
// The reverse order, so the motion is slowest in the middle for a curve like quad: 0.375 at p =
// 0.25 and 0.625 at 0.75. Here the halves meet because In(0) is 0.
template <Easing In>
double outInOf(double p) {
  return p < 0.5 ? outOf<In>(2 * p) / 2 : 0.5 + In(2 * p - 1) / 2;
}

// N is a template argument so that power<2> is itself a function that the forms above accept as
// their In.
template <int N>
double power(double p) {
  double r = 1;
  for (int i = 0; i < N; ++i) r *= p;
  return r;
}

// The ends are pinned where rounding would miss them: a transition's last
// frame must land exactly on its target.
double sineIn(double p) { return p >= 1 ? 1 : 1 - std::cos(p * kPi / 2); }
// At p = 0 the formula gives 2^-10, about 0.001, and not 0, hence the pin. At p = 1 it is 2^0,
// which is exact.
double expoIn(double p) { return p <= 0 ? 0 : std::pow(2.0, 10 * p - 10); }
// A p that rounding put just above 1 would make the root's argument negative and the result NaN;
// max prevents that.
double circIn(double p) { return 1 - std::sqrt(std::max(0.0, 1 - p * p)); }
// Negative until p passes kBack / (kBack + 1), about 0.63: p = 0.5 gives about -0.088. This is the
// pull back before the move.
double backIn(double p) { return p >= 1 ? 1 : p * p * ((kBack + 1) * p - kBack); }
// Amplitude 1, period 0.3 of the progress: three swings before the end.
double elasticIn(double p) {
  // Unpinned, the formula would start at about -0.0005.
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  // The power doubles the swing with every 0.1 of progress while the sine turns it: p = 0.9 gives
  // -0.5 * 0.5 = -0.25.
  return -std::pow(2.0, 10 * p - 10) * std::sin((10 * p - 10.75) * (2 * kPi / 3));
}
// Four parabolas of equal steepness, each moved sideways and up. As n is d squared, each one
// reaches 1 at its right edge: at p = 2 / d the second gives 0.25 + 0.75. Change n, d or an offset
// alone and the curve jumps between bounces.
double bounceOut(double p) {
  constexpr double n = 7.5625, d = 2.75;
  if (p < 1 / d) return n * p * p;
  if (p < 2 / d) {
    p -= 1.5 / d;
    return n * p * p + 0.75;
  }
  if (p < 2.5 / d) {
    p -= 2.25 / d;
    return n * p * p + 0.9375;
  }
  p -= 2.625 / d;
  return n * p * p + 0.984375;
}
// Bounce is the one family written from its "out" side, so its "in" curve is derived here for the
// templates to use.
double bounceIn(double p) { return 1 - bounceOut(1 - p); }

struct Named {
  const char* name;
  Easing fn;
};

}  // namespace

namespace easing {

double linear(double p) { return p; }
// Ends at 0, so a transition using it finishes on its start value and not on its end value.
double continuousLoop(double p) { return p < 0.5 ? 2 * p : 2 - 2 * p; }

double inQuad(double p) { return power<2>(p); }
double outQuad(double p) { return outOf<power<2>>(p); }
double inOutQuad(double p) { return inOutOf<power<2>>(p); }
double outInQuad(double p) { return outInOf<power<2>>(p); }
double inCubic(double p) { return power<3>(p); }
double outCubic(double p) { return outOf<power<3>>(p); }
double inOutCubic(double p) { return inOutOf<power<3>>(p); }
double outInCubic(double p) { return outInOf<power<3>>(p); }
double inQuart(double p) { return power<4>(p); }
double outQuart(double p) { return outOf<power<4>>(p); }
double inOutQuart(double p) { return inOutOf<power<4>>(p); }
double outInQuart(double p) { return outInOf<power<4>>(p); }
double inQuint(double p) { return power<5>(p); }
double outQuint(double p) { return outOf<power<5>>(p); }
double inOutQuint(double p) { return inOutOf<power<5>>(p); }
double outInQuint(double p) { return outInOf<power<5>>(p); }
double inSine(double p) { return sineIn(p); }
double outSine(double p) { return outOf<sineIn>(p); }
double inOutSine(double p) { return inOutOf<sineIn>(p); }
double outInSine(double p) { return outInOf<sineIn>(p); }
double inExpo(double p) { return expoIn(p); }
double outExpo(double p) { return outOf<expoIn>(p); }
double inOutExpo(double p) { return inOutOf<expoIn>(p); }
double outInExpo(double p) { return outInOf<expoIn>(p); }
double inCirc(double p) { return circIn(p); }
double outCirc(double p) { return outOf<circIn>(p); }
double inOutCirc(double p) { return inOutOf<circIn>(p); }
double outInCirc(double p) { return outInOf<circIn>(p); }
double inBack(double p) { return backIn(p); }
double outBack(double p) { return outOf<backIn>(p); }
double inOutBack(double p) { return inOutOf<backIn>(p); }
double outInBack(double p) { return outInOf<backIn>(p); }
double inElastic(double p) { return elasticIn(p); }
double outElastic(double p) { return outOf<elasticIn>(p); }
double inOutElastic(double p) { return inOutOf<elasticIn>(p); }
double outInElastic(double p) { return outInOf<elasticIn>(p); }
double inBounce(double p) { return bounceIn(p); }
double outBounce(double p) { return bounceOut(p); }
double inOutBounce(double p) { return inOutOf<bounceIn>(p); }
double outInBounce(double p) { return outInOf<bounceIn>(p); }

}  // namespace easing

Easing easingByName(std::string_view name) {
  using namespace easing;
  // Two single curves plus ten families of four make 42. Raise the size with each new row: too
  // small does not compile, and too large leaves a row with a null name that the comparison below
  // would read.
  static constexpr std::array<Named, 42> kCurves{{
      {"linear", linear},         {"continuousLoop", continuousLoop},
      {"inQuad", inQuad},         {"outQuad", outQuad},
      {"inOutQuad", inOutQuad},   {"outInQuad", outInQuad},
      {"inCubic", inCubic},       {"outCubic", outCubic},
      {"inOutCubic", inOutCubic}, {"outInCubic", outInCubic},
      {"inQuart", inQuart},       {"outQuart", outQuart},
      {"inOutQuart", inOutQuart}, {"outInQuart", outInQuart},
      {"inQuint", inQuint},       {"outQuint", outQuint},
      {"inOutQuint", inOutQuint}, {"outInQuint", outInQuint},
      {"inSine", inSine},         {"outSine", outSine},
      {"inOutSine", inOutSine},   {"outInSine", outInSine},
      {"inExpo", inExpo},         {"outExpo", outExpo},
      {"inOutExpo", inOutExpo},   {"outInExpo", outInExpo},
      {"inCirc", inCirc},         {"outCirc", outCirc},
      {"inOutCirc", inOutCirc},   {"outInCirc", outInCirc},
      {"inBack", inBack},         {"outBack", outBack},
      {"inOutBack", inOutBack},   {"outInBack", outInBack},
      {"inElastic", inElastic},   {"outElastic", outElastic},
      {"inOutElastic", inOutElastic}, {"outInElastic", outInElastic},
      {"inBounce", inBounce},     {"outBounce", outBounce},
      {"inOutBounce", inOutBounce}, {"outInBounce", outInBounce},
  }};
  for (const auto& c : kCurves) {
    if (name == c.name) return c.fn;
  }
  log::error("Easing", "unknown easing curve: " + std::string(name) + ", using linear");
  // The result is never null, so callers can call it without a check.
  return linear;
}

}  // namespace engine
