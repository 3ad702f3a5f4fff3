#pragma once
// What display objects draw through. The renderer implements it (SDL on
// OpenGL, SDL's software renderer, or nothing at all); display objects only
// hand it triangles in content coordinates.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/color.h"
#include "engine/display/geometry.h"

namespace engine {

class MaskImage;

class Texture {
 public:
  virtual ~Texture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

struct Vertex {
  Point pos;     // content coordinates
  Color color;   // multiplied with the texture
  Point uv;      // texture coordinates from 0 to 1
};

class RenderContext {
 public:
  virtual ~RenderContext() = default;

  // Triangles given by index triples; texture null draws plain colour.
  virtual void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices, BlendMode blend) = 0;
  // Clips what follows to an axis-aligned rectangle of the content area,
  // intersected with the clip already in force.
  virtual void pushClip(const Bounds& contentRect) = 0;
  virtual void popClip() = 0;
  // A texture of an image file, cached by path; null (and one logged error)
  // when it cannot be read.
  virtual std::shared_ptr<Texture> texture(const std::string& path) = 0;
  // One line of text rasterised with a font file at a pixel size: white
  // glyphs on transparent, tinted through the vertex colours. Cached by
  // font, size and text; null when the context draws no text.
  virtual std::shared_ptr<Texture> textTexture(const std::string& fontFile, int pixelSize,
                                               const std::string& line) {
    return nullptr;
  }
  // Masking: what is drawn from pushMask to popMask shows only through the
  // mask image laid over the given content-space corners (upper left, lower
  // left, lower right, upper right), and is then laid onto what lies below
  // with blend. False when the context cannot mask: the caller then draws
  // unmasked and does not call popMask. Masks nest.
  virtual bool pushMask(const MaskImage& mask, const std::array<Point, 4>& corners) { return false; }
  virtual void popMask(BlendMode blend) {}
};

}  // namespace engine
