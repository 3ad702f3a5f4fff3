/*
 * Redirects drawing into a transparent texture on push, and on pop multiplies that texture by the
 * mask and blends it onto the earlier target. The stack remembers where each section returns to,
 * so each successful push needs one pop, innermost first. Layer textures are kept by nesting depth
 * and mask textures by path, and both outlive the sections that use them until clear.
 */
#include "engine/render/masklayers.h"

#include <algorithm>
#include <cmath>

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
  // The target is scaled by the source's alpha and nothing is added: a layer value of 200 under
  // mask alpha 128 becomes about 100.
  return custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA);
}

// The quad cut to a w x h rectangle: a convex polygon, empty when nothing
// of the quad lies inside. SDL draws no texture whose coordinates leave
// 0..1, so a mask reaching past the target's edge is drawn only within it.
std::vector<SDL_FPoint> clipToRect(const std::array<SDL_FPoint, 4>& quad, float w, float h) {
  std::vector<SDL_FPoint> poly(quad.begin(), quad.end());
  // One pass for each edge of the rectangle: inside corners are kept, and a crossing point is
  // added wherever a side passes between inside and outside. A side from x = -10 to x = 30 cut at
  // 0 gains the point a quarter of the way along.
  auto cut = [&poly](auto inside, auto cross) {
    std::vector<SDL_FPoint> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const SDL_FPoint a = poly[i], b = poly[(i + 1) % poly.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    poly = std::move(out);
  };
  auto atX = [](float x) {
    // The division holds because cut calls this only for ends on opposite sides of the edge, so
    // a.x and b.x differ.
    return [x](SDL_FPoint a, SDL_FPoint b) { return SDL_FPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  auto atY = [](float y) {
    return [y](SDL_FPoint a, SDL_FPoint b) { return SDL_FPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  cut([](SDL_FPoint p) { return p.x >= 0; }, atX(0));
  cut([w](SDL_FPoint p) { return p.x <= w; }, atX(w));
  cut([](SDL_FPoint p) { return p.y >= 0; }, atY(0));
  cut([h](SDL_FPoint p) { return p.y <= h; }, atY(h));
  return poly;
}

}  // namespace

// The source factor is one where plain blending would use the source alpha, which the colours
// already contain. Add, Multiply and Screen leave the target's alpha as it is, while Clear scales
// its colour and alpha down together.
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
  // The stack size before the push is the new layer's depth, so nested layers get separate
  // textures while sections that follow each other at one depth share one.
  SdlTexture* layer = layerTexture(stack_.size(), w, h);
  if (!layer || SDL_SetRenderTarget(renderer_, layer->sdl()) != 0) return false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  // A reused texture still holds the previous section's pixels, which pop would otherwise lay down
  // again.
  SDL_RenderClear(renderer_);
  stack_.push_back({below, layer, std::move(maskTex), quad});
  return true;
}

// Leaves the mask's texture cached for the later push. No layer is made here, so push can still
// fail on that.
bool MaskLayers::canMask(const MaskImage& mask) {
  auto maskTex = maskTexture(mask);
  return maskTex && SDL_SetTextureBlendMode(maskTex->sdl(), multiplyByMask()) == 0;
}

void MaskLayers::pop(BlendMode blend, const SDL_Rect* clip, bool clipEmpty) {
  if (stack_.empty()) return;
  Layer top = stack_.back();
  stack_.pop_back();
  // This is the texture's size, which may exceed the target's; layerUV has to divide by it for
  // pixels to land where they were drawn.
  const float w = static_cast<float>(top.layer->width()), h = static_cast<float>(top.layer->height());
  const std::vector<SDL_FPoint> shown = clipToRect(top.quad, w, h);
  // The mask's own coordinates of a pixel: the quad is a parallelogram whose
  // corners are the image's upper left, lower left, lower right, upper right.
  const SDL_FPoint o = top.quad[0];
  const SDL_FPoint across{top.quad[3].x - o.x, top.quad[3].y - o.y}, down{top.quad[1].x - o.x, top.quad[1].y - o.y};
  // Signed area of the parallelogram. Near zero the mask has no area and the divisions below would
  // break down, so only the target and clip are restored.
  const float det = across.x * down.y - across.y * down.x;
  if (shown.size() < 3 || std::abs(det) < 1e-6f) {
    SDL_SetRenderTarget(renderer_, top.below);
    SDL_RenderSetClipRect(renderer_, clip);
    return;
  }
  std::vector<SDL_FPoint> maskUV, layerUV;
  for (const SDL_FPoint& p : shown) {
    const float dx = p.x - o.x, dy = p.y - o.y;
    // Solves p - o = u * across + v * down. With across (200, 0) and down (0, 100), det is 20000,
    // and an offset of (50, 75) gives u = 0.25, v = 0.75. The clamp removes rounding that would
    // leave 0..1.
    maskUV.push_back({std::clamp((dx * down.y - dy * down.x) / det, 0.0f, 1.0f),
                      std::clamp((across.x * dy - across.y * dx) / det, 0.0f, 1.0f)});
    // The layer is laid down pixel for pixel.
    layerUV.push_back({std::clamp(p.x / w, 0.0f, 1.0f), std::clamp(p.y / h, 0.0f, 1.0f)});
  }
  // The layer is still the target. A clip left by its content would keep the mask off some pixels,
  // which could then reach the target below unmasked.
  SDL_RenderSetClipRect(renderer_, nullptr);
  drawPolygon(top.mask->sdl(), shown, maskUV);
  SDL_SetRenderTarget(renderer_, top.below);
  // Set after the target switch, since SDL changes the clip along with the target, and before the
  // early return, so later drawing finds it in place.
  SDL_RenderSetClipRect(renderer_, clip);
  if (clipEmpty) return;
  SDL_SetTextureBlendMode(top.layer->sdl(), premultipliedBlendMode(blend));
  drawPolygon(top.layer->sdl(), shown, layerUV);
}

// The stack goes first because its entries point into layers_ without owning the textures.
void MaskLayers::clear() {
  stack_.clear();
  layers_.clear();
  masks_.clear();
}

void MaskLayers::drawPolygon(SDL_Texture* tex, const std::vector<SDL_FPoint>& points,
                             const std::vector<SDL_FPoint>& uv) {
  std::vector<SDL_Vertex> v;
  for (std::size_t i = 0; i < points.size(); ++i) v.push_back({points[i], {255, 255, 255, 255}, uv[i]});
  // A convex polygon: a fan from its first corner.
  std::vector<int> indices;
  // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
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
        // Only alpha carries the mask; multiplyByMask ignores the source colour.
        p[0] = p[1] = p[2] = 255;
        p[3] = cov[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(x)];
      }
    }
    tex = textureFromSurface(renderer_, alive_, s.get());
  }
  if (!tex) log::error(kTag, "cannot make a texture of mask " + mask.path() + " (" + SDL_GetError() + ")");
  // A failure is stored as null too, so it is logged once and that mask stays refused until clear.
  masks_.emplace(mask.path(), tex);
  return tex;
}

SdlTexture* MaskLayers::layerTexture(std::size_t depth, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Resizing moves only the shared pointers, so the raw texture pointers held in the stack stay
  // valid.
  if (layers_.size() <= depth) layers_.resize(depth + 1);
  auto& slot = layers_[depth];
  if (slot && slot->width() >= width && slot->height() >= height) return slot.get();
  if (slot) {
    // Each side keeps its larger value: an 800 x 600 slot asked for 600 x 900 becomes 800 x 900
    // and then serves both.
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
