#pragma once
// A clipped, scrolling view: content larger than the view's box is dragged
// vertically, horizontally or both, glides on after a flick with a speed that
// decays on the runtime's clock, and stops at the ends (no bounce).
//
// Touches go to the content first, so its buttons work as usual. While the
// finger moves less than kTakeOverDistance units along a scrolling axis the
// touch stays with the content; beyond that the view takes it back: the
// object that held the touch hears "cancelled" and the view scrolls with the
// rest of the drag (through InputSystem::setFocus). A touch that the content
// has given to something outside the view (a picture lifted out of a list) is
// left alone. Content can also hand a touch over itself with takeFocus().
//
// The view is placed by its top-left corner; content goes into content(),
// where (0, 0) is the top-left of the scrolled area, inside the paddings.
#include <deque>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/signal.h"
#include "engine/display/container.h"
#include "engine/display/shapes.h"
#include "engine/input/inputsystem.h"

namespace engine {

struct ScrollViewOptions {
  double left = 0, top = 0;
  double width = 300, height = 300;
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  // The scrolled area; 0 takes the extent of the content's own bounds.
  double scrollWidth = 0, scrollHeight = 0;
  // Empty space around the content.
  double topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
  Color backgroundColor{1, 1, 1, 1};
  bool hideBackground = false;
  // The share of a glide's speed kept after each millisecond.
  double friction = 0.997;
};

struct ScrollEvent {
  std::string phase;  // "began" (a drag starts), "moved", "ended" (the finger lifts)
  Point position;     // how far the view is scrolled
};

class ScrollView : public Container {
 public:
  static constexpr double kTakeOverDistance = 10;  // design units
  // A glide slower than this (units per ms) stops.
  static constexpr double kStopSpeed = 0.01;
  // The flick's speed is measured over the drag's last moments.
  static constexpr double kVelocityWindowMs = 100;

  // The runtime and the input system must outlive the view's use.
  ScrollView(Runtime& runtime, InputSystem& input, const ScrollViewOptions& options);
  static std::shared_ptr<ScrollView> create(Runtime& runtime, InputSystem& input, const ScrollViewOptions& options,
                                            Group* parent = nullptr);

  std::string typeName() const override { return "scrollView"; }

  Group& content() { return *content_; }
  const std::shared_ptr<Group>& contentPtr() const { return content_; }

  // How far the view is scrolled (0, 0 at the start), and the farthest.
  Point scrollPosition() const { return scroll_; }
  Point maxScroll() const;
  // Scrolls to a position, clamped to the ends; over timeMs when given.
  void scrollTo(double x, double y, double timeMs = 0);
  void setScrollSize(double width, double height);

  // Takes a touch that the content hands over in its listener; the view
  // scrolls with it from the event's point.
  bool takeFocus(const TouchEvent& ev);

  bool isDragging() const { return drag_.state == DragState::Owned && drag_.scrolling; }
  bool isGliding() const { return glide_.active; }
  // Speed of the glide, units per ms (positive: scrolling on).
  Point velocity() const { return glide_.velocity; }

  Signal<ScrollEvent>& scrollEvents() { return events_; }

  bool hitTest(Point content) const override;

 protected:
  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;

 private:
  enum class DragState { None, Watching, Owned };
  struct Sample {
    double time;
    Point position;
  };
  struct Drag {
    DragState state = DragState::None;
    TouchId id = 0;
    Point origin;       // finger where the scrolling is counted from
    Point startScroll;  // scroll position at origin
    bool scrolling = false;
    std::deque<Sample> samples;
  };
  struct Glide {
    bool active = false;
    Point velocity;
    double lastTime = 0;
  };
  struct Animation {
    bool active = false;
    Point from, to;
    double start = 0, duration = 0;
  };

  bool onOwnTouch(const TouchEvent& ev);
  bool onAnyTouch(const TouchEvent& ev);
  void ownTouch(const TouchEvent& ev, bool scrolling);
  void dragTo(const TouchEvent& ev);
  void release(const TouchEvent& ev);
  void takeBack(const TouchEvent& ev);
  double axisDistance(Point from, Point to) const;
  bool startedOnContent(Point p);
  bool holdsInContent(const DisplayObject* obj) const;
  void update(const FrameEvent& ev);
  void setScroll(Point p);
  Point clamp(Point p) const;
  void stopMotion();
  void layout() const;
  void emit(const char* phase);

  Runtime& runtime_;
  InputSystem& input_;
  ScrollViewOptions options_;
  std::shared_ptr<Rect> background_;
  std::shared_ptr<Group> content_;
  Point scroll_;
  Drag drag_;
  Glide glide_;
  Animation animation_;
  Signal<ScrollEvent> events_;
};

}  // namespace engine
