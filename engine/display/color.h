#pragma once
// Colours as fractions from 0 to 1, as the data writes them.
#include <string>

namespace engine {

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;

  // "#rrggbb" or "rrggbb" (also "#rrggbbaa"); anything else gives the fallback.
  static Color fromHex(const std::string& text, Color fallback = {0, 0, 0, 1});
  Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

enum class BlendMode { Normal, Add, Multiply, Screen, Clear };

BlendMode blendModeFromName(const std::string& name);  // unknown -> Normal
const char* blendModeName(BlendMode mode);

}  // namespace engine
