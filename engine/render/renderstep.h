#pragma once
// Drawing as the last step of every frame of the runtime.
#include <memory>

#include "engine/core/runtime.h"
#include "engine/display/stage.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws the stage in the Render phase of each frame. The step ends with the
// renderer or the stage, whichever goes first.
ListenerId addRenderStep(Runtime& runtime, Renderer& renderer, const StagePtr& stage);

}  // namespace engine
