#pragma once
// The renderer on SDL_Renderer: triangles through SDL_RenderGeometry, the
// clip stack as SDL clip rectangles, images through SDL_image and text
// through SDL_ttf, both cached.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sdltexture.h"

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

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // textures ask it
  ImageCache images_;
  TextCache texts_;
  std::vector<Clip> clips_;
  std::vector<SDL_Vertex> scratch_;
  double scale_ = 1, originX_ = 0, originY_ = 0;
};

}  // namespace engine
