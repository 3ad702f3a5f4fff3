#pragma once
// The paint canvas's brush rules that need no display: the stroke speed,
// the brush's width and lightening, the rainbow's running colour, the glow
// colours and the slow pencil's rectangle. The canvas draws with them.
#include <array>
#include <deque>
#include <string_view>

#include "engine/display/color.h"
#include "engine/display/geometry.h"

namespace zendra::paint {

// The base brush size in design units.
inline constexpr double kBrushSize = 18;
// Segments the stroke speed is the mean of.
inline constexpr std::size_t kSpeedSegments = 10;
// The brush's speed stops growing here, which caps its width.
inline constexpr double kBrushMaxSpeed = 10;
// A canvas whose mean channel is below this is dark: image brushes add.
inline constexpr double kDarkCanvasLimit = 0.6;

inline constexpr std::array<std::string_view, 6> kRainbowColors = {"#ff1000", "#fff800", "#09b632",
                                                                   "#00e7ff", "#000590", "#ff00c6"};
inline constexpr std::array<std::string_view, 8> kGlowColors = {"#fffc00", "#ff6666", "#f696ff", "#8650ff",
                                                                "#2d46ff", "#2dfffd", "#55ff2d", "#ffb05c"};

// The sparkle brush draws from the glow colours without the first.
std::string_view sparkleColor(int oneBased);  // 1..7

// The mean length of the last segments of a stroke; a segment shorter than
// one unit counts as one, so the speed is never below 1.
class StrokeSpeed {
 public:
  void reset() { distances_.clear(); }
  // Adds the segment and returns the speed.
  double add(double length);
  double value() const;
  std::size_t segments() const { return distances_.size(); }

 private:
  std::deque<double> distances_;
};

// Each channel moved by delta and kept within 0-1; alpha stays.
engine::Color shifted(engine::Color c, double delta);

// The brush: width and lightening grow with the speed up to its cap.
struct BrushStyle {
  double width = 0;
  engine::Color color;
};
BrushStyle brushStyle(double size, double speed, engine::Color color);

// The rainbow's place: the colour index (0-based) and how far it has
// blended into the next. It lasts across strokes.
struct RainbowState {
  int index = 0;
  double distance = 0;
  // The colour for this segment, then the place moved on by speed / 100.
  engine::Color advance(double speed);
};

// Width of the marker's and rainbow's line: one wider when slow.
double slowWiderWidth(double size, double speed);

// The slow pencil's one rectangle covers the segment with half a brush
// around both ends, whichever way the stroke runs.
engine::Bounds slowPencilRect(engine::Point from, engine::Point to, double size);

// Whether a canvas colour counts as dark.
bool isDarkColor(engine::Color c);

}  // namespace zendra::paint
