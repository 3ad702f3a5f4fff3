#include "engine/render/sdltexture.h"

#include <SDL_image.h>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr const char* kTag = "Texture Cache";

std::uint64_t nextSerial() {
  static std::uint64_t last = 0;  // textures are made on the loop's thread only
  return ++last;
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
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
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
