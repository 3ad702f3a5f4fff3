#pragma once
// The headless renderer of the render tests, a stage that maps one design
// unit to one pixel, and reading the pixels of a capture.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/display/shapes.h"
#include "engine/render/headless.h"
#include "engine/render/pixels.h"

namespace engine::testing {

inline Rgba pixelAt(const SDL_Surface& s, int x, int y) {
  const auto* p = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

class CompositingRender : public HeadlessRender {
 protected:
  bool openGL() { return renderer().kind() == RendererKind::OpenGL; }
  // The stage at the window's 320 x 240 pixels.
  StagePtr stage(double w = 320, double h = 240) {
    auto s = makeStage();
    s->contentArea().width = w;
    s->contentArea().height = h;
    return s;
  }
  // A w x h rectangle whose upper left corner is at (x, y).
  static std::shared_ptr<Rect> box(Group* parent, double x, double y, double w, double h, Color c) {
    auto r = make<Rect>(parent, x, y, w, h);
    r->anchorX = r->anchorY = 0;
    r->fill = c;
    return r;
  }
  static std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("zendra_compositing_" + name)).string();
  }
};

#define NEED_OPENGL()                                                                              \
  do {                                                                                             \
    if (!openGL()) GTEST_SKIP() << "masks and blend modes need OpenGL; here: " << window_->description(); \
  } while (0)

}  // namespace engine::testing
