#include "engine/render/sdlrenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/blend.h"
#include "engine/render/pngfile.h"

namespace engine {
namespace {

Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b, bool& empty) {
  SDL_Rect out{};
  empty = SDL_IntersectRect(&a, &b, &out) == SDL_FALSE;
  return out;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, RendererKind kind, SDL_Surface* target)
    : Renderer(kind), renderer_(renderer), target_(target) {}

SdlRenderer::~SdlRenderer() {
  images_.clear();
  texts_.clear();
  alive_.reset();  // SDL frees any texture still held elsewhere with the renderer
  SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
}

std::string SdlRenderer::driverName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return rendererKindName(kind());
  return info.name;
}

int SdlRenderer::outputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::outputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

SDL_FPoint SdlRenderer::toPixels(Point p) const {
  return {static_cast<float>((p.x - originX_) * scale_), static_cast<float>((p.y - originY_) * scale_)};
}

void SdlRenderer::beginFrame(const ContentArea& area) {
  scale_ = area.scale();
  originX_ = area.screenOriginX();
  originY_ = area.screenOriginY();
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::present() {
  SDL_RenderPresent(renderer_);
  texts_.endFrame();
}

void SdlRenderer::drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                                const std::vector<int>& indices, BlendMode blend) {
  if (indices.empty() || vertices.empty()) return;
  if (!clips_.empty() && clips_.back().empty) return;
  // Only this renderer's textures come back here.
  SDL_Texture* tex = texture ? static_cast<const SdlTexture*>(texture)->sdl() : nullptr;
  scratch_.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    scratch_[i] = {toPixels(v.pos),
                   {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                   {static_cast<float>(v.uv.x), static_cast<float>(v.uv.y)}};
  }
  applyBlend(renderer_, tex, blend);
  SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void SdlRenderer::pushClip(const Bounds& r) {
  SDL_FPoint a = toPixels({r.xMin, r.yMin}), b = toPixels({r.xMax, r.yMax});
  int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
  int x1 = static_cast<int>(std::ceil(b.x)), y1 = static_cast<int>(std::ceil(b.y));
  Clip clip{{x0, y0, x1 - x0, y1 - y0}, r.empty() || x1 <= x0 || y1 <= y0};
  if (!clips_.empty() && !clip.empty) {
    bool outside = false;
    clip.rect = intersect(clips_.back().rect, clip.rect, outside);
    clip.empty = clips_.back().empty || outside;
  }
  clips_.push_back(clip);
  applyClip();
}

void SdlRenderer::popClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  applyClip();
}

void SdlRenderer::applyClip() {
  // An empty clip is never handed to SDL: drawing is skipped instead.
  if (clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
  else if (!clips_.back().empty) SDL_RenderSetClipRect(renderer_, &clips_.back().rect);
}

std::shared_ptr<Texture> SdlRenderer::texture(const std::string& path) {
  return images_.get(renderer_, alive_, path);
}

std::shared_ptr<Texture> SdlRenderer::textTexture(const std::string& fontFile, int pixelSize,
                                                  const std::string& line) {
  return texts_.get(renderer_, alive_, fontFile, pixelSize, line);
}

void SdlRenderer::finish() {
  // Reading back one pixel waits for every queued draw to be done.
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

bool SdlRenderer::saveFrame(const std::string& pngPath) {
  int w = outputWidth(), h = outputHeight();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) {
    log::error("Screenshot", std::string("cannot make an image: ") + SDL_GetError());
    return false;
  }
  // The whole output, whatever the clip of the last object drawn.
  SDL_RenderSetClipRect(renderer_, nullptr);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  if (!ok) log::error("Screenshot", std::string("cannot read the frame: ") + SDL_GetError());
  ok = ok && savePng(shot, pngPath);
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
