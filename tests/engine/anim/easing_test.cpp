/*
 * Holds the easing curves to hand-computed points, to their end points and to the symmetry between
 * in and out forms. Most checks go through easingByName, so the lookup table is tested along with
 * the formulas; a few call the functions in easing directly. Captured log text matters as much as
 * the numbers, because an unknown name still gives a usable curve.
 */
#include "engine/anim/easing.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Known {
  const char* name;
  double p;
  double value;
};

// Values worked out by hand from the curves' formulas.
const Known kKnown[] = {
    {"linear", 0.25, 0.25},
    {"inQuad", 0.5, 0.25},
    {"outQuad", 0.5, 0.75},
    {"inOutQuad", 0.25, 0.125},
    {"inOutQuad", 0.75, 0.875},
    {"outInQuad", 0.25, 0.375},
    {"outInQuad", 0.75, 0.625},
    {"inCubic", 0.5, 0.125},
    {"outCubic", 0.5, 0.875},
    {"inQuart", 0.5, 0.0625},
    {"inQuint", 0.5, 0.03125},
    {"outQuint", 0.5, 0.96875},
    {"inSine", 0.5, 0.29289321881345254},
    {"outSine", 0.5, 0.70710678118654757},
    {"inOutSine", 0.25, 0.14644660940672624},
    {"inExpo", 0.5, 0.03125},
    {"outExpo", 0.5, 0.96875},
    {"inCirc", 0.5, 0.1339745962155614},
    {"outCirc", 0.5, 0.8660254037844386},
    {"inBack", 0.5, -0.0876975},
    {"outBack", 0.5, 1.0876975},
    {"inElastic", 0.5, -0.015625},
    {"outElastic", 0.5, 1.015625},
    {"outBounce", 0.5, 0.765625},
    {"outBounce", 0.25, 0.47265625},
    {"outBounce", 0.9, 0.988125},
    {"inBounce", 0.5, 0.234375},
    {"inOutBounce", 0.75, 0.8828125},
    {"continuousLoop", 0.25, 0.5},
    {"continuousLoop", 0.5, 1},
    {"continuousLoop", 0.75, 0.5},
};

TEST(Easing, KnownValues) {
  for (const auto& k : kKnown) {
    EXPECT_NEAR(easingByName(k.name)(k.p), k.value, 1e-9) << k.name << " at " << k.p;
  }
}

// continuousLoop is left out because it ends at 0 and would fail the check for 1.
const char* const kAllButLoop[] = {
    "linear",     "inQuad",      "outQuad",      "inOutQuad",    "outInQuad",  "inCubic",     "outCubic",
    "inOutCubic", "outInCubic",  "inQuart",      "outQuart",     "inOutQuart", "outInQuart",  "inQuint",
    "outQuint",   "inOutQuint",  "outInQuint",   "inSine",       "outSine",    "inOutSine",   "outInSine",
    "inExpo",     "outExpo",     "inOutExpo",    "outInExpo",    "inCirc",     "outCirc",     "inOutCirc",
    "outInCirc",  "inBack",      "outBack",      "inOutBack",    "outInBack",  "inElastic",   "outElastic",
    "inOutElastic", "outInElastic", "inBounce",  "outBounce",    "inOutBounce", "outInBounce",
};

// Every curve starts at 0, ends exactly at 1 (a transition's last frame must
// land on its target) and, being symmetric where it should, passes 0.5 at the
// middle for the inOut and outIn forms.
TEST(Easing, EveryCurveRunsFromZeroToOneAndIsKnownByName) {
  LogCapture log;
  for (const char* name : kAllButLoop) {
    Easing f = easingByName(name);
    // The bare power formula of inExpo gives 2^-10, about 0.001, at 0, so that curve has to treat
    // 0 specially to pass.
    EXPECT_NEAR(f(0), 0, 1e-12) << name;
    EXPECT_EQ(f(1), 1) << name;
    std::string n = name;
    if (n.starts_with("inOut") || n.starts_with("outIn")) {
      EXPECT_NEAR(f(0.5), 0.5, 1e-12) << name;
    }
  }
  // A misspelt name would fall back to linear, which passes the checks above; the empty log is
  // what proves each name was found.
  EXPECT_EQ(log.text(), "");
}

TEST(Easing, ContinuousLoopComesBackToTheStart) {
  EXPECT_EQ(easing::continuousLoop(0), 0);
  EXPECT_EQ(easing::continuousLoop(1), 0);
}

// Out at p equals 1 minus in at 1 - p: outCubic(0.3) is 1 - 0.343 = 0.657.
TEST(Easing, CurvesOfAFamilyMirrorEachOther) {
  for (double p : {0.1, 0.3, 0.6, 0.85}) {
    EXPECT_NEAR(easing::outCubic(p), 1 - easing::inCubic(1 - p), 1e-12);
    EXPECT_NEAR(easing::outElastic(p), 1 - easing::inElastic(1 - p), 1e-12);
    EXPECT_NEAR(easing::inBounce(p), 1 - easing::outBounce(1 - p), 1e-12);
  }
}

TEST(Easing, UnknownNameLogsAndGivesLinear) {
  LogCapture log;
  EXPECT_EQ(easingByName("wobble"), &easing::linear);
  EXPECT_TRUE(log.contains("[Easing]"));
  EXPECT_TRUE(log.contains("wobble"));
  log.clear();
  EXPECT_EQ(easingByName("OutQuad"), &easing::linear) << "names are case-sensitive";
  EXPECT_EQ(easingByName("outQuad"), &easing::outQuad);
}

}  // namespace
}  // namespace engine
