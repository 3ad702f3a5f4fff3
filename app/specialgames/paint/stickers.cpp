/*
 * Decides whether a drag on a list entry scrolls or lifts, works out list sizes and menu
 * clearance, and runs a sticker's touches. hold() takes the touch focus and stores the grab
 * offset, moves place the group from that offset, and the end or cancel of the touch gives the
 * focus back and calls onDrop. The look changes through transitions, which are cancelled before
 * new ones start so that a quick second touch does not compete with the first.
 */
#include "app/specialgames/paint/stickers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/anim/transitions.h"
#include "engine/system/engine.h"

namespace zendra {
namespace stickers {

// Expects travel that is not negative, as add() supplies. Travel of (6, 8) is 10 units with ratio
// 0.75 and lifts; (3, 8) has ratio 0.375 and scrolls. A ratio of exactly 0.5 scrolls, and dy is
// tested for 0 before it divides.
DragKind classify(double dx, double dy) {
  if (std::hypot(dx, dy) < kDecideDistance) return DragKind::Undecided;
  return dy == 0 || dx / dy > kSidewaysRatio ? DragKind::Lift : DragKind::Scroll;
}

// Steps count by size, so going 4 right and 4 back adds up to 8 and is decided although the finger
// is where it began.
DragKind DragDirection::add(double stepX, double stepY) {
  dx_ += std::abs(stepX);
  dy_ += std::abs(stepY);
  return classify(dx_, dy_);
}

// A 220 by 110 picture gets 0.5; one of 110 or less keeps 1, so small pictures are not enlarged
// and a zero size never divides.
double listScale(double width, double height) {
  const double longer = width >= height ? width : height;
  return longer > kListSize ? kListSize / longer : 1;
}

// With menuRight 200 and width 100 the limit is 250: x = 240 moves to 260, while x = 250 stays.
double clearOfMenu(double x, double width, double menuRight) {
  return x < menuRight + width / 2 ? menuRight + width / 2 + kClearOfMenu : x;
}

}  // namespace stickers

namespace {

void animate(const engine::DisplayObjectPtr& object, engine::TransitionParams p) {
  if (!gEngine) {
    // With no engine to run a transition, the end values apply at once and time and delay are
    // ignored.
    for (const auto& [name, value] : p.values) object->setProperty(name, value);
    return;
  }
  gEngine->transitions().to(object, std::move(p));
}

}  // namespace

Sticker::Sticker(const std::string& picture, double width, double height) {
  group_ = std::make_shared<engine::Group>();
  group_->name = "sticker";
  picture_ = newImage(group_.get(), picture, width, height);
  closeButton_ = newImage(group_.get(), "specialgames/paint/images/stickers/closebutton.png", stickers::kCloseSize,
                          stickers::kCloseSize);
  closeButton_->name = "stickerclose";
  closeButton_->x = width / 2;
  closeButton_->y = -height / 2;
  closeButton_->alpha = 0;
  group_->touch().add([this](const engine::TouchEvent& e) { return onTouch(e); }, life_.watch());
  // Only a close button that showed when the touch began takes its tap.
  closeButton_->tap().add(
      [this](const engine::TapEvent&) {
        // A touch that began on a faded button only made it show: the
        // child could not see what they tapped.
        if (!closeWasShowing_) return true;
        if (onClose) onClose(*this);
        return true;
      },
      life_.watch());
}

// The group's x and y are in its parent's coordinates, so the content point must be converted
// before the two are compared.
engine::Point Sticker::parentPoint(const engine::TouchEvent& event) const {
  const engine::DisplayObject* parent = group_->parent();
  return parent ? parent->contentToLocal({event.x, event.y}) : engine::Point{event.x, event.y};
}

void Sticker::grow(double scale, double alpha) {
  if (gEngine) gEngine->transitions().cancel(group_.get());
  engine::TransitionParams p;
  p.time = stickers::kGrowMs;
  p.set("xScale", scale).set("yScale", scale).set("alpha", alpha);
  animate(group_, std::move(p));
}

void Sticker::showClose(bool thenFade) {
  // This also drops a fade-out still waiting from the last drop, which would hide the button while
  // the sticker is held again.
  if (gEngine) gEngine->transitions().cancel(closeButton_.get());
  engine::TransitionParams in;
  in.time = stickers::kCloseFadeMs;
  in.set("alpha", 1);
  animate(closeButton_, std::move(in));
  if (!thenFade) return;
  engine::TransitionParams out;
  out.time = stickers::kCloseFadeMs;
  out.delay = stickers::kCloseShowsMs;
  out.set("alpha", 0);
  animate(closeButton_, std::move(out));
}

void Sticker::hold(const engine::TouchEvent& event) {
  if (gEngine) gEngine->input().setFocus(group_.get(), event.id);
  held_ = true;
  const engine::Point at = parentPoint(event);
  // Grabbed at (110, 50) with the group at (100, 40), the offset is (10, 10); a move to (150, 60)
  // then puts the group at (140, 50), without a jump.
  grab_ = {at.x - group_->x, at.y - group_->y};
  group_->toFront();
  showClose(false);
  grow(stickers::kLiftedScale, stickers::kLiftedAlpha);
}

bool Sticker::onTouch(const engine::TouchEvent& event) {
  switch (event.phase) {
    case engine::TouchPhase::Began:
      // Must be read before hold(), which starts to show the button.
      closeWasShowing_ = closeButton_->alpha > 0;
      hold(event);
      return true;
    case engine::TouchPhase::Moved: {
      if (!held_) return false;
      const engine::Point at = parentPoint(event);
      group_->x = at.x - grab_.x;
      group_->y = at.y - grab_.y;
      return true;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (!held_) return false;
      // Cleared before onDrop runs, so the callback sees isHeld() as false.
      held_ = false;
      if (gEngine) gEngine->input().setFocus(nullptr, event.id);
      grow(1, 1);
      showClose(true);
      // The drop may move the group; this sticker stays alive through it.
      if (onDrop) onDrop(*this);
      return true;
    }
  }
  return false;
}

}  // namespace zendra
