#pragma once
// A render context that only records what it is asked to draw; textures
// are stand-ins of a fixed size, and paths listed as missing give null.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/rendercontext.h"

namespace engine::testing {

class FakeTexture : public Texture {
 public:
  explicit FakeTexture(std::string path) : path(std::move(path)) {}
  int width() const override { return 64; }
  int height() const override { return 32; }
  std::string path;
};

class CountingContext : public RenderContext {
 public:
  struct Call {
    const Texture* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    BlendMode blend;
  };

  // Keeping every call is for tests; the benchmark only counts.
  bool keepCalls = true;
  std::vector<Call> calls;
  std::size_t drawCount = 0, triangleCount = 0;
  std::set<std::string> missing;
  std::vector<std::string> requested;

  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                     BlendMode blend) override {
    ++drawCount;
    triangleCount += indices.size() / 3;
    if (keepCalls) calls.push_back({texture, vertices, indices, blend});
  }
  void pushClip(const Bounds&) override {}
  void popClip() override {}
  std::shared_ptr<Texture> texture(const std::string& path) override {
    if (keepCalls) requested.push_back(path);
    if (missing.count(path)) return nullptr;
    auto& t = cache_[path];
    if (!t) t = std::make_shared<FakeTexture>(path);
    return t;
  }

 private:
  std::map<std::string, std::shared_ptr<Texture>> cache_;
};

}  // namespace engine::testing
