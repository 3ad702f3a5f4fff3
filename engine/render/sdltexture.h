#pragma once
// Textures of an SDL renderer, and the caches that keep them: images by
// file path, text lines by font, size and text.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/display/fonts.h"
#include "engine/display/rendercontext.h"

namespace engine {

class SdlTexture : public Texture {
 public:
  // Owns tex; rendererAlive tells whether the renderer (which frees all of
  // its textures when it goes) is still there.
  SdlTexture(SDL_Texture* tex, std::weak_ptr<void> rendererAlive);
  ~SdlTexture() override;
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  int width() const override { return w_; }
  int height() const override { return h_; }
  SDL_Texture* sdl() const { return tex_; }
  // Unique for the run: a texture made later at the same address has
  // another, so recorded frames never mistake one for the other.
  std::uint64_t serial() const { return serial_; }
  // Whether every pixel is fully opaque (known when made from pixels).
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }

 private:
  SDL_Texture* tex_;
  std::weak_ptr<void> alive_;
  int w_ = 0, h_ = 0;
  std::uint64_t serial_;
  bool opaque_ = false;
};

// Image files by path; a file that cannot be read is reported once.
// Only what the screen shows is held: before a new image is read (a new
// screen coming in), the images not drawn in this frame or the last (the
// screen before) are let go, and any image not drawn for a while goes at
// the end of a frame. An image let go is read again when next drawn.
class ImageCache {
 public:
  std::shared_ptr<SdlTexture> get(SDL_Renderer* renderer, const std::weak_ptr<void>& alive, const std::string& path);
  // Called once a recorded frame.
  void endFrame();
  void clear() { textures_.clear(); }
  // Images held, the unreadable ones included.
  std::size_t size() const { return textures_.size(); }

  // Frames an image stays undrawn before it goes, and before reading a new
  // image lets it go.
  static constexpr std::uint64_t kKeepFrames = 90;
  static constexpr std::uint64_t kNewScreenFrames = 2;

 private:
  // Lets go of the images not drawn in the last `frames` frames. An
  // unreadable file stays, so that it is reported once; an image drawn in
  // this frame always stays, as the recorded frame points at it.
  void dropUndrawn(std::uint64_t frames);

  struct Entry {
    std::shared_ptr<SdlTexture> texture;  // null: unreadable
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Entry> textures_;
  std::uint64_t frame_ = 0;
};

// Rasterised text lines. Texts change (scores, timers), so lines that have
// not been drawn for a while are let go.
class TextCache {
 public:
  std::shared_ptr<SdlTexture> get(SDL_Renderer* renderer, const std::weak_ptr<void>& alive,
                                  const std::string& fontFile, int pixelSize, const std::string& line);
  // Called once a frame.
  void endFrame();
  void clear() { lines_.clear(); }
  std::size_t size() const { return lines_.size(); }

 private:
  struct Entry {
    std::shared_ptr<SdlTexture> texture;
    std::uint64_t lastUsed = 0;
  };
  static constexpr std::uint64_t kKeepFrames = 90;
  std::unordered_map<std::string, Entry> lines_;
  std::uint64_t frame_ = 0;
  FontCache fonts_;
};

// Whether every pixel of the surface is fully opaque.
bool isOpaqueSurface(SDL_Surface& surface);

// Textures drawn with linear filtering look right when turned and scaled.
// The texture takes the format SDL would give it; a picture that must be
// converted on the way (24-bit pictures, JPEGs) is converted a strip at a
// time, so that loading never holds a whole converted copy beside it.
std::shared_ptr<SdlTexture> textureFromSurface(SDL_Renderer* renderer, const std::weak_ptr<void>& alive,
                                               SDL_Surface* surface);

}  // namespace engine
