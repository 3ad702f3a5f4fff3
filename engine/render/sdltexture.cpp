#include "engine/render/sdltexture.h"

#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr const char* kTag = "Texture Cache";

std::uint64_t nextSerial() {
  static std::uint64_t last = 0;  // textures are made on the loop's thread only
  return ++last;
}

// A picture whose format the renderer does not take is converted this much
// at a time on its way into the texture, rather than as a whole second copy
// (5 MB for a full-screen background).
constexpr std::size_t kStripBytes = 256 * 1024;

bool hasAlpha(Uint32 format) {
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  return SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) == SDL_TRUE && a != 0;
}

bool hasFormat(const SDL_RendererInfo& info, Uint32 format) {
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    if (info.texture_formats[i] == format) return true;
  }
  return false;
}

// The format SDL_CreateTextureFromSurface gives a plain picture: its own
// when the renderer takes it, else the renderer's first plain format with
// alpha or without it as the picture has it.
Uint32 textureFormatOf(const SDL_RendererInfo& info, const SDL_Surface& surface) {
  if (hasFormat(info, surface.format->format)) return surface.format->format;
  const bool alpha = surface.format->Amask != 0;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    const Uint32 f = info.texture_formats[i];
    if (!SDL_ISPIXELFORMAT_FOURCC(f) && hasAlpha(f) == alpha) return f;
  }
  return info.num_texture_formats > 0 ? info.texture_formats[0] : Uint32{SDL_PIXELFORMAT_UNKNOWN};
}

// Fills a texture of the picture's size with the picture converted to
// format, a strip of rows at a time.
bool fillByStrips(SDL_Texture* tex, const SDL_Surface& surface, Uint32 format) {
  const int pitch = surface.w * SDL_BYTESPERPIXEL(format);
  const int rows = std::max(1, static_cast<int>(kStripBytes / static_cast<std::size_t>(pitch)));
  std::vector<Uint8> strip(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(std::min(rows, surface.h)));
  const auto* pixels = static_cast<const Uint8*>(surface.pixels);
  for (int y = 0; y < surface.h; y += rows) {
    const int n = std::min(rows, surface.h - y);
    const SDL_Rect band{0, y, surface.w, n};
    if (SDL_ConvertPixels(surface.w, n, surface.format->format, pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                          surface.pitch, format, strip.data(), pitch) != 0 ||
        SDL_UpdateTexture(tex, &band, strip.data(), pitch) != 0)
      return false;
  }
  return true;
}

// A texture of a plain picture (no palette, colour key or RLE) that must be
// converted, filled strip by strip; null when SDL cannot convert it this
// way or the renderer takes the picture as it is.
SDL_Texture* textureByStrips(SDL_Renderer* renderer, SDL_Surface& surface) {
  if (surface.format->palette || SDL_HasColorKey(&surface) || SDL_MUSTLOCK(&surface)) return nullptr;
  if (surface.w <= 0 || surface.h <= 0) return nullptr;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return nullptr;
  const Uint32 format = textureFormatOf(info, surface);
  if (format == surface.format->format || format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format))
    return nullptr;
  SDL_Texture* tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, surface.w, surface.h);
  if (!tex) return nullptr;
  if (!fillByStrips(tex, surface, format)) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetSurfaceColorMod(&surface, &r, &g, &b);
  SDL_GetSurfaceAlphaMod(&surface, &a);
  SDL_SetTextureColorMod(tex, r, g, b);
  SDL_SetTextureAlphaMod(tex, a);
  return tex;
}

}  // namespace

SdlTexture::SdlTexture(SDL_Texture* tex, std::weak_ptr<void> rendererAlive)
    : tex_(tex), alive_(std::move(rendererAlive)), serial_(nextSerial()) {
  SDL_QueryTexture(tex_, nullptr, nullptr, &w_, &h_);
}

bool isOpaqueSurface(SDL_Surface& surface) {
  // Colour keys and palettes may hide transparency: not worth finding out.
  if (SDL_HasColorKey(&surface) || surface.format->palette) return false;
  if (!surface.format->Amask) return true;
  if (surface.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&surface)) return false;
  const Uint32 amask = surface.format->Amask;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] & amask) != amask) return false;
    }
  }
  return true;
}

SdlTexture::~SdlTexture() {
  if (!alive_.expired()) SDL_DestroyTexture(tex_);
}

std::shared_ptr<SdlTexture> textureFromSurface(SDL_Renderer* renderer, const std::weak_ptr<void>& alive,
                                               SDL_Surface* surface) {
  SDL_Texture* tex = textureByStrips(renderer, *surface);
  if (!tex) tex = SDL_CreateTextureFromSurface(renderer, surface);
  if (!tex) return nullptr;
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return std::make_shared<SdlTexture>(tex, alive);
}

std::shared_ptr<SdlTexture> ImageCache::get(SDL_Renderer* renderer, const std::weak_ptr<void>& alive,
                                            const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  // Where a frame went between two screens, the one before goes first.
  dropUndrawn(kNewScreenFrames);
  std::shared_ptr<SdlTexture> tex;
  if (SDL_Surface* surface = IMG_Load(path.c_str())) {
    tex = textureFromSurface(renderer, alive, surface);
    if (tex) tex->setOpaque(isOpaqueSurface(*surface));
    SDL_FreeSurface(surface);
  }
  if (!tex) log::error(kTag, "cannot read image: " + path + " (" + IMG_GetError() + ")");
  textures_.emplace(path, Entry{tex, frame_});
  return tex;
}

void ImageCache::endFrame() {
  dropUndrawn(kKeepFrames);
  ++frame_;
}

void ImageCache::dropUndrawn(std::uint64_t frames) {
  std::erase_if(textures_, [&](const auto& kv) {
    const Entry& e = kv.second;
    return e.texture && frame_ - e.lastUsed >= frames;
  });
}

std::shared_ptr<SdlTexture> TextCache::get(SDL_Renderer* renderer, const std::weak_ptr<void>& alive,
                                           const std::string& fontFile, int pixelSize, const std::string& line) {
  std::string key = fontFile + '\n' + std::to_string(pixelSize) + '\n' + line;
  if (auto it = lines_.find(key); it != lines_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  std::shared_ptr<SdlTexture> tex;
  if (TTF_Font* font = fonts_.open(fontFile, pixelSize)) {
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
      tex = textureFromSurface(renderer, alive, surface);
      SDL_FreeSurface(surface);
    }
    if (!tex) log::error(kTag, "cannot draw text: " + std::string(TTF_GetError()));
  }
  lines_[key] = Entry{tex, frame_};
  return tex;
}

void TextCache::endFrame() {
  ++frame_;
  if (frame_ % 30 != 0) return;
  std::erase_if(lines_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace engine
