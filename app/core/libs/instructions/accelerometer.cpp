/*
 * Plays a looping hint on a single icon, either rocking it or warping its corners. The constructor
 * leaves the icon hidden; startAnimation cancels what runs on it and begins one of the two loops.
 * Each loop is a chain in which the completion of one transition starts the next, so no timer or
 * step counter is stored. The steps check the icon pointer first, and destroy clears it.
 */
#include "app/core/libs/instructions/accelerometer.h"

#include <array>
#include <utility>
#include <vector>

#include "app/core/libs/displayextensions.h"

namespace zendra::instructions {
namespace {

constexpr double kTilt = 30;
constexpr double kSwingMs = 1000;

using CornerValue = std::pair<const char*, double>;

// The corner values each warp step moves to; the others stay.
const std::array<std::vector<CornerValue>, Accelerometer::kWarpSteps>& warpSteps() {
  // Each even step returns to 0 the corners its predecessor moved, so the picture is flat again
  // after steps 2, 4, 6 and 8 and the cycle can repeat without a jump.
  static const std::array<std::vector<CornerValue>, Accelerometer::kWarpSteps> steps = {{
      {{"path.x1", 30}, {"path.y1", 30}, {"path.x4", -30}, {"path.y4", 30}},
      {{"path.x1", 0}, {"path.y1", 0}, {"path.x4", 0}, {"path.y4", 0}},
      {{"path.x1", -30}, {"path.y1", 0}, {"path.x4", 30}, {"path.y4", 0}},
      {{"path.x1", 0}, {"path.y1", 0}, {"path.x4", 0}, {"path.y4", 0}},
      {{"path.x1", 30}, {"path.y1", 30}, {"path.x2", 30}, {"path.y2", -30}, {"path.x4", 0}},
      {{"path.x1", 0}, {"path.y1", 0}, {"path.x2", 0}, {"path.y2", 0}, {"path.x4", 0}},
      {{"path.x3", -30}, {"path.y3", -30}, {"path.x4", -30}, {"path.y4", 30}},
      {{"path.x3", 0}, {"path.y3", 0}, {"path.x4", 0}, {"path.y4", 0}},
  }};
  return steps;
}

}  // namespace

Accelerometer::Accelerometer(const AccelerometerParams& params) : pAnimationType(params.animationtype) {
  const engine::Point at = params.position.orCentre();
  pIcon = newImage(nullptr, kImagesFolder + "accelerometericon.png", kWidth, kHeight);
  pIcon->x = at.x;
  pIcon->y = at.y;
  pIcon->alpha = kAlpha;
  pIcon->isVisible = false;
  // The icon itself serves as the display group, so whatever acts on one acts on the other.
  pDisplayGroup = pIcon;
  insertInto(params.parent, pDisplayGroup);
}

void Accelerometer::startAnimation() {
  if (!pIcon) return;
  // One loop at a time.
  cancel(pIcon);
  pIcon->isVisible = true;
  // The first leg covers 30 degrees from upright in 500 ms, half of a full swing's 60 degrees in
  // 1000 ms, and then hands over to the swing towards -30.
  if (pAnimationType == kRotation) {
    engine::TransitionParams params = move(kStepMs, 0, engine::easing::outQuad);
    params.set("rotation", kTilt);
    params.onComplete = then([this] { swing(-kTilt); });
    animate(pIcon, std::move(params));
  } else {
    warp(1);
  }
}

void Accelerometer::swing(double to) {
  if (!pIcon) return;
  engine::TransitionParams params = move(kSwingMs, 0, engine::easing::inOutQuad);
  params.set("rotation", to);
  // The sign flips at each completion, so the targets run -30, 30, -30 and so on.
  params.onComplete = then([this, to] { swing(-to); });
  animate(pIcon, std::move(params));
}

void Accelerometer::warp(int step) {
  if (!pIcon) return;
  engine::TransitionParams params = move(kStepMs, 0, engine::easing::outQuad);
  for (const CornerValue& value : warpSteps()[static_cast<std::size_t>(step - 1)]) params.set(value.first, value.second);
  // Steps count from 1 while the table counts from 0. The remainder wraps the loop: step 3 leads
  // to 4, and step 8 gives 8 % 8 + 1 = 1.
  params.onComplete = then([this, step] { warp(step % kWarpSteps + 1); });
  animate(pIcon, std::move(params));
}

void Accelerometer::hide() {
  if (!pIcon) return;
  animate(pIcon, move(kHideMs).set("alpha", 0));
}

void Accelerometer::destroy() {
  endLife();
  // The destructor calls destroy again after an explicit call, so the cleared pointer must be
  // tolerated here and in the other methods.
  pIcon.reset();
  removeObject(pDisplayGroup);
}

}  // namespace zendra::instructions
