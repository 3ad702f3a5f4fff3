/*
 * Keeps a text's options and turns them into measured lines and, on drawing, textured quads. The
 * setters drop the cached layout, and the next question about lines, size or font, or the next
 * draw, rebuilds it through layout(). Measuring happens in font pixels and is scaled to design
 * units; drawSelf repeats the same pixel size and scale so that the picture agrees with the
 * measured lines.
 */
#include "engine/display/text.h"

#include <algorithm>

#include "engine/display/mesh.h"

namespace engine {

Text::Text(std::shared_ptr<FontRegistry> fonts, TextOptions options)
    : fonts_(std::move(fonts)), options_(std::move(options)) {
  x = options_.x;
  y = options_.y;
}

void Text::setText(std::string text) {
  if (text == options_.text) return;
  options_.text = std::move(text);
  relayout();
}

void Text::setFont(std::string font) {
  options_.font = std::move(font);
  relayout();
}

void Text::setFontSize(double size) {
  options_.fontSize = size;
  relayout();
}

void Text::setAlign(TextAlign align) {
  options_.align = align;
  relayout();
}

void Text::setWrapWidth(double width) {
  options_.width = std::max(0.0, width);
  relayout();
}

// A const call can write here, since layout_ is mutable. The empty result is marked valid too, so
// a text whose font fails to open does not try again until a setter calls relayout().
const Text::Layout& Text::layout() const {
  if (layout_.valid) return layout_;
  layout_ = Layout{};
  layout_.valid = true;
  if (!fonts_) return layout_;
  int px = fontPixelSize(options_.fontSize);
  TTF_Font* font = fonts_->open(options_.font, px);
  if (!font) return layout_;
  layout_.fontFile = *fonts_->file(options_.font);
  // Drawn at the pixel size, shown at the design size.
  double unit = options_.fontSize / px;
  auto measure = [&](const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0.0;
    return w * unit;
  };
  layout_.lineHeight = TTF_FontLineSkip(font) * unit;
  double longest = 0;
  for (std::string& s : breakLines(options_.text, options_.width, measure)) {
    // Measured before the move below, which leaves s unspecified.
    double w = measure(s);
    longest = std::max(longest, w);
    layout_.lines.push_back({std::move(s), 0, w});
  }
  layout_.width = options_.width > 0 ? options_.width : longest;
  // Needs a second pass, since without a wrapping width the box is as wide as the longest line:
  // with lines of 60 and 100, right alignment puts the first at 40.
  for (Line& l : layout_.lines) l.x = alignedOffset(options_.align, l.width, layout_.width);
  return layout_;
}

const std::vector<Text::Line>& Text::lines() const { return layout().lines; }
double Text::lineHeight() const { return layout().lineHeight; }
bool Text::hasFont() const { return !layout().fontFile.empty(); }

Bounds Text::selfBounds() const {
  const Layout& l = layout();
  double w = l.width, h = l.lineHeight * static_cast<double>(l.lines.size());
  return Bounds::of(-anchorX * w, -anchorY * h, w, h);
}

void Text::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  const Layout& l = layout();
  if (l.fontFile.empty()) return;
  int px = fontPixelSize(options_.fontSize);
  double unit = options_.fontSize / px;
  Bounds box = selfBounds();
  Color tint = fade(fill, alpha);
  static const std::vector<int> kQuad{0, 1, 2, 0, 2, 3};
  std::vector<Vertex> v(4);
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    const Line& line = l.lines[i];
    // An empty line draws nothing but still takes its height, because y comes from the index i.
    if (line.text.empty()) continue;
    auto tex = ctx.textTexture(l.fontFile, px, line.text);
    if (!tex) continue;
    double x0 = box.xMin + line.x, y0 = box.yMin + l.lineHeight * static_cast<double>(i);
    double x1 = x0 + tex->width() * unit, y1 = y0 + tex->height() * unit;
    v[0] = {m.apply(Point{x0, y0}), tint, {0, 0}};
    v[1] = {m.apply(Point{x0, y1}), tint, {0, 1}};
    v[2] = {m.apply(Point{x1, y1}), tint, {1, 1}};
    v[3] = {m.apply(Point{x1, y0}), tint, {1, 0}};
    ctx.drawTriangles(tex.get(), v, kQuad, blendMode);
  }
}

}  // namespace engine
