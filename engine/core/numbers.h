#pragma once
// Numbers read from data become integers here: a cast of a double that an
// int cannot hold (1e20, infinity, NaN) is undefined behaviour, so every
// such conversion goes through these.
#include <climits>
#include <cmath>

namespace engine {

// Whether the value, truncated, lies within int's range (false for NaN).
constexpr bool fitsInt(double value) { return value > INT_MIN - 1.0 && value < INT_MAX + 1.0; }

// The value truncated toward zero, as a cast would, clamped to int's range;
// NaN gives the fallback.
inline int clampToInt(double value, int fallback = 0) {
  if (std::isnan(value)) return fallback;
  if (value <= INT_MIN) return INT_MIN;
  if (value >= INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace engine
