/*
 * Builds the input-blocking rectangle shared by overlays, attaches it to the caller's view and
 * returns it.
 */
#include "app/scenes/overlaybackdrop.h"

#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra {

std::shared_ptr<engine::Rect> addOverlayBackdrop(engine::Group& view, double alpha) {
  // The engine must exist. The position comes from the nominal area, the size from the actual one.
  const auto& area = gEngine->stage().contentArea();
  auto backdrop = engine::make<engine::Rect>(&view, area.width / 2, area.height / 2, area.actualWidth(),
                                             area.actualHeight());
  backdrop->fill = engine::Color{0, 0, 0, 1};
  backdrop->alpha = alpha;
  backdrop->touch().add([](const engine::TouchEvent&) { return true; });
  backdrop->tap().add([](const engine::TapEvent&) { return true; });
  return backdrop;
}

}  // namespace zendra
