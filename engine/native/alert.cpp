/*
 * Builds a modal message as a small tree of shapes and texts and reports how it ended. showAlert
 * puts the Alert on the stage's top layer; its constructor settles the button labels and calls
 * build, which adds veil, panel, texts and buttons in that order. A tap on a button goes to press,
 * and press and cancel both end in close, which removes the alert before it calls the listener.
 */
#include "engine/native/alert.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace engine {
namespace {

constexpr const char* kTag = "Alert";
constexpr double kPadding = 28;
constexpr double kGap = 16;
constexpr double kTitleSize = 30;
constexpr double kMessageSize = 24;
constexpr double kButtonHeight = 64;
constexpr double kButtonGap = 12;
constexpr double kCornerRadius = 18;

const Color kVeil{0, 0, 0, 0.45};
const Color kPanel{1, 1, 1, 1};
const Color kInk{0.12, 0.12, 0.16, 1};
const Color kButton{0.2, 0.45, 0.85, 1};
const Color kButtonInk{1, 1, 1, 1};

// The result holds at least one label, which addButtons relies on when it divides by their count.
// Extra labels fall off the end, so the indexes of the kept ones do not change.
std::vector<std::string> usableButtons(std::vector<std::string> buttons) {
  if (buttons.empty()) return {"OK"};
  if (buttons.size() > static_cast<std::size_t>(Alert::kMaxButtons)) {
    log::error(kTag, "an alert holds at most 3 buttons; " + std::to_string(buttons.size()) +
                         " given, the first 3 kept");
    buttons.resize(Alert::kMaxButtons);
  }
  return buttons;
}

}  // namespace

Alert::Alert(std::shared_ptr<FontRegistry> fonts, const ContentArea& area, AlertOptions options,
             AlertListener listener, LifeWatch owner)
    : fonts_(std::move(fonts)), options_(std::move(options)), listener_(std::move(listener)), owner_(owner) {
  options_.buttons = usableButtons(std::move(options_.buttons));
  build(area);
}

void Alert::build(const ContentArea& area) {
  // Children are placed relative to this centre, hence the "- x" and "- y" below. With content 320
  // wide on a screen 400 wide that starts at -40, the veil lands at -40 + 200 - 160 = 0.
  x = area.width / 2;
  y = area.height / 2;
  // The veil covers the whole screen, margins of a letter-box included.
  auto veil = make<Rect>(this, area.screenOriginX() + area.actualWidth() / 2 - x,
                         area.screenOriginY() + area.actualHeight() / 2 - y, area.actualWidth(), area.actualHeight());
  veil->fill = kVeil;
  veil->isHitTestable = true;
  veil->touch().add([](const TouchEvent&) { return true; }, watch());
  veil->tap().add([](const TapEvent&) { return true; }, watch());

  // Starts with height 0, because the panel has to come before the texts among the children and
  // their height is not known yet.
  auto panel = make<RoundedRect>(this, 0, 0, kPanelWidth, 0, kCornerRadius);
  panel->fill = kPanel;
  // Texts first, measured; the panel then takes their height and everything
  // is centred on the alert's position.
  const double textsBottom = addTexts(0);
  // With neither title nor message textsBottom is 28 + 16 = 44, so height is 136 and top is -68;
  // the buttons then span -24 to 40, which leaves the padding of 28 below them.
  const double height = textsBottom + kButtonHeight + kPadding;
  panel->setHeight(height);
  const double top = -height / 2;
  // Children 0 and 1 are the veil and the panel, which stay put; the texts follow from 2 on. The
  // buttons must be added after this loop, since their top already includes the shift.
  for (std::size_t i = 2; i < numChildren(); ++i) child(i)->y += top;
  addButtons(top + textsBottom);
}

// Title and message from top down; returns where the buttons' row starts.
double Alert::addTexts(double top) {
  double cursor = top + kPadding;
  auto addText = [&](const std::string& content, double size) {
    if (content.empty()) return;
    TextOptions t;
    t.text = content;
    t.font = options_.font;
    t.fontSize = size;
    t.width = kPanelWidth - 2 * kPadding;
    t.align = TextAlign::Center;
    auto text = make<Text>(this, fonts_, t);
    // Anchored at its upper edge, a text starts at cursor, which can then move on by the text's
    // height.
    text->anchorY = 0;
    text->y = cursor;
    text->fill = kInk;
    cursor += text->height() + kGap;
  };
  addText(options_.title, kTitleSize);
  addText(options_.message, kMessageSize);
  return cursor + kGap;
}

void Alert::addButtons(double top) {
  const int count = static_cast<int>(options_.buttons.size());
  const double inner = kPanelWidth - 2 * kPadding;
  // The inner width is 504. Three buttons get (504 - 24) / 3 = 160 each, centred at -172, 0 and
  // 172; two get 246, centred at -129 and 129.
  const double width = (inner - kButtonGap * (count - 1)) / count;
  for (int i = 0; i < count; ++i) {
    const double cx = -inner / 2 + width / 2 + i * (width + kButtonGap);
    const double cy = top + kButtonHeight / 2;
    auto button = make<RoundedRect>(this, cx, cy, width, kButtonHeight, kCornerRadius / 2);
    button->fill = kButton;
    button->name = "alertButton" + std::to_string(i + 1);
    TextOptions t;
    t.text = options_.buttons[static_cast<std::size_t>(i)];
    t.font = options_.font;
    t.fontSize = kMessageSize;
    t.x = cx;
    t.y = cy;
    auto label = make<Text>(this, fonts_, t);
    label->fill = kButtonInk;
    const int index = i + 1;
    // press removes the alert from the tree, so the handler uses nothing of it afterwards.
    button->tap().add(
        [this, index](const TapEvent&) {
          press(index);
          return true;
        },
        watch());
  }
}

bool Alert::press(int index) {
  if (!isOpen() || index < 1 || index > static_cast<int>(options_.buttons.size())) return false;
  close(AlertResult{"clicked", index});
  return true;
}

bool Alert::cancel() {
  if (!isOpen()) return false;
  close(AlertResult{"cancelled", 0});
  return true;
}

void Alert::close(AlertResult result) {
  // Cleared before the listener runs, so that a press or cancel from inside it returns false and
  // cannot call it again.
  open_ = false;
  // Keep ourselves alive through removeSelf, which drops the tree's hold.
  auto keep = self();
  removeSelf();
  if (listener_ && owner_.alive()) Runtime::guarded("alert", [&] { listener_(result); });
}

std::shared_ptr<Alert> showAlert(Stage& stage, std::shared_ptr<FontRegistry> fonts, AlertOptions options,
                                 AlertListener listener, LifeWatch owner) {
  return make<Alert>(&stage.topLayer(), std::move(fonts), stage.contentArea(), std::move(options),
                     std::move(listener), owner);
}

}  // namespace engine
