#pragma once
// The backdrop of the shell's overlays: a black rectangle over the whole
// visible area that swallows every touch and tap, so nothing beneath it is
// reached.
#include <memory>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace zendra {

std::shared_ptr<engine::Rect> addOverlayBackdrop(engine::Group& view, double alpha);

}  // namespace zendra
