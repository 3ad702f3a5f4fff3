#pragma once
// Breaking text into lines: at every "\n", and, with a wrapping width, at
// the last space that keeps a line within it. A word wider than the width
// is broken between letters (code points, never inside one).
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class TextAlign { Left, Center, Right };
TextAlign textAlignFromName(const std::string& name);  // unknown -> Left

// The width of a piece of UTF-8 text.
using MeasureText = std::function<double(const std::string&)>;

// maxWidth <= 0: no wrapping.
std::vector<std::string> breakLines(const std::string& text, double maxWidth, const MeasureText& measure);

// Where a line of lineWidth starts in a box of boxWidth.
double alignedOffset(TextAlign align, double lineWidth, double boxWidth);

}  // namespace engine
