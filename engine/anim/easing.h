#pragma once
// Easing curves: progress p from 0 to 1 in, eased progress out (Back and
// Elastic overshoot). continuousLoop runs 0 -> 1 -> 0 over one iteration.
#include <string_view>

namespace engine {

using Easing = double (*)(double p);

namespace easing {
double linear(double p);
double continuousLoop(double p);
// in, out, inOut and outIn forms of Quad, Cubic, Quart, Quint, Sine, Expo,
// Circ, Back, Elastic and Bounce.
double inQuad(double p);
double outQuad(double p);
double inOutQuad(double p);
double outInQuad(double p);
double inCubic(double p);
double outCubic(double p);
double inOutCubic(double p);
double outInCubic(double p);
double inQuart(double p);
double outQuart(double p);
double inOutQuart(double p);
double outInQuart(double p);
double inQuint(double p);
double outQuint(double p);
double inOutQuint(double p);
double outInQuint(double p);
double inSine(double p);
double outSine(double p);
double inOutSine(double p);
double outInSine(double p);
double inExpo(double p);
double outExpo(double p);
double inOutExpo(double p);
double outInExpo(double p);
double inCirc(double p);
double outCirc(double p);
double inOutCirc(double p);
double outInCirc(double p);
double inBack(double p);
double outBack(double p);
double inOutBack(double p);
double outInBack(double p);
double inElastic(double p);
double outElastic(double p);
double inOutElastic(double p);
double outInElastic(double p);
double inBounce(double p);
double outBounce(double p);
double inOutBounce(double p);
double outInBounce(double p);
}  // namespace easing

// "outElastic", "inOutQuad", "linear", "continuousLoop", ... (case-sensitive,
// as data writes them); an unknown name logs an error and gives linear.
Easing easingByName(std::string_view name);

}  // namespace engine
