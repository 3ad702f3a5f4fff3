#pragma once
// A render context for tests and benchmarks that keeps what it is asked to
// draw: the triangles with their texture and blend, the clips, and the
// textures and text lines asked for. Textures are stand-ins of a fixed size;
// paths listed in `missing` (or every path, with texturesExist false) give
// null, as a file that cannot be read would.
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/rendercontext.h"

namespace engine::testing {

class FakeTexture : public Texture {
 public:
  explicit FakeTexture(int w = 64, int h = 32, std::string path = {}) : path(std::move(path)), w_(w), h_(h) {}
  explicit FakeTexture(std::string path) : FakeTexture(64, 32, std::move(path)) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  std::string path;

 private:
  int w_, h_;
};

class RecordingContext : public RenderContext {
 public:
  struct Call {
    const Texture* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    BlendMode blend;
  };

  // Keeping every call is for tests; benchmarks only count.
  bool keepCalls = true;
  std::vector<Call> calls;
  std::size_t drawCount = 0, triangleCount = 0;
  std::vector<std::string> clipLog;  // "push xMin,yMin,xMax,yMax" and "pop"
  std::vector<std::string> requested;  // texture paths asked for
  std::vector<std::string> textLinesAsked;
  std::set<std::string> missing;
  bool texturesExist = true;

  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                     BlendMode blend) override {
    ++drawCount;
    triangleCount += indices.size() / 3;
    if (keepCalls) calls.push_back({texture, vertices, indices, blend});
  }
  void pushClip(const Bounds& r) override {
    clipLog.push_back("push " + num(r.xMin) + "," + num(r.yMin) + "," + num(r.xMax) + "," + num(r.yMax));
  }
  void popClip() override { clipLog.push_back("pop"); }
  std::shared_ptr<Texture> texture(const std::string& path) override {
    if (keepCalls) requested.push_back(path);
    if (!texturesExist || missing.count(path)) return nullptr;
    auto& t = cache_[path];
    if (!t) t = std::make_shared<FakeTexture>(path);
    return t;
  }
  std::shared_ptr<Texture> textTexture(const std::string&, int pixelSize, const std::string& line) override {
    textLinesAsked.push_back(line);
    // Wide as the line in letters, high as the pixel size.
    return std::make_shared<FakeTexture>(static_cast<int>(line.size()) * pixelSize / 2, pixelSize);
  }

  // Sum of the areas of every triangle drawn.
  double area() const {
    double total = 0;
    for (const Call& d : calls) {
      for (std::size_t k = 0; k + 2 < d.indices.size(); k += 3) {
        Point a = d.vertices[d.indices[k]].pos, b = d.vertices[d.indices[k + 1]].pos,
              c = d.vertices[d.indices[k + 2]].pos;
        total += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
      }
    }
    return total;
  }

 private:
  static std::string num(double v) { return std::to_string(static_cast<long>(std::lround(v))); }
  std::map<std::string, std::shared_ptr<Texture>> cache_;
};

}  // namespace engine::testing
