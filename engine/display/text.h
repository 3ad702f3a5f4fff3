#pragma once
// Text in a font of the registry: UTF-8, one or several lines ("\n" and
// wrapping), aligned left, centre or right within its box. The size comes
// from measuring with the font itself, so layout needs no renderer. The
// fill colour is the colour of the text.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/displayobject.h"
#include "engine/display/fonts.h"
#include "engine/display/textlayout.h"

namespace engine {

struct TextOptions {
  std::string text;
  double x = 0, y = 0;
  double width = 0;      // wrapping width; 0 keeps every line whole
  std::string font;      // a registry name; "" is the default font
  double fontSize = 24;  // design units
  TextAlign align = TextAlign::Left;
};

class Text : public DisplayObject {
 public:
  Text(std::shared_ptr<FontRegistry> fonts, TextOptions options);

  std::string typeName() const override { return "text"; }

  const std::string& text() const { return options_.text; }
  void setText(std::string text);
  const std::string& font() const { return options_.font; }
  void setFont(std::string font);
  double fontSize() const { return options_.fontSize; }
  void setFontSize(double size);
  TextAlign align() const { return options_.align; }
  void setAlign(TextAlign align);
  double wrapWidth() const { return options_.width; }
  void setWrapWidth(double width);

  struct Line {
    std::string text;
    double x = 0;      // offset within the box, from the alignment
    double width = 0;
  };
  const std::vector<Line>& lines() const;
  double lineHeight() const;
  // False when the font is unknown or unreadable: such a text is empty.
  bool hasFont() const;

  Bounds selfBounds() const override;
  // A wrapping width is the text's own; a text without one takes the width
  // of its longest line.
  void setWidth(double w) override { setWrapWidth(w); }

 protected:
  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;

 private:
  struct Layout {
    std::vector<Line> lines;
    std::string fontFile;
    double lineHeight = 0, width = 0;
    bool valid = false;
  };
  const Layout& layout() const;
  void relayout() { layout_.valid = false; }

  std::shared_ptr<FontRegistry> fonts_;
  TextOptions options_;
  mutable Layout layout_;
};

}  // namespace engine
