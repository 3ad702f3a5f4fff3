/*
 * Starts hidden and inactive, with touch and tap handlers that always return true.
 */
#include "engine/scene/inputblocker.h"

namespace engine {

InputBlocker::InputBlocker() {
  name = "inputBlocker";
  isVisible = false;
  isHitTestable = false;
  touch().add([](const TouchEvent&) { return true; });
  tap().add([](const TapEvent&) { return true; });
}

}  // namespace engine
