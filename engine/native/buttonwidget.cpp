/*
 * Draws a button from pictures or shapes and turns touches on it into callbacks. The constructor
 * chooses the look, makes normal_, over_ and label_ and connects touches to onTouch, which tracks
 * the current hold in holding_ and holder_. From there showPressed switches the look and call runs
 * the callbacks. input_ is a reference, so the input system must outlive the button.
 */
#include "engine/native/buttonwidget.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"

namespace engine {
namespace {

constexpr const char* kTag = "Button";
// Without a pressed picture the default one darkens to this while pressed.
const Color kPressedTint{0.7, 0.7, 0.7, 1};

// Missing files, folders and failed lookups all answer false; the contents are not looked at, so
// true does not promise a picture that can be decoded.
bool readable(const std::string& file) {
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

}  // namespace

ButtonWidget::ButtonWidget(InputSystem& input, std::shared_ptr<FontRegistry> fonts, ButtonOptions options)
    : input_(input), options_(std::move(options)) {
  x = options_.x;
  y = options_.y;
  const double w = options_.width, h = options_.height;
  usesPictures_ = readable(options_.defaultFile);
  if (!options_.defaultFile.empty() && !usesPictures_)
    log::error(kTag, "cannot read the button's picture, drawn as a shape: " + options_.defaultFile);
  if (usesPictures_) {
    normal_ = make<Image>(this, options_.defaultFile, w, h);
    // over_ stays null when there is no readable pressed picture; showPressed then tints the
    // default picture instead.
    if (readable(options_.overFile)) {
      over_ = make<Image>(this, options_.overFile, w, h);
    } else if (!options_.overFile.empty()) {
      log::error(kTag, "cannot read the button's pressed picture: " + options_.overFile);
    }
  } else {
    normal_ = make<RoundedRect>(this, 0, 0, w, h, options_.cornerRadius);
    normal_->fill = options_.defaultColor;
    over_ = make<RoundedRect>(this, 0, 0, w, h, options_.cornerRadius);
    over_->fill = options_.overColor;
  }
  if (over_) over_->isVisible = false;
  TextOptions t;
  t.text = options_.label;
  t.font = options_.font;
  t.fontSize = options_.fontSize;
  label_ = make<Text>(this, std::move(fonts), t);
  label_->fill = options_.labelColor;
  touch().add([this](const TouchEvent& ev) { return onTouch(ev); }, watch());
}

std::shared_ptr<ButtonWidget> ButtonWidget::create(InputSystem& input, std::shared_ptr<FontRegistry> fonts,
                                                   ButtonOptions options, Group* parent) {
  return make<ButtonWidget>(parent, input, std::move(fonts), std::move(options));
}

void ButtonWidget::setLabel(const std::string& text) { label_->setText(text); }

// Tests normal_ whichever look is showing, so the pressed picture has no say in where the button
// can be hit.
bool ButtonWidget::isOver(const TouchEvent& ev) const { return normal_->hitTest({ev.x, ev.y}); }

bool ButtonWidget::onTouch(const TouchEvent& ev) {
  if (ev.phase == TouchPhase::Began) {
    // A disabled button still answers true, as for a handled touch, but takes no hold and runs no
    // callback.
    if (!enabled_) return true;
    holding_ = true;
    holder_ = ev.id;
    // The focus ties this touch to the button, so that moves and the end reach it outside its area
    // too; that is why those events are tested with isOver.
    input_.setFocus(this, ev.id);
    showPressed(true);
    ButtonEvent be{"began", true, ev, this};
    call(options_.onEvent, be);
    call(options_.onPress, be);
    return true;
  }
  if (!holding_ || ev.id != holder_) return true;
  const bool over = isOver(ev);
  if (ev.phase == TouchPhase::Moved) {
    showPressed(over);
    call(options_.onEvent, ButtonEvent{"moved", over, ev, this});
    return true;
  }
  // Hold, focus and look are reset before the callbacks run, so a callback finds the button at
  // rest.
  holding_ = false;
  input_.setFocus(nullptr, ev.id);
  showPressed(false);
  // A finger that slides off and lifts there gives "ended" with over false and no onRelease; a
  // cancelled touch gives no onRelease even over the button.
  const bool released = ev.phase == TouchPhase::Ended && over;
  ButtonEvent be{ev.phase == TouchPhase::Ended ? "ended" : "cancelled", over, ev, this};
  call(options_.onEvent, be);
  if (released) call(options_.onRelease, be);
  return true;
}

void ButtonWidget::showPressed(bool pressed) {
  pressed_ = pressed;
  if (over_) {
    over_->isVisible = pressed;
    normal_->isVisible = !pressed;
    // Still hit while the pressed look covers it.
    normal_->isHitTestable = true;
  } else {
    normal_->fill = pressed ? kPressedTint : Color{1, 1, 1, 1};
  }
  label_->fill = pressed ? options_.labelOverColor : options_.labelColor;
}

void ButtonWidget::call(const std::function<void(const ButtonEvent&)>& fn, const ButtonEvent& ev) {
  // The removal check matters between two calls in a row: when onEvent removes the button, the
  // onPress or onRelease that would follow is not run.
  if (!fn || isRemoved()) return;
  Runtime::guarded("button", [&] { fn(ev); });
}

}  // namespace engine
