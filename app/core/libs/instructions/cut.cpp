/*
 * Moves a finger from one point to another and draws fading lines behind it, in a loop. step1 and
 * step2 start each other through the completion of the finger's travel, and they switch a flag
 * that the per-frame callback reads. That callback is registered once in the constructor and stays
 * until destroy, so the flag alone decides whether lines are drawn.
 */
#include "app/core/libs/instructions/cut.h"

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra::instructions {

Cut::Cut(const CutParams& params) : pFrom(params.from.orCentre()), pTo(params.to) {
  pDuration = params.duration;
  auto group = std::make_shared<engine::Group>();
  pFinger = newImage(group.get(), kFingerImage, kFingerWidth, kFingerHeight);
  pFinger->anchorX = 0;
  pFinger->anchorY = 0;
  pFinger->x = pFrom.x;
  pFinger->y = pFrom.y;
  group->alpha = 0;
  group->isVisible = false;
  pDisplayGroup = group;
  insertInto(params.parent, pDisplayGroup);
  if (gEngine) {
    frameStep_ = gEngine->runtime().addFrameStep(
        engine::FramePhase::EnterFrame, [this](const engine::FrameEvent&) { enterFrame(); }, watch());
  }
}

void Cut::startAnimation(double delay) {
  if (!pDisplayGroup) return;
  cancel(pFinger);
  cancel(pDisplayGroup);
  pDisplayGroup->alpha = 0;
  pDisplayGroup->isVisible = true;
  step1(delay);
}

void Cut::step1(double delay) {
  if (!pDisplayGroup) return;
  pTrailOn = true;
  // Points kept from the last cycle lie near the far end and would draw lines across the whole
  // path.
  pTrail.clear();
  animate(pDisplayGroup, move(kFadeMs, delay).set("alpha", 1));
  // The travel waits for the fade-in: without a delay the fade runs from 0 to 300 ms and the
  // finger leaves at 300 ms.
  engine::TransitionParams travel = move(pDuration + kFadeMs, kFadeMs + delay, engine::easing::inOutQuad);
  travel.set("x", pTo.x).set("y", pTo.y);
  travel.onComplete = then([this] { step2(); });
  animate(pFinger, std::move(travel));
}

void Cut::step2() {
  if (!pDisplayGroup) return;
  pTrailOn = false;
  animate(pDisplayGroup, move(kFadeMs).set("alpha", 0));
  engine::TransitionParams back = move(pDuration + kFadeMs, kFadeMs);
  back.set("x", pFrom.x).set("y", pFrom.y);
  // The start delay applies to the first cycle only.
  back.onComplete = then([this] { step1(0); });
  animate(pFinger, std::move(back));
}

void Cut::enterFrame() {
  if (pTrailOn) drawTrail();
}

void Cut::drawTrail() {
  auto* group = dynamic_cast<engine::Group*>(pDisplayGroup.get());
  if (!group || !pFinger) return;
  // Trimming comes before drawing and the new point is added after it, so the deque can hold six
  // points between frames, yet at most five lines are drawn in one.
  if (pTrail.size() > kTrailPoints) pTrail.pop_front();
  const engine::Point tip{pFinger->x, pFinger->y};
  for (const engine::Point& point : pTrail) {
    auto line = std::make_shared<engine::Line>(point.x, point.y, tip.x, tip.y);
    line->strokeWidth = kLineWidth;
    // Below the finger.
    group->insert(0, line);
    engine::TransitionParams fade = move(kLineFadeMs);
    fade.set("alpha", 0).set("strokeWidth", 0);
    fade.tag = kLineTag;
    // Each line takes itself out of the group once faded; otherwise every frame would leave more
    // invisible lines behind.
    fade.onComplete = [](engine::DisplayObject& faded) { faded.removeSelf(); };
    animate(line, std::move(fade));
  }
  // Added last, so no line of zero length runs from the tip to itself. The first frame of a cycle
  // therefore only records a point.
  pTrail.push_back(tip);
}

void Cut::hide() {
  if (!pDisplayGroup) return;
  cancel(pFinger);
  // The cancelling must come before the fade-out below, which runs on this same group.
  cancel(pDisplayGroup);
  // The finger stands still now; its trail would only pile up lines.
  pTrailOn = false;
  fadeOutAndHide(pDisplayGroup);
}

void Cut::destroy() {
  endLife();
  if (frameStep_ && gEngine) gEngine->runtime().removeFrameStep(*frameStep_);
  frameStep_.reset();
  if (!pDisplayGroup) return;
  // The lines' fades are stopped while the group that holds the lines still exists.
  if (gEngine) gEngine->transitions().cancelTag(kLineTag);
  cancel(pFinger);
  pFinger.reset();
  removeObject(pDisplayGroup);
}

}  // namespace zendra::instructions
