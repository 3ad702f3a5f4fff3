#pragma once
// The paint studio's stickers: pictures the child drags out of a sticker
// list onto the drawing, moves again, and closes with the small button at
// their top-right corner.
//
// A drag on a list entry is decided once the finger has travelled 7 units:
// mostly upright (vertical travel at least twice the horizontal) scrolls
// the list, anything else lifts a sticker. A lifted sticker lies on the
// screen's top layer until its first drop and in the canvas afterwards. A
// sticker dropped where the tool menu covers the canvas slides out beside
// the menu, so the child can always reach it again.
#include <functional>
#include <memory>

#include "engine/core/lifetime.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/touchevent.h"

namespace zendra {

class PaintCanvas;

namespace stickers {

// Travel before a drag on a list entry is decided, in design units.
inline constexpr double kDecideDistance = 7;
// A drag is sideways when Dx / Dy exceeds this (or Dy is 0).
inline constexpr double kSidewaysRatio = 0.5;
// A list shows a picture whose longer side exceeds this at that size.
inline constexpr double kListSize = 110;
inline constexpr double kLiftedScale = 1.07;
inline constexpr double kLiftedAlpha = 0.7;
inline constexpr double kGrowMs = 100;
inline constexpr double kCloseFadeMs = 200;
inline constexpr double kCloseShowsMs = 2000;
inline constexpr double kCloseSize = 35;
// Room left between the menu's edge and a sticker slid out from under it.
inline constexpr double kClearOfMenu = 10;

enum class DragKind { Undecided, Scroll, Lift };

// Adds up the travel of a drag on a list entry, axis by axis.
class DragDirection {
 public:
  void reset() { dx_ = dy_ = 0; }
  // One step of the finger; the kind of drag once it is decided.
  DragKind add(double stepX, double stepY);
  double dx() const { return dx_; }
  double dy() const { return dy_; }

 private:
  double dx_ = 0, dy_ = 0;
};

// The kind of a drag that travelled dx sideways and dy upright in all.
DragKind classify(double dx, double dy);

// The scale a sticker picture shows at in its list.
double listScale(double width, double height);

// Where a sticker centred at x, w wide, goes so that it clears a menu whose
// right edge is menuRight; x itself when it is clear already. Content
// coordinates.
double clearOfMenu(double x, double width, double menuRight);

}  // namespace stickers

// One lifted or dropped sticker.
class Sticker {
 public:
  // The picture file and its size as the option gives it.
  Sticker(const std::string& picture, double width, double height);
  Sticker(const Sticker&) = delete;
  Sticker& operator=(const Sticker&) = delete;

  const engine::GroupPtr& group() const { return group_; }
  const std::shared_ptr<engine::Image>& closeButton() const { return closeButton_; }
  bool isHeld() const { return held_; }

  // Starts being held by a touch at the content point (grab offset kept).
  void hold(const engine::TouchEvent& event);
  // A touch event of the sticker's own listener.
  bool onTouch(const engine::TouchEvent& event);

  // What a drop calls: moves the sticker into the canvas (on its first
  // drop) and reaches the canvas's sticker list. Set by the tool menu.
  std::function<void(Sticker&)> onDrop;
  // The close button's tap. Set by the tool menu.
  std::function<void(Sticker&)> onClose;

 private:
  void grow(double scale, double alpha);
  void showClose(bool thenFade);
  engine::Point parentPoint(const engine::TouchEvent& event) const;

  engine::GroupPtr group_;
  std::shared_ptr<engine::Image> picture_, closeButton_;
  engine::Point grab_;
  bool held_ = false;
  bool closeWasShowing_ = false;
  engine::LifeGuard life_;
};

}  // namespace zendra
