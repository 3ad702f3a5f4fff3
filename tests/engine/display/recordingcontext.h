#pragma once
// A render context that keeps what it is asked to draw, for looking at the
// triangles, colours, clips and textures a display object hands over.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/rendercontext.h"

namespace engine::testing {

class FakeTexture : public Texture {
 public:
  FakeTexture(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }

 private:
  int w_, h_;
};

class RecordingContext : public RenderContext {
 public:
  struct Draw {
    const Texture* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    BlendMode blend;
  };
  std::vector<Draw> draws;
  std::vector<std::string> clipLog;  // "push xMin,yMin,xMax,yMax" and "pop"
  std::vector<std::string> texturesAsked;
  std::vector<std::string> textLinesAsked;
  bool texturesExist = true;

  void drawTriangles(const Texture* t, const std::vector<Vertex>& v, const std::vector<int>& i, BlendMode b) override {
    draws.push_back({t, v, i, b});
  }
  void pushClip(const Bounds& r) override {
    clipLog.push_back("push " + num(r.xMin) + "," + num(r.yMin) + "," + num(r.xMax) + "," + num(r.yMax));
  }
  void popClip() override { clipLog.push_back("pop"); }
  std::shared_ptr<Texture> texture(const std::string& path) override {
    texturesAsked.push_back(path);
    return texturesExist ? image_ : nullptr;
  }
  std::shared_ptr<Texture> textTexture(const std::string&, int pixelSize, const std::string& line) override {
    textLinesAsked.push_back(line);
    // Wide as the line in letters, high as the pixel size.
    return std::make_shared<FakeTexture>(static_cast<int>(line.size()) * pixelSize / 2, pixelSize);
  }

  // Sum of the areas of every triangle drawn.
  double area() const {
    double total = 0;
    for (const Draw& d : draws) {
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
  std::shared_ptr<Texture> image_ = std::make_shared<FakeTexture>(64, 32);
};

}  // namespace engine::testing
