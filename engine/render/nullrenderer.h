#pragma once
// The renderer that draws nothing: the tree is still walked every frame, so
// the drawing code runs, but no pixel is made. For fast unit tests.
#include "engine/render/renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  NullRenderer(int width = 1332, int height = 960)
      : Renderer(RendererKind::None), width_(width), height_(height) {}

  int outputWidth() const override { return width_; }
  int outputHeight() const override { return height_; }

  void drawTriangles(const Texture*, const std::vector<Vertex>&, const std::vector<int>&, BlendMode) override {}
  void pushClip(const Bounds&) override {}
  void popClip() override {}
  std::shared_ptr<Texture> texture(const std::string&) override { return nullptr; }

 protected:
  void beginFrame(const ContentArea&) override {}
  void present() override {}
  bool saveFrame(const std::string& pngPath) override;

 private:
  int width_, height_;
};

}  // namespace engine
