#pragma once
// "core.libs.pinchzoomrotate": two-finger moving, zooming and turning.
//
// enableMultitouch makes an object a multitouch source: every touch that
// begins on it is held by it until it lifts, and after each change the
// listener hears the phase and every touch now down on it, in the order they
// went down. "began" comes whenever the set of fingers changes and some stay
// (a finger added, or one of several lifted), so a gesture restarts from the
// new set without a jump; "moved" when a finger moved; "ended" (or
// "cancelled") with an empty list when the last one lifted.
//
// PinchZoomRotate follows the fingers: each step maps the previous positions
// of the fingers onto their new ones (one finger moves the object, two or
// more also scale and turn it about their midpoint) so that what lay under a
// finger stays under it. An empty list ends the gesture.
#include <functional>
#include <string>
#include <vector>

#include "engine/display/displayobject.h"
#include "engine/display/geometry.h"
#include "engine/display/touchevent.h"

namespace zendra::pinchzoomrotate {

struct TouchPoint {
  engine::TouchId id = 0;
  double x = 0, y = 0;  // content coordinates
};

struct MultitouchEvent {
  std::string phase;  // "began", "moved", "ended" or "cancelled"
  std::vector<TouchPoint> touches;
};

using MultitouchListener = std::function<void(const MultitouchEvent&)>;

// Every touch on the object is taken (handled); the listener stops with the
// object.
void enableMultitouch(const engine::DisplayObjectPtr& object, MultitouchListener listener);

// The step that takes points p to `to + scale * R(degrees) * (p - from)`.
struct Similarity {
  engine::Point from;
  engine::Point to;
  double scale = 1;
  double degrees = 0;  // clockwise on screen
  engine::Point apply(engine::Point p) const;
};

// The step from the fingers' earlier positions to their present ones, for
// the fingers present in both (matched by id). Fewer than two such fingers,
// or two that lay on one point, give a pure move.
Similarity followFingers(const std::vector<TouchPoint>& before, const std::vector<TouchPoint>& now);

class PinchZoomRotate {
 public:
  // Moves, scales and turns the target with the fingers (content
  // coordinates); the target's placement is in its parent's frame.
  void handle(engine::DisplayObject& target, const std::vector<TouchPoint>& touches);
  // Ends the gesture: the next fingers start a new one.
  void end() { last_.clear(); }
  bool active() const { return !last_.empty(); }

 private:
  std::vector<TouchPoint> last_;
};

}  // namespace zendra::pinchzoomrotate
