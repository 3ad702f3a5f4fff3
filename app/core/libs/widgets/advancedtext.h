#pragma once
// A text with an optional drop shadow and an optional outline made of four
// offset copies. Drawing order from the back: shadow, outline, text. The
// group anchors its content as a whole and stands where the options' x and
// y say; the text itself lies at 0, 0 in it.
#include <memory>
#include <optional>

#include "engine/display/group.h"
#include "engine/display/text.h"

namespace zendra {

struct AdvancedTextStroke {
  engine::Color strokeColor{0, 0, 0, 1};
  double width = 1;
};

struct AdvancedTextShadow {
  engine::Color color{0, 0, 0, 0.5};
  double angle = 45;  // degrees, towards the lower right
  double distance = 3;
};

struct AdvancedTextParams {
  engine::TextOptions text;  // text, font, fontSize, x, y, width, align
  engine::Group* parent = nullptr;
  std::optional<AdvancedTextStroke> stroke;
  std::optional<AdvancedTextShadow> shadow;
};

class AdvancedText : public engine::Group {
 public:
  explicit AdvancedText(AdvancedTextParams params);

  // Colour the text only; alpha defaults to 1.
  void setTextColor(double r, double g, double b, double a = 1);
  void setFillColor(double r, double g, double b, double a = 1) { setTextColor(r, g, b, a); }
  // Replaces the text and makes the shadow and the outline anew.
  void changeText(const std::string& text);

  engine::Text& mainText() { return *main_; }
  const std::shared_ptr<engine::Text>& shadow() const { return shadow_; }
  const engine::GroupPtr& outline() const { return outline_; }

 private:
  std::shared_ptr<engine::Text> copyAt(double dx, double dy, const engine::Color& color) const;
  void makeShadow();
  void makeOutline();

  AdvancedTextParams params_;
  std::shared_ptr<engine::Text> main_;
  std::shared_ptr<engine::Text> shadow_;
  engine::GroupPtr outline_;
};

std::shared_ptr<AdvancedText> newAdvancedText(AdvancedTextParams params);

}  // namespace zendra
