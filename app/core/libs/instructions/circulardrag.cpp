/*
 * Moves a finger along an arc by turning the group that holds it, while the finger turns the
 * opposite way to stay upright. startAnimation resets the pose and enters step1, which sweeps
 * forward; step2 returns with the group faded out and leads back to step1. Both steps share turn,
 * whose group transition carries the loop onwards.
 */
#include "app/core/libs/instructions/circulardrag.h"

#include <cmath>
#include <numbers>

#include "app/core/libs/displayextensions.h"

namespace zendra::instructions {

CircularDrag::CircularDrag(const CircularDragParams& params)
    : pCenter(params.center), pRadius(params.radius), pAngle(params.angle), pMaxAngle(params.maxangle) {
  pDuration = params.duration;
  auto group = std::make_shared<engine::Group>();
  group->x = pCenter.x;
  group->y = pCenter.y;
  const double radians = pAngle * std::numbers::pi / 180.0;
  pFinger = newImage(group.get(), kFingerImage, kFingerWidth, kFingerHeight);
  // The position is relative to the group's origin, the centre of the arc. A radius of 100 at -90
  // degrees gives (0, -100), straight above it.
  pFinger->x = pRadius * std::cos(radians);
  pFinger->y = pRadius * std::sin(radians);
  group->alpha = 0;
  group->isVisible = false;
  pDisplayGroup = group;
  insertInto(params.parent, pDisplayGroup);
}

void CircularDrag::startAnimation() {
  if (!pDisplayGroup) return;
  cancel(pDisplayGroup);
  // A loop stopped half-way by hide() must not shift the next one: every
  // loop starts from the made pose.
  cancel(pFinger);
  pDisplayGroup->rotation = 0;
  // Finger turns are relative, so a finger left at -45 degrees would stay tilted by 45 in every
  // later loop.
  pFinger->rotation = 0;
  pDisplayGroup->alpha = 0;
  pDisplayGroup->isVisible = true;
  step1();
}

void CircularDrag::turn(double groupRotation, double fingerTurn, engine::Easing easing,
                        void (CircularDrag::*next)()) {
  const double time = pDuration + kFadeMs;
  engine::TransitionParams group = move(time, kFadeMs, easing);
  group.set("rotation", groupRotation);
  // Only the group's transition reports completion; a second report from the finger would start
  // the next step twice.
  group.onComplete = then([this, next] { (this->*next)(); });
  animate(pDisplayGroup, std::move(group));
  engine::TransitionParams finger = move(time, kFadeMs, easing);
  // The group's rotation is a target and the finger's an amount to add. With equal time, delay and
  // easing they cancel throughout: 90 and -90 on the way out, 0 and +90 on the way back.
  finger.delta = true;
  finger.set("rotation", fingerTurn);
  animate(pFinger, std::move(finger));
}

void CircularDrag::step1() {
  if (!pDisplayGroup) return;
  animate(pDisplayGroup, move(kFadeMs).set("alpha", 1));
  turn(pMaxAngle, -pMaxAngle, engine::easing::inOutQuad, &CircularDrag::step2);
}

void CircularDrag::step2() {
  if (!pDisplayGroup) return;
  animate(pDisplayGroup, move(kFadeMs).set("alpha", 0));
  turn(0, pMaxAngle, engine::easing::linear, &CircularDrag::step1);
}

void CircularDrag::hide() {
  if (!pDisplayGroup) return;
  // Stops the loop, since the next step hangs on the group's turn. The finger's own turn is
  // cancelled by the next start or by destroy.
  cancel(pDisplayGroup);
  fadeOutAndHide(pDisplayGroup);
}

void CircularDrag::destroy() {
  endLife();
  cancel(pFinger);
  pFinger.reset();
  removeObject(pDisplayGroup);
}

}  // namespace zendra::instructions
