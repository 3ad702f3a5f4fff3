/*
 * Refuses to save a frame, because this renderer has no picture to write.
 */
#include "engine/render/nullrenderer.h"

#include "engine/core/log.h"

namespace engine {

bool NullRenderer::saveFrame(const std::string& pngPath) {
  log::error("Render", "no screenshot without a renderer: " + pngPath);
  return false;
}

}  // namespace engine
