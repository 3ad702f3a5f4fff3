/*
 * Fits the landscape content area to the screen's proportions in whole-number arithmetic, and
 * hands out one shared set of build settings, made on first use.
 */
#include "app/config.h"

#include <algorithm>
#include <cstdint>

namespace zendra {
namespace {

// ceil(a / b) for positive whole numbers.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

}  // namespace

ContentSize contentAreaFor(int screenWidthPixels, int screenHeightPixels) {
  if (screenWidthPixels <= 0 || screenHeightPixels <= 0) return {1280, 960};
  const std::int64_t longSide = std::max(screenWidthPixels, screenHeightPixels);
  const std::int64_t shortSide = std::min(screenWidthPixels, screenHeightPixels);
  // r compared with 17/10 as long * 10 against short * 17.
  const std::int64_t lhs = longSide * 10, rhs = shortSide * 17;
  // One side is fixed and the other rounded up: 1920 x 1080 compares 19200 with 18360 and gives
  // ceil(1333.3) = 1334 by 750.
  if (lhs > rhs) return {double(ceilDiv(750 * longSide, shortSide)), 750};
  if (lhs < rhs) return {1280, double(ceilDiv(1280 * shortSide, longSide))};
  return {double(ceilDiv(750 * 17, 10)), double(ceilDiv(1280 * 10, 17))};
}

const BuildSettings& buildSettings() {
  static const BuildSettings settings;
  return settings;
}

}  // namespace zendra
