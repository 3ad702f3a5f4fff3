/*
 * Runs each frame in a fixed order: size the content area, beginFrame, walk the tree, finishFrame,
 * then present if something was drawn.
 */
#include "engine/render/renderer.h"

namespace engine {

const char* rendererKindName(RendererKind kind) {
  switch (kind) {
    case RendererKind::OpenGL: return "opengl";
    case RendererKind::Software: return "software";
    case RendererKind::None: break;
  }
  return "none";
}

void Renderer::drawStage(Stage& stage) {
  ContentArea& area = stage.contentArea();
  area.screenWidth = outputWidth();
  area.screenHeight = outputHeight();
  beginFrame(area);
  stage.render(*this, Matrix{}, 1.0);
}

void Renderer::renderStage(Stage& stage) {
  drawStage(stage);
  if (finishFrame()) present();
}

bool Renderer::screenshot(Stage& stage, const std::string& pngPath) {
  drawStage(stage);
  bool drawn = finishFrame();
  // Saving comes before present and does not depend on drawn, so an unchanged stage still gives a
  // file.
  bool saved = checkFrame(stage) && saveFrame(pngPath);
  if (drawn) present();
  return saved;
}

}  // namespace engine
