#include "engine/render/masklayers.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/surface.h"

namespace engine {
namespace {

constexpr const char* kTag = "Mask";

SDL_BlendMode custom(SDL_BlendFactor srcColor, SDL_BlendFactor dstColor, SDL_BlendFactor srcAlpha,
                     SDL_BlendFactor dstAlpha) {
  return SDL_ComposeCustomBlendMode(srcColor, dstColor, SDL_BLENDOPERATION_ADD, srcAlpha, dstAlpha,
                                    SDL_BLENDOPERATION_ADD);
}

// Keeps of every layer pixel the share the mask shows: colour and alpha
// alike, so the colours stay multiplied by their alpha.
SDL_BlendMode multiplyByMask() {
  return custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA);
}

}  // namespace

SDL_BlendMode premultipliedBlendMode(BlendMode mode) {
  const auto one = SDL_BLENDFACTOR_ONE, zero = SDL_BLENDFACTOR_ZERO, inv = SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
  switch (mode) {
    case BlendMode::Add: return custom(one, one, zero, one);
    case BlendMode::Multiply: return custom(SDL_BLENDFACTOR_DST_COLOR, inv, zero, one);
    case BlendMode::Screen: return custom(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, one, zero, one);
    case BlendMode::Clear: return custom(zero, inv, zero, inv);
    case BlendMode::Normal: break;
  }
  return custom(one, inv, one, inv);
}

bool MaskLayers::push(const MaskImage& mask, const std::array<SDL_FPoint, 4>& quad) {
  auto maskTex = maskTexture(mask);
  if (!maskTex || SDL_SetTextureBlendMode(maskTex->sdl(), multiplyByMask()) != 0) return false;
  SDL_Texture* below = SDL_GetRenderTarget(renderer_);
  int w = 0, h = 0;
  if (below) SDL_QueryTexture(below, nullptr, nullptr, &w, &h);
  else SDL_GetRendererOutputSize(renderer_, &w, &h);
  SdlTexture* layer = layerTexture(stack_.size(), w, h);
  if (!layer || SDL_SetRenderTarget(renderer_, layer->sdl()) != 0) return false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  stack_.push_back({below, layer, std::move(maskTex), quad});
  return true;
}

void MaskLayers::pop(BlendMode blend, const SDL_Rect* clip, bool clipEmpty) {
  if (stack_.empty()) return;
  Layer top = stack_.back();
  stack_.pop_back();
  static constexpr std::array<SDL_FPoint, 4> kWhole{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
  SDL_RenderSetClipRect(renderer_, nullptr);
  drawQuad(top.mask->sdl(), top.quad, kWhole);
  SDL_SetRenderTarget(renderer_, top.below);
  SDL_RenderSetClipRect(renderer_, clip);
  if (clipEmpty) return;
  // The layer is laid down pixel for pixel: its uvs are the quad's pixels.
  std::array<SDL_FPoint, 4> uv{};
  double w = top.layer->width(), h = top.layer->height();
  for (std::size_t i = 0; i < 4; ++i) {
    uv[i] = {static_cast<float>(top.quad[i].x / w), static_cast<float>(top.quad[i].y / h)};
  }
  SDL_SetTextureBlendMode(top.layer->sdl(), premultipliedBlendMode(blend));
  drawQuad(top.layer->sdl(), top.quad, uv);
}

void MaskLayers::clear() {
  stack_.clear();
  layers_.clear();
  masks_.clear();
}

void MaskLayers::drawQuad(SDL_Texture* tex, const std::array<SDL_FPoint, 4>& quad,
                          const std::array<SDL_FPoint, 4>& uv) {
  SDL_Vertex v[4];
  for (std::size_t i = 0; i < 4; ++i) v[i] = {quad[i], {255, 255, 255, 255}, uv[i]};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

std::shared_ptr<SdlTexture> MaskLayers::maskTexture(const MaskImage& mask) {
  if (auto it = masks_.find(mask.path()); it != masks_.end()) return it->second;
  std::shared_ptr<SdlTexture> tex;
  if (SurfacePtr s = makeRgbaSurface(mask.width(), mask.height())) {
    const auto& cov = mask.coverage();
    for (int y = 0; y < s->h; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        Uint8* p = row + 4 * x;
        p[0] = p[1] = p[2] = 255;
        p[3] = cov[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(x)];
      }
    }
    tex = textureFromSurface(renderer_, alive_, s.get());
  }
  if (!tex) log::error(kTag, "cannot make a texture of mask " + mask.path() + " (" + SDL_GetError() + ")");
  masks_.emplace(mask.path(), tex);
  return tex;
}

SdlTexture* MaskLayers::layerTexture(std::size_t depth, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (layers_.size() <= depth) layers_.resize(depth + 1);
  auto& slot = layers_[depth];
  if (slot && slot->width() >= width && slot->height() >= height) return slot.get();
  if (slot) {
    width = std::max(width, slot->width());
    height = std::max(height, slot->height());
  }
  slot.reset();
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) {
    log::error(kTag, std::string("cannot make a layer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  slot = std::make_shared<SdlTexture>(t, alive_);
  return slot.get();
}

}  // namespace engine
