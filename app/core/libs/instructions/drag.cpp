/*
 * Loops a finger image between two points: step1() and step2() each hand the other to travel() as
 * its completion, so the loop runs until its transitions are cancelled or the hint's life ends.
 */
#include "app/core/libs/instructions/drag.h"

#include "app/core/libs/displayextensions.h"

namespace zendra::instructions {

Drag::Drag(const DragParams& params)
    : pFrom(params.from.orCentre()), pTo(params.to), pBackVisible(params.backvisible) {
  pDuration = params.duration;
  auto finger = newImage(nullptr, kFingerImage, kFingerWidth, kFingerHeight);
  finger->anchorX = 0;
  finger->anchorY = 0;
  finger->x = pFrom.x;
  finger->y = pFrom.y;
  finger->alpha = 0;
  finger->isVisible = false;
  pDisplayGroup = finger;
  insertInto(params.parent, pDisplayGroup);
}

void Drag::startAnimation() {
  if (!pDisplayGroup) return;
  // Drops a running loop or a hide() fade first; otherwise a restart would leave two chains
  // working on the same image.
  cancel(pDisplayGroup);
  pDisplayGroup->alpha = 0;
  pDisplayGroup->isVisible = true;
  step1();
}

// With a duration of 500 the finger starts after 300 ms and moves for 800, so next runs 1100 ms
// after the step began.
void Drag::travel(engine::Point target, void (Drag::*next)()) {
  engine::TransitionParams params = move(pDuration + kFadeMs, kFadeMs, engine::easing::inOutQuad);
  params.set("x", target.x).set("y", target.y);
  params.onComplete = then([this, next] { (this->*next)(); });
  animate(pDisplayGroup, std::move(params));
}

void Drag::step1() {
  if (!pDisplayGroup) return;
  pDisplayGroup->x = pFrom.x;
  pDisplayGroup->y = pFrom.y;
  animate(pDisplayGroup, move(kFadeMs).set("alpha", 1));
  travel(pTo, &Drag::step2);
}

void Drag::step2() {
  if (!pDisplayGroup) return;
  if (!pBackVisible) animate(pDisplayGroup, move(kFadeMs).set("alpha", 0));
  travel(pFrom, &Drag::step1);
}

void Drag::hide() {
  if (!pDisplayGroup) return;
  cancel(pDisplayGroup);
  fadeOutAndHide(pDisplayGroup);
}

void Drag::destroy() {
  // Ends the life first, so a step still pending in then() no longer runs.
  endLife();
  removeObject(pDisplayGroup);
}

}  // namespace zendra::instructions
