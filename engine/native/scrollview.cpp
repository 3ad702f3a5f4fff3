/*
 * Scrolls a group of content inside a box by drags, by a glide after the finger lifts and by timed
 * animations. Position changes go through setScroll, which clamps, lays out and reports. A drag is
 * either owned from the start, when the touch reaches the view itself, or first watched while
 * content handles it and taken over once the finger has moved far enough. A new drag stops running
 * motion, and release may start a glide that the frame step carries on.
 */
#include "engine/native/scrollview.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/easing.h"
#include "engine/input/hittest.h"
#include "engine/native/widgetbox.h"

namespace engine {

ScrollView::ScrollView(Runtime& runtime, InputSystem& input, const ScrollViewOptions& options)
    : Container(options.width, options.height), runtime_(runtime), input_(input), options_(options) {
  anchorX = anchorY = 0;
  x = options.left;
  y = options.top;
  background_ = make<Rect>(this, 0, 0, options.width, options.height);
  background_->fill = options.backgroundColor;
  // Hidden or not, the background catches the drags between the content.
  background_->isVisible = !options.hideBackground;
  background_->isHitTestable = true;
  content_ = make<Group>(this);
  layout();
  touch().add([this](const TouchEvent& ev) { return onOwnTouch(ev); }, watch());
  input_.touch().add([this](const TouchEvent& ev) { return onAnyTouch(ev); }, watch());
  runtime_.addFrameStep(FramePhase::Transitions, [this](const FrameEvent& ev) { update(ev); }, watch());
}

std::shared_ptr<ScrollView> ScrollView::create(Runtime& runtime, InputSystem& input,
                                               const ScrollViewOptions& options, Group* parent) {
  return make<ScrollView>(parent, runtime, input, options);
}

// A content height of 1000 with paddings of 10 and 10 in a box of 300 gives 1000 + 20 - 300 = 720.
// Content that fits gives 0, not a negative number, which std::clamp needs for its upper limit. A
// scroll size above zero in the options wins over the measured content.
Point ScrollView::maxScroll() const {
  const Bounds own = content_->selfBounds();
  const double w = options_.scrollWidth > 0 ? options_.scrollWidth : (own.empty() ? 0 : std::max(0.0, own.xMax));
  const double h = options_.scrollHeight > 0 ? options_.scrollHeight : (own.empty() ? 0 : std::max(0.0, own.yMax));
  const Bounds box = selfBounds();
  Point most{std::max(0.0, options_.leftPadding + w + options_.rightPadding - box.width()),
             std::max(0.0, options_.topPadding + h + options_.bottomPadding - box.height())};
  if (options_.horizontalScrollDisabled) most.x = 0;
  if (options_.verticalScrollDisabled) most.y = 0;
  return most;
}

Point ScrollView::clamp(Point p) const {
  const Point most = maxScroll();
  return {std::clamp(p.x, 0.0, most.x), std::clamp(p.y, 0.0, most.y)};
}

void ScrollView::setScroll(Point p) {
  const Point next = clamp(p);
  // No event goes out when nothing changed, so pulling against an end stays silent.
  if (next == scroll_) return;
  scroll_ = next;
  layout();
  emit("moved");
}

void ScrollView::scrollTo(double sx, double sy, double timeMs) {
  stopMotion();
  // The target is clamped before the animation starts, so the easing runs to a place the view can
  // reach.
  const Point target = clamp({sx, sy});
  // This also keeps a zero duration out of the division in update.
  if (timeMs <= 0) {
    setScroll(target);
    return;
  }
  animation_ = Animation{true, scroll_, target, runtime_.now(), timeMs};
}

void ScrollView::setScrollSize(double width, double height) {
  options_.scrollWidth = width;
  options_.scrollHeight = height;
  // Setting the same position again clamps it to the new size, and reports a move if it had to
  // change.
  setScroll(scroll_);
}

void ScrollView::stopMotion() {
  glide_.active = false;
  glide_.velocity = {};
  animation_.active = false;
}

// A disabled axis counts as no distance, so a sideways swipe over a vertical list does not take
// the touch from the content.
double ScrollView::axisDistance(Point from, Point to) const {
  const double dx = options_.horizontalScrollDisabled ? 0 : to.x - from.x;
  const double dy = options_.verticalScrollDisabled ? 0 : to.y - from.y;
  return std::hypot(dx, dy);
}

// A touch that no content object took: the view's own from the start.
bool ScrollView::onOwnTouch(const TouchEvent& ev) {
  if (ev.phase == TouchPhase::Began) {
    // A second finger during a drag is still answered as handled, but does not disturb the drag.
    if (drag_.state == DragState::None) ownTouch(ev, false);
    return true;
  }
  if (drag_.state != DragState::Owned || ev.id != drag_.id) return false;
  if (ev.phase == TouchPhase::Moved) dragTo(ev);
  else release(ev);
  return true;
}

// Every touch, after the objects: the view watches the ones its content took.
bool ScrollView::onAnyTouch(const TouchEvent& ev) {
  // The result is false on every path: this listener only watches, and must not claim a touch that
  // others handle.
  if (isRemoved()) return false;
  if (ev.phase == TouchPhase::Began) {
    if (drag_.state == DragState::None && startedOnContent({ev.x, ev.y})) {
      stopMotion();
      drag_ = Drag{DragState::Watching, ev.id, {ev.x, ev.y}, scroll_, false, {}};
    }
    return false;
  }
  if (drag_.state != DragState::Watching || ev.id != drag_.id) return false;
  // The finger lifted, or the touch was cancelled, before the take-over distance: the touch stays
  // the content's, and a tap works as usual.
  if (ev.phase != TouchPhase::Moved) {
    drag_ = Drag{};
    return false;
  }
  DisplayObject* holder = input_.focus(ev.id);
  if (holder && !holdsInContent(holder)) {
    // Given to something outside the list: none of our business any more.
    drag_ = Drag{};
    return false;
  }
  if (axisDistance(drag_.origin, {ev.x, ev.y}) >= kTakeOverDistance) takeBack(ev);
  return false;
}

// Content can hand over its touch with this. Scrolling then starts at once, without waiting for
// the take-over distance.
bool ScrollView::takeFocus(const TouchEvent& ev) {
  if (isRemoved() || !input_.setFocus(this, ev.id)) return false;
  ownTouch(ev, true);
  return true;
}

void ScrollView::ownTouch(const TouchEvent& ev, bool scrolling) {
  stopMotion();
  input_.setFocus(this, ev.id);
  // With scrolling false the drag only waits, and dragTo sends "began" once the finger has gone
  // far enough.
  drag_ = Drag{DragState::Owned, ev.id, {ev.x, ev.y}, scroll_, scrolling, {}};
  drag_.samples.push_back({ev.time, scroll_});
  if (scrolling) emit("began");
}

// The content must hear the cancel before ownTouch moves the focus, since the focus tells who
// holds the touch. Without the cancel a held button would stay pressed.
void ScrollView::takeBack(const TouchEvent& ev) {
  TouchEvent cancel = ev;
  cancel.phase = TouchPhase::Cancelled;
  cancel.isFocused = true;
  if (DisplayObject* holder = input_.focus(ev.id)) {
    // The holder's listeners may remove it from the tree, so this pointer keeps it alive through
    // the call.
    auto keep = holder->self();
    cancel.target = holder;
    holder->touch().dispatchUntilHandled(cancel);
  } else {
    // Content that handled the touch without holding it: tell what lies
    // under the finger inside the view.
    cancel.isFocused = false;
    for (const auto& obj : hitObjects(*content_, {ev.x, ev.y})) {
      cancel.target = obj.get();
      if (obj->touch().dispatchUntilHandled(cancel)) break;
    }
  }
  ownTouch(ev, true);
}

void ScrollView::dragTo(const TouchEvent& ev) {
  const Point finger{ev.x, ev.y};
  if (!drag_.scrolling) {
    if (axisDistance(drag_.origin, finger) < kTakeOverDistance) return;
    // Counted from here, so that the content does not jump by the distance.
    drag_.scrolling = true;
    drag_.origin = finger;
    drag_.startScroll = scroll_;
    emit("began");
  }
  // The position is counted from the start of the drag, not from the last move. With a start
  // scroll of 100, a finger going up from 300 to 250 gives 150.
  Point next = drag_.startScroll;
  if (!options_.horizontalScrollDisabled) next.x -= finger.x - drag_.origin.x;
  if (!options_.verticalScrollDisabled) next.y -= finger.y - drag_.origin.y;
  setScroll(next);
  drag_.samples.push_back({ev.time, scroll_});
  // Old samples go, but two stay so that a slow drag keeps a pair to compare.
  while (drag_.samples.size() > 2 && drag_.samples.front().time < ev.time - kVelocityWindowMs)
    drag_.samples.pop_front();
}

void ScrollView::release(const TouchEvent& ev) {
  const bool scrolled = drag_.scrolling;
  input_.setFocus(nullptr, ev.id);
  if (scrolled && ev.phase == TouchPhase::Ended) {
    // This sample carries the time of the lift and so survives the clearing below, which keeps
    // front and back valid. If it is the only one left, the span is 0 and no glide starts.
    drag_.samples.push_back({ev.time, scroll_});
    // Only the moments just before the lift count: a finger that came to
    // rest first lets go without a glide.
    std::erase_if(drag_.samples, [&](const Sample& s) { return s.time < ev.time - kVelocityWindowMs; });
    const Sample& first = drag_.samples.front();
    const Sample& last = drag_.samples.back();
    const double span = last.time - first.time;
    if (span > 0) {
      // Scroll units per millisecond: 30 units in 60 ms give 0.5.
      glide_.velocity = {(last.position.x - first.position.x) / span, (last.position.y - first.position.y) / span};
      glide_.active = std::hypot(glide_.velocity.x, glide_.velocity.y) >= kStopSpeed;
      glide_.lastTime = runtime_.now();
    }
  }
  // The drag is cleared before "ended" goes out, so a listener finds the view free for a new one.
  drag_ = Drag{};
  if (scrolled) emit("ended");
}

void ScrollView::update(const FrameEvent& ev) {
  if (animation_.active) {
    const double p = std::clamp((ev.time - animation_.start) / animation_.duration, 0.0, 1.0);
    const double k = easing::outQuad(p);
    // Switched off before setScroll, because a "moved" listener may call scrollTo and its new
    // animation must stay active.
    if (p >= 1) animation_.active = false;
    setScroll({animation_.from.x + (animation_.to.x - animation_.from.x) * k,
               animation_.from.y + (animation_.to.y - animation_.from.y) * k});
    return;
  }
  if (!glide_.active) return;
  // The frame's time may lie before the moment of release; the glide must not run backwards then.
  const double dt = std::max(0.0, ev.time - glide_.lastTime);
  glide_.lastTime = ev.time;
  const Point want{scroll_.x + glide_.velocity.x * dt, scroll_.y + glide_.velocity.y * dt};
  setScroll(want);
  // An axis that ran into its end stops there.
  if (scroll_.x != want.x) glide_.velocity.x = 0;
  if (scroll_.y != want.y) glide_.velocity.y = 0;
  // Friction is the share of speed kept per millisecond. Raising it to dt makes two frames of 8 ms
  // slow the glide as much as one of 16.
  const double keep = std::pow(options_.friction, dt);
  glide_.velocity = {glide_.velocity.x * keep, glide_.velocity.y * keep};
  if (std::hypot(glide_.velocity.x, glide_.velocity.y) < kStopSpeed) stopMotion();
}

bool ScrollView::startedOnContent(Point p) {
  if (!isVisibleInTree() || !hitTest(p)) return false;
  Group* root = this;
  while (root->parent()) root = root->parent();
  // The search starts at the root of the tree, so an object lying over the view from outside
  // counts as the one hit and the view leaves the touch alone.
  const auto hits = hitObjects(*root, p);
  return !hits.empty() && holdsInContent(hits.front().get());
}

bool ScrollView::holdsInContent(const DisplayObject* obj) const {
  for (const DisplayObject* o = obj; o; o = o->parent()) {
    if (o == content_.get()) return true;
  }
  return false;
}

bool ScrollView::hitTest(Point content) const {
  // Content moves only when laid out, so a test without this could use places from before a change
  // of size or anchor.
  layout();
  return Container::hitTest(content);
}

void ScrollView::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  layout();
  Container::drawSelf(ctx, m, alpha);
}

// From the box, which follows the anchor and size, run before every use.
void ScrollView::layout() const {
  const Bounds box = selfBounds();
  fitToBox(*background_, box);
  // Scrolling forward moves the content back: a left padding of 10 and a scroll of 50 put it 40
  // left of the box's edge.
  content_->x = box.xMin + options_.leftPadding - scroll_.x;
  content_->y = box.yMin + options_.topPadding - scroll_.y;
}

void ScrollView::emit(const char* phase) { events_.dispatch(ScrollEvent{phase, scroll_}); }

}  // namespace engine
