/*
 * Works out stroke widths, colours and areas by plain arithmetic. Only StrokeSpeed and
 * RainbowState remember anything between segments; the other functions depend on their arguments
 * alone.
 */
#include "app/specialgames/paint/paintbrushes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace zendra::paint {

std::string_view sparkleColor(int oneBased) {
  // Entry 0 is skipped and the index is clamped: 0 gives "#ff6666", 9 gives "#ffb05c".
  return kGlowColors[static_cast<std::size_t>(std::clamp(oneBased, 1, 7))];
}

double StrokeSpeed::add(double length) {
  // Lengths 0.2 and 5 count as 1 and 5, a speed of 3.
  distances_.push_back(std::max(1.0, length));
  if (distances_.size() > kSpeedSegments) distances_.pop_front();
  return value();
}

double StrokeSpeed::value() const {
  if (distances_.empty()) return 1;
  return std::accumulate(distances_.begin(), distances_.end(), 0.0) / static_cast<double>(distances_.size());
}

engine::Color shifted(engine::Color c, double delta) {
  auto ch = [delta](double v) { return std::clamp(v + delta, 0.0, 1.0); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

BrushStyle brushStyle(double size, double speed, engine::Color color) {
  // For size 18, speed 5 gives u = 2 and width 3.6; from speed 10 on, u stays 4 and the width 7.2.
  const double u = std::min(speed, kBrushMaxSpeed) / 2.5;
  return {size / 10 * u, shifted(color, u / 90)};
}

engine::Color RainbowState::advance(double speed) {
  const auto n = static_cast<int>(kRainbowColors.size());
  // Brings any index into range, negative ones too: -1 becomes 5.
  index = ((index % n) + n) % n;
  const auto a = engine::Color::fromHex(std::string(kRainbowColors[static_cast<std::size_t>(index)]));
  const auto b = engine::Color::fromHex(std::string(kRainbowColors[static_cast<std::size_t>((index + 1) % n)]));
  const double f = std::clamp(distance, 0.0, 1.0);
  engine::Color c{a.r * (1 - f) + b.r * f, a.g * (1 - f) + b.g * f, a.b * (1 - f) + b.b * f, 1};
  distance += speed / 100;
  // At speed 30 the fourth segment passes 1; the excess is dropped and the next colour starts at
  // 0.
  if (distance > 1) {
    distance = 0;
    index = (index + 1) % n;
  }
  return c;
}

// Size 18 gives 10 below speed 3, and 9 from there on.
double slowWiderWidth(double size, double speed) { return speed < 3 ? size / 2 + 1 : size / 2; }

engine::Bounds slowPencilRect(engine::Point from, engine::Point to, double size) {
  const double half = size / 2;
  return {std::min(from.x, to.x) - half, std::min(from.y, to.y) - half, std::max(from.x, to.x) + half,
          std::max(from.y, to.y) + half};
}

bool isDarkColor(engine::Color c) { return (c.r + c.g + c.b) / 3 < kDarkCanvasLimit; }

}  // namespace zendra::paint
