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
  masks_.clear();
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

bool SdlRenderer::pushMask(const MaskImage& mask, const std::array<Point, 4>& corners) {
  std::array<SDL_FPoint, 4> quad{};
  Bounds box;
  for (std::size_t i = 0; i < 4; ++i) {
    quad[i] = toPixels(corners[i]);
    box.add(corners[i]);
  }
  if (!masks_.push(mask, quad)) return false;
  // Nothing outside the mask's box can show: the layer draws only there.
  applyClip();
  pushClip(box);
  return true;
}

void SdlRenderer::popMask(BlendMode blend) {
  if (!masks_.active()) return;
  popClip();
  bool empty = !clips_.empty() && clips_.back().empty;
  masks_.pop(blend, clips_.empty() || empty ? nullptr : &clips_.back().rect, empty);
}

SurfacePtr SdlRenderer::drawToSurface(DisplayObject& root, const Matrix& parentMatrix, const Bounds& area,
                                      double pixelsPerUnit, Color background) {
  int w = static_cast<int>(std::ceil(area.width() * pixelsPerUnit - 1e-6));
  int h = static_cast<int>(std::ceil(area.height() * pixelsPerUnit - 1e-6));
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  bool tooLarge = (info.max_texture_width > 0 && w > info.max_texture_width) ||
                  (info.max_texture_height > 0 && h > info.max_texture_height);
  if (w <= 0 || h <= 0 || tooLarge || !(pixelsPerUnit > 0)) {
    log::error("Capture", "cannot capture an area of " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
    return nullptr;
  }
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SurfacePtr pixels = target ? makeRgbaSurface(w, h) : nullptr;
  if (!target || !pixels) {
    log::error("Capture", std::string("cannot draw offscreen: ") + SDL_GetError());
    if (target) SDL_DestroyTexture(target);
    return nullptr;
  }
  drawOffscreen(target, root, parentMatrix, area, pixelsPerUnit, background);
  SDL_Texture* below = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) == 0;
  if (!read) log::error("Capture", std::string("cannot read the capture: ") + SDL_GetError());
  SDL_SetRenderTarget(renderer_, below);
  applyClip();
  SDL_DestroyTexture(target);
  if (!read) return nullptr;
  if (background.a < 1) unpremultiply(*pixels);
  return pixels;
}

void SdlRenderer::drawOffscreen(SDL_Texture* target, DisplayObject& root, const Matrix& parentMatrix,
                                const Bounds& area, double pixelsPerUnit, Color background) {
  SDL_Texture* below = SDL_GetRenderTarget(renderer_);
  double scale = scale_, ox = originX_, oy = originY_;
  std::vector<Clip> clips;
  clips.swap(clips_);
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g), channel(background.b),
                         channel(background.a));
  SDL_RenderClear(renderer_);
  scale_ = pixelsPerUnit;
  originX_ = area.xMin;
  originY_ = area.yMin;
  root.render(*this, parentMatrix, 1.0);
  scale_ = scale;
  originX_ = ox;
  originY_ = oy;
  clips_.swap(clips);
  SDL_SetRenderTarget(renderer_, below);
  applyClip();
}

std::shared_ptr<Texture> SdlRenderer::textureOf(SDL_Surface& pixels) {
  auto tex = textureFromSurface(renderer_, alive_, &pixels);
  if (!tex) log::error("Capture", std::string("cannot make a texture of a capture: ") + SDL_GetError());
  return tex;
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
