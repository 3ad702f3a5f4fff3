/*
 * Takes the place of a renderer: each draw call is logged as a batch with its sizes and blend
 * mode, and each texture request is logged and given an 8 by 8 texture. Clips are ignored. The
 * logs grow until the caller clears them.
 */
#pragma once
// A render context that only counts what it is given, for the particle
// tests and benchmarks (no renderer needed).
#include <string>
#include <vector>

#include "engine/display/rendercontext.h"

namespace engine::test {

class CountingContext : public RenderContext {
 public:
  struct Batch {
    bool textured = false;
    std::size_t vertices = 0, indices = 0;
    BlendMode blend = BlendMode::Normal;
  };
  std::vector<Batch> batches;
  std::vector<std::string> texturesAsked;
  std::vector<Vertex> lastVertices;
  // When false, the vertex copy on each draw is skipped and lastVertices keeps its earlier
  // contents; the counts in batches go on.
  bool keepVertices = true;

  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                     BlendMode blend) override {
    batches.push_back({texture != nullptr, vertices.size(), indices.size(), blend});
    if (keepVertices) lastVertices = vertices;
  }
  void pushClip(const Bounds&) override {}
  void popClip() override {}
  std::shared_ptr<Texture> texture(const std::string& path) override {
    texturesAsked.push_back(path);
    return std::make_shared<Fake>();
  }

 private:
  struct Fake : Texture {
    int width() const override { return 8; }
    int height() const override { return 8; }
  };
};

}  // namespace engine::test
