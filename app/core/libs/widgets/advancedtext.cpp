/*
 * Builds a text from stacked copies of itself inside one group. The constructor makes the main
 * text first, then the shadow and the outline, which changeText later throws away and makes again.
 * The copies are built from the stored params, so these must hold the new text before any copy is
 * made.
 */
#include "app/core/libs/widgets/advancedtext.h"

#include <cmath>
#include <numbers>

#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

std::shared_ptr<engine::FontRegistry> fonts() {
  return gEngine ? gEngine->fonts() : std::make_shared<engine::FontRegistry>();
}

}  // namespace

AdvancedText::AdvancedText(AdvancedTextParams params) : params_(std::move(params)) {
  anchorChildren = true;
  x = params_.text.x;
  y = params_.text.y;
  // The group has taken over the position, so the stored one is cleared; otherwise the main text
  // would be shifted a second time within the group.
  params_.text.x = params_.text.y = 0;
  main_ = std::make_shared<engine::Text>(fonts(), params_.text);
  insert(main_);
  makeShadow();
  makeOutline();
}

std::shared_ptr<engine::Text> AdvancedText::copyAt(double dx, double dy, const engine::Color& color) const {
  auto copy = std::make_shared<engine::Text>(fonts(), params_.text);
  copy->x = dx;
  copy->y = dy;
  copy->fill = color;
  return copy;
}

void AdvancedText::makeShadow() {
  if (shadow_) shadow_->removeSelf();
  shadow_.reset();
  if (!params_.shadow) return;
  const AdvancedTextShadow& s = *params_.shadow;
  double rad = s.angle * std::numbers::pi / 180.0;
  // With the defaults, 45 degrees and distance 3, both offsets are 3 * 0.707, about 2.12.
  shadow_ = copyAt(s.distance * std::cos(rad), s.distance * std::sin(rad), s.color);
  insert(0, shadow_);
}

void AdvancedText::makeOutline() {
  if (outline_) outline_->removeSelf();
  outline_.reset();
  if (!params_.stroke) return;
  const AdvancedTextStroke& s = *params_.stroke;
  outline_ = std::make_shared<engine::Group>();
  const double offsets[4][2] = {{s.width, 0}, {-s.width, 0}, {0, s.width}, {0, -s.width}};
  for (const auto& o : offsets) outline_->insert(copyAt(o[0], o[1], s.strokeColor));
  insert(outline_);
  // The outline was just inserted on top, so the main text has to be raised over it again.
  main_->toFront();
}

// The main text object survives changeText, so a colour set here does too.
void AdvancedText::setTextColor(double r, double g, double b, double a) { main_->fill = {r, g, b, a}; }

void AdvancedText::changeText(const std::string& text) {
  params_.text.text = text;
  main_->setText(text);
  makeShadow();
  makeOutline();
}

std::shared_ptr<AdvancedText> newAdvancedText(AdvancedTextParams params) {
  // Read before params is moved from in the next statement.
  engine::Group* parent = params.parent;
  auto text = std::make_shared<AdvancedText>(std::move(params));
  if (parent) parent->insert(text);
  return text;
}

}  // namespace zendra
