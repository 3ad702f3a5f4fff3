#include "engine/render/renderstep.h"

namespace engine {

ListenerId addRenderStep(Runtime& runtime, Renderer& renderer, const StagePtr& stage) {
  std::weak_ptr<Stage> weakStage = stage;
  Renderer* r = &renderer;  // the step is bound to the renderer's lifetime
  return runtime.addFrameStep(
      FramePhase::Render,
      [r, weakStage](const FrameEvent&) {
        if (auto s = weakStage.lock()) r->renderStage(*s);
      },
      renderer.watch());
}

}  // namespace engine
