/*
 * Shows a looping skeletal hand by setting its visibility and alpha directly; no chain of steps
 * runs, so start and hide take effect at once.
 */
#include "app/core/libs/instructions/tap.h"

#include "app/core/libs/spineobject.h"

namespace zendra::instructions {

Tap::Tap(const TapParams& params) {
  pDuration = params.duration;
  const engine::Point at = params.position.orCentre();
  SpineParams spine;
  spine.skeletonFile = kImagesFolder + "hand.json";
  spine.atlasFile = kImagesFolder + "hand.atlas";
  spine.imagesPath = kImagesFolder;
  spine.x = at.x;
  spine.y = at.y;
  spine.parent = params.parent;
  SpineObjectPtr hand = newSpineObject(spine);
  hand->setAnimation(0, kAnimation, true);
  // The animation is already looping, so these two values keep the hand unseen until
  // startAnimation() sets them.
  hand->alpha = 0;
  hand->isVisible = false;
  pDisplayGroup = hand;
}

void Tap::startAnimation() {
  if (!pDisplayGroup) return;
  pDisplayGroup->alpha = 1;
  pDisplayGroup->isVisible = true;
}

void Tap::hide() {
  if (pDisplayGroup) pDisplayGroup->isVisible = false;
}

void Tap::destroy() {
  endLife();
  // Empties pDisplayGroup, after which start and hide return without effect.
  removeObject(pDisplayGroup);
}

}  // namespace zendra::instructions
