#pragma once
// The effects of scene changes and overlays. An effect moves the outgoing
// view from its rest pose to outgoingTo and the incoming view from
// incomingFrom to its rest pose, together or (sequential) one after the
// other, each in half the time. Poses count x and y in widths and heights of
// the visible screen, and zoom about the centre of the content area.
//
//   fade, crossFade                the old fades out, the new fades in
//   zoomOutIn, zoomOutInFade       the old shrinks away, the new grows in
//   slideLeft/Right/Up/Down        both move, the new one pushing the old
//   fromLeft/Right/Top/Bottom      the new one slides in over the old
#include <string_view>

#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/display/stage.h"

namespace engine {

struct ViewPose {
  double x = 0, y = 0;  // in screen widths and heights
  double scale = 1;
  double alpha = 1;
};

struct SceneEffect {
  std::string_view name;
  bool sequential = false;
  bool outgoingMoves = true;
  ViewPose outgoingTo;
  ViewPose incomingFrom;
  Easing easing = easing::linear;
};

// The effect of a name, or nullptr.
const SceneEffect* findSceneEffect(std::string_view name);

// A pose in the view's own properties for this screen.
struct ViewProperties {
  double x = 0, y = 0, scale = 1, alpha = 1;
};
ViewProperties poseOnScreen(const ViewPose& pose, const ContentArea& area);

// Sets a view to a pose at once.
void placeView(DisplayObject& view, const ViewPose& pose, const ContentArea& area);
// Moves a view to a pose with the given transitions; false when the
// transition could not start.
bool moveView(Transitions& transitions, const DisplayObjectPtr& view, const ViewPose& pose, const ContentArea& area,
              double time, double delay, Easing easing);

}  // namespace engine
