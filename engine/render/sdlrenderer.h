#pragma once
// The renderer on SDL_Renderer: triangles through SDL_RenderGeometry, the
// clip stack as SDL clip rectangles, images through SDL_image and text
// through SDL_ttf, both cached.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/masklayers.h"
#include "engine/render/renderer.h"
#include "engine/render/sdltexture.h"
#include "engine/render/surface.h"

namespace engine {

class SdlRenderer : public Renderer {
 public:
  // Takes ownership of renderer, and of target when it draws into a surface.
  SdlRenderer(SDL_Renderer* renderer, RendererKind kind, SDL_Surface* target = nullptr);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // SDL's name of the driver ("opengl", "software", ...).
  std::string driverName() const;
  int outputWidth() const override;
  int outputHeight() const override;

  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                     BlendMode blend) override;
  void pushClip(const Bounds& contentRect) override;
  void popClip() override;
  std::shared_ptr<Texture> texture(const std::string& path) override;
  std::shared_ptr<Texture> textTexture(const std::string& fontFile, int pixelSize, const std::string& line) override;
  void finish() override;
  bool pushMask(const MaskImage& mask, const std::array<Point, 4>& corners) override;
  void popMask(BlendMode blend) override;

  // Draws root, placed by parentMatrix, into a new picture of the content
  // rectangle area at pixelsPerUnit, cleared to background first; the
  // output is left as it was. Straight RGBA; null (logged) on failure.
  SurfacePtr drawToSurface(DisplayObject& root, const Matrix& parentMatrix, const Bounds& area,
                           double pixelsPerUnit, Color background);
  // A texture of this renderer holding the picture; null (logged).
  std::shared_ptr<Texture> textureOf(SDL_Surface& pixels);

 protected:
  void beginFrame(const ContentArea& area) override;
  void present() override;
  bool saveFrame(const std::string& pngPath) override;

 private:
  struct Clip {
    SDL_Rect rect;
    bool empty;
  };
  SDL_FPoint toPixels(Point content) const;
  void applyClip();
  void drawOffscreen(SDL_Texture* target, DisplayObject& root, const Matrix& parentMatrix, const Bounds& area,
                     double pixelsPerUnit, Color background);

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // textures ask it
  ImageCache images_;
  TextCache texts_;
  MaskLayers masks_{renderer_, alive_};
  std::vector<Clip> clips_;
  std::vector<SDL_Vertex> scratch_;
  double scale_ = 1, originX_ = 0, originY_ = 0;
};

}  // namespace engine
