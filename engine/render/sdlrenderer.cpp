/*
 * Turns the engine's draw calls into SDL geometry, either at once or by way of a recorded frame.
 * beginFrame opens recording, during which triangles, clips and masks go into frame_ instead of to
 * SDL; finishFrame compares that list with last_, swaps the two and draws the differing rectangles
 * through preparePass, drawRegions and drawItem. present then shows the rectangles kept in shown_.
 * Captures take the direct path of the same draw methods, with their own target, scale and clip
 * stack put in place for the time of the drawing. redrawAll_ is the shared signal that the
 * retained pixels cannot be built upon.
 */
#include "engine/render/sdlrenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/blend.h"
#include "engine/render/pngfile.h"

namespace engine {
namespace {

// The clip of a section that can show nothing.
const SDL_Rect kNothing{0, 0, 0, 0};

Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Reports an empty overlap through the flag, since callers go by the flag and not by the size of
// the rectangle.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b, bool& empty) {
  SDL_Rect out{};
  empty = SDL_IntersectRect(&a, &b, &out) == SDL_FALSE;
  return out;
}

}  // namespace

// The default initialiser of masks_ takes renderer_ and alive_, so both must stay declared before
// it in the class.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, RendererKind kind, SDL_Surface* target)
    : Renderer(kind), renderer_(renderer), target_(target) {}

// The order matters: an SdlTexture destroys its SDL texture only while alive_ exists, so the
// picture, masks and caches are emptied first. Once alive_ is gone, textures held elsewhere leave
// theirs to SDL_DestroyRenderer and do not free them twice. The target surface goes last, as the
// renderer draws into it.
SdlRenderer::~SdlRenderer() {
  picture_.reset();
  masks_.clear();
  images_.clear();
  texts_.clear();
  alive_.reset();  // SDL frees any texture still held elsewhere with the renderer
  SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
}

// Falls back to the name of the renderer's kind when SDL gives none, so the result can be used in
// comparisons and logs without a null check.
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

// Content units to output pixels: with origin 10 and scale 2, x = 15 lands on (15 - 10) * 2 = 10.
// beginFrame and drawOffscreen set the origin and the scale.
SDL_FPoint SdlRenderer::toPixels(Point p) const {
  return {static_cast<float>((p.x - originX_) * scale_), static_cast<float>((p.y - originY_) * scale_)};
}

// From here to finishFrame the draw calls are recorded. Clips and the mask count start from zero,
// so a push left open in one frame does not carry over into the next.
void SdlRenderer::beginFrame(const ContentArea& area) {
  scale_ = area.scale();
  originX_ = area.screenOriginX();
  originY_ = area.screenOriginY();
  clips_.clear();
  frame_.clear();
  frame_.setOutput(area.screenWidth, area.screenHeight);
  recording_ = true;
  recordedMasks_ = 0;
}

SDL_Texture* SdlRenderer::picture() {
  const SDL_Rect& out = frame_.output();
  // A texture of the right size is reused with its pixels, which is what lets a frame draw just
  // its changes.
  if (picture_ && picture_->width() == out.w && picture_->height() == out.h) return picture_->sdl();
  // The old texture is let go before the new one is made, so the two need not fit in memory
  // together. The new one holds no frame yet, hence the full redraw.
  picture_.reset();
  redrawAll_ = true;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out.w, out.h);
  if (!t) {
    log::warning("Render", std::string("no retained picture, every frame is drawn whole: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  // Copying the picture to the window must replace the pixels there, not blend with them.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  picture_ = std::make_shared<SdlTexture>(t, alive_);
  return t;
}

// Returns false when the frame equals the last one: nothing is drawn and shown_ keeps its former
// rectangles. Otherwise the damage is drawn and true is returned.
bool SdlRenderer::finishFrame() {
  recording_ = false;
  clips_.clear();
  texts_.endFrame();
  images_.endFrame();
  const bool intoWindow = drawsIntoWindow();
  // What a target taken up now holds is not the last frame.
  if (intoWindow != intoWindow_) redrawAll_ = true;
  intoWindow_ = intoWindow;
  // The back buffer now keeps the frame, so a texture left from before would only take up memory
  // and mislead the readers of picture_.
  if (intoWindow) picture_.reset();
  // Must come before the damage is worked out, because picture() may set redrawAll_.
  SDL_Texture* target = intoWindow ? nullptr : picture();
  const bool retained = intoWindow || target;
  std::vector<SDL_Rect> damage;
  // The whole output is drawn when there are no earlier pixels to build on, when asked for, or
  // when just one of the two lists is empty.
  if (!retained || fullRedraw_ || redrawAll_ || last_.empty() != frame_.empty()) damage = {frame_.output()};
  else damage = damageBetween(last_, frame_);
  // Clears the request now met, but with nothing retained the next frame has to be whole as well.
  redrawAll_ = !retained;
  // The drawing below reads last_, which from here on is the frame just recorded. The older list
  // becomes frame_ and is cleared by beginFrame.
  std::swap(last_, frame_);
  stats_ = FrameStats{};
  if (damage.empty()) return false;
  shown_ = damage;  // present() shows these
  SDL_SetRenderTarget(renderer_, target);
  drawRegions(damage);
  SDL_RenderSetClipRect(renderer_, nullptr);
  stats_.drawn = true;
  stats_.regions = static_cast<int>(damage.size());
  return true;
}

namespace {

// Shared edges count as inside: a 100 x 50 rectangle at 0, 0 contains a 50 x 50 one at 50, 0, as
// 100 >= 50 + 50.
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

}  // namespace

// Works out what can be skipped in one region. Covers are appended to the shared covers_ and noted
// as index ranges, not iterators, since the vector may grow with the next pass. In a full redraw
// the pass stays at item 0 with no covers, so nothing is skipped.
SdlRenderer::RegionPass SdlRenderer::preparePass(const SDL_Rect& r) {
  const auto& items = last_.items();
  const auto& opaque = last_.covers();
  RegionPass pass{r, 0, false, covers_.size(), covers_.size()};
  if (fullRedraw_) return pass;
  // Whatever lies under the topmost opaque quad covering the whole region
  // is hidden, the clear included.
  for (std::size_t k = opaque.size(); k-- > 0 && !pass.covered;) {
    // Walks from the topmost opaque quad down and stops at the first that covers the region;
    // drawing starts with that quad.
    pass.covered = contains(items[opaque[k]].coverRect, r);
    if (pass.covered) pass.start = opaque[k];
  }
  // Opaque quads above hide what lies wholly beneath them: the largest
  // within the region are tried, the earlier first among equals.
  for (auto k = std::upper_bound(opaque.begin(), opaque.end(), pass.start); k != opaque.end(); ++k) {
    SDL_Rect shown{};
    // Only quads strictly above start are tried. With start 0 this leaves out a quad at index 0,
    // which has nothing beneath it to hide.
    if (SDL_IntersectRect(&items[*k].coverRect, &r, &shown)) {
      // The negated area makes an ascending sort put the largest first: 200 x 100 gives -20000,
      // ahead of -2500 for 50 x 50.
      covers_.push_back({-static_cast<long long>(shown.w) * shown.h, *k});
    }
  }
  const auto begin = covers_.begin() + static_cast<std::ptrdiff_t>(pass.coversBegin);
  // Of 40 candidates, the best 16 are sorted to the front and 24 erased; of 3, all stay. The cap
  // bounds the tests made for each item in drawRegions. The entries of earlier passes lie before
  // begin and are not touched.
  const auto keep = begin + static_cast<std::ptrdiff_t>(std::min(kMaxCovers, covers_.size() - pass.coversBegin));
  std::partial_sort(begin, keep, covers_.end());
  covers_.erase(keep, covers_.end());
  pass.coversEnd = covers_.size();
  return pass;
}

// Draws from last_, so finishFrame must have swapped the lists. All passes are prepared before
// anything is drawn, which lets their clears go out together.
void SdlRenderer::drawRegions(const std::vector<SDL_Rect>& damage) {
  passes_.clear();
  covers_.clear();
  for (const SDL_Rect& r : damage) {
    passes_.push_back(preparePass(r));
    // Widened before multiplying, so that the area is not computed in int.
    stats_.pixels += static_cast<long long>(r.w) * r.h;
  }
  // The clears fill whole rectangles, unclipped: one draw for all.
  clears_.clear();
  for (const RegionPass& pass : passes_) {
    // A covered region is painted over completely by its first quad, so a clear there would be
    // wasted.
    if (!pass.covered) clears_.push_back(pass.rect);
  }
  if (!clears_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without blending, the black replaces the pixels of the earlier frame.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRects(renderer_, clears_.data(), static_cast<int>(clears_.size()));
  }
  // The regions lie apart: each pixel meets the clear and the items of its
  // own region only. (Drawing an item in every region before the next one
  // was tried: Mesa's software rasteriser took the clip changing between
  // every two draws worse than the texture changing.)
  const auto& items = last_.items();
  const auto& tops = last_.topLevel();
  for (const RegionPass& pass : passes_) {
    const auto c0 = covers_.begin() + static_cast<std::ptrdiff_t>(pass.coversBegin);
    const auto c1 = covers_.begin() + static_cast<std::ptrdiff_t>(pass.coversEnd);
    // Only top-level items are walked; what lies inside a mask is reached through drawItem. With
    // tops 0, 1, 5, 8 and start 5, items 0 and 1 are skipped.
    for (auto k = std::lower_bound(tops.begin(), tops.end(), pass.start); k != tops.end(); ++k) {
      SDL_Rect shown{};
      if (!SDL_IntersectRect(&items[*k].bounds, &pass.rect, &shown)) continue;
      // An item is left out when a single later cover hides all of it that shows in this region.
      // Several covers that hide it only together do not count.
      const bool hidden = std::any_of(
          c0, c1, [&](const Cover& c) { return c.index > *k && contains(items[c.index].coverRect, shown); });
      if (!hidden) drawItem(*k, pass.rect);
    }
  }
}

// Draws one item of last_ within region r. A mask item draws its contents by recursion, so a
// nested mask needs no handling by the caller.
void SdlRenderer::drawItem(std::size_t index, const SDL_Rect& r) {
  const DrawItem& item = last_.items()[index];
  SDL_Rect clip{};
  if (!SDL_IntersectRect(&item.bounds, &r, &clip)) return;
  // The bounds only decide whether there is anything to draw. The clip handed to SDL is the item's
  // own clip cut to the region, or the whole region for an item without one.
  if (item.clipped && !SDL_IntersectRect(&item.clip, &r, &clip)) return;
  if (!item.clipped) clip = r;
  ++stats_.items;
  if (item.kind == DrawItem::Kind::Triangles) {
    SDL_Texture* tex = item.texture ? item.texture->sdl() : nullptr;
    // At full opacity, overwriting gives the same pixels as blending and need not read those
    // beneath. A full redraw blends all the same, so that checkFrame compares this shortcut with
    // the plain way.
    if (item.opaque && !fullRedraw_) {
      if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
      else SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    } else {
      applyBlend(renderer_, tex, item.blend);
    }
    SDL_RenderSetClipRect(renderer_, &clip);
    // The vertex pointer is moved to the batch's first vertex, so the batch's indices count from
    // there and not from the start of the shared array.
    SDL_RenderGeometry(renderer_, tex, last_.vertices().data() + item.firstVertex, static_cast<int>(item.vertexCount),
                       last_.indices().data() + item.firstIndex, static_cast<int>(item.indexCount));
    return;
  }
  std::array<SDL_FPoint, 4> quad{item.quad[0], item.quad[1], item.quad[2], item.quad[3]};
  // Masking was possible when the frame was recorded; should the layer
  // fail now, the masked objects draw unmasked rather than not at all.
  bool masked = masks_.push(*item.mask, quad);
  const auto& items = last_.items();
  // A nested mask has drawn its own contents, so the walk jumps to its end. For a mask at 4 ending
  // at 9, with a nested one at 5 ending at 8, it visits 5 and then 8.
  for (std::size_t i = index + 1; i < item.end; i = items[i].kind == DrawItem::Kind::Mask ? items[i].end : i + 1) {
    drawItem(i, r);
  }
  // Popped only if the push succeeded, or a layer belonging to an enclosing mask would be closed
  // instead.
  if (masked) masks_.pop(item.blend, &clip, false);
}

// Null means unclipped. The pointer leads into clips_ and holds only until the next push or pop.
const SDL_Rect* SdlRenderer::currentClip() const { return clips_.empty() ? nullptr : &clips_.back().rect; }

// The window's contents are given up along with the picture, so rectangle copies do not build on
// them. Before the first frame there may be no presenter to tell.
void SdlRenderer::redrawAll() {
  redrawAll_ = true;
  if (presenter_) presenter_->invalidate();
}

bool SdlRenderer::drawsOneToOne() const {
  int lw = 0, lh = 0;
  float sx = 1, sy = 1;
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  SDL_RenderGetScale(renderer_, &sx, &sy);
  return lw == 0 && lh == 0 && sx == 1 && sy == 1;
}

// Made once and then kept. presentsDamage_ is read only at that moment, so it has to be set before
// the first frame is finished.
SubBufferPresent& SdlRenderer::presenter() {
  if (!presenter_) {
    // Only SDL's desktop OpenGL renderer draws through a GLX context.
    const bool gl = presentsDamage_ && driverName() == "opengl";
    presenter_.emplace(gl ? SDL_RenderGetWindow(renderer_) : nullptr);
  }
  return *presenter_;
}

// showsFrames_ is tested first, so a headless run does not create a presenter here.
bool SdlRenderer::drawsIntoWindow() { return showsFrames_ && presenter().canCopy() && drawsOneToOne(); }

// Relies on presenter_ existing: intoWindow_ is true only after drawsIntoWindow has made it.
void SdlRenderer::showBackBuffer() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Point size{last_.output().w, last_.output().h};
  if (presenter_->choose(shown_, size, true, true) == PresentWay::CopyRects) {
    // SDL queues its draws, and they must have reached the back buffer before it is copied.
    SDL_RenderFlush(renderer_);
    presenter_->copy(clipToPicture(shown_, size.x, size.y));
    return;
  }
  // Until the window is known to show whole frames of this size. A swap
  // leaves the back buffer undefined: the next frame is drawn whole.
  SDL_RenderPresent(renderer_);
  presenter_->swapped(size);
  redrawAll_ = true;
}

void SdlRenderer::present() {
  if (!showsFrames_) return;
  if (intoWindow_) {
    showBackBuffer();
    return;
  }
  presenter();
  // Without a picture the frame was drawn straight to the output, so it is swapped whole, and
  // finishFrame has already marked the next one for a full redraw.
  if (!picture_) {
    SDL_RenderPresent(renderer_);
    presenter_->invalidate();
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Point size{picture_->width(), picture_->height()};
  // Copying by rectangle uses the same coordinates in picture and window, which holds only when
  // the two match one to one. The whole copy below stretches to the output instead.
  if (presenter_->choose(shown_, size, drawsOneToOne()) == PresentWay::CopyRects) {
    // Only the changed rectangles reach the back buffer and the window; the
    // rest of the window still shows the frames before, which were the same
    // there.
    const std::vector<SDL_Rect> rects = clipToPicture(shown_, size.x, size.y);
    for (const SDL_Rect& r : rects) SDL_RenderCopy(renderer_, picture_->sdl(), &r, &r);
    SDL_RenderFlush(renderer_);
    presenter_->copy(rects);
    return;
  }
  SDL_RenderCopy(renderer_, picture_->sdl(), nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  presenter_->swapped(size);
  // Just after a resize the driver may have drawn into a buffer of the old
  // size: the next frame is shown whole again, changed or not.
  if (!presenter_->settled()) redrawAll_ = true;
}

// While recording, the converted batch is stored in frame_ with its clip; otherwise it is drawn at
// once under the clip already set by applyClip. A null texture means plain vertex colours.
void SdlRenderer::drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices,
                                const std::vector<int>& indices, BlendMode blend) {
  if (indices.empty() || vertices.empty()) return;
  // SDL still has the clip from before an empty one was pushed, so drawing on would show what
  // should be hidden.
  if (!clips_.empty() && clips_.back().empty) return;
  // Only this renderer's textures come back here.
  const auto* own = static_cast<const SdlTexture*>(texture);
  SDL_Texture* tex = own ? own->sdl() : nullptr;
  // Kept between calls, so that its memory is reused from batch to batch.
  scratch_.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    scratch_[i] = {toPixels(v.pos),
                   {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                   {static_cast<float>(v.uv.x), static_cast<float>(v.uv.y)}};
  }
  if (recording_) {
    frame_.addTriangles(own, own && own->isOpaque(), scratch_, indices, blend, currentClip());
    return;
  }
  applyBlend(renderer_, tex, blend);
  SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// Rounds outwards, so that partly covered pixels stay in: 10.2 to 20.7 becomes 10 to 21, 11 pixels
// wide.
void SdlRenderer::pushClip(const Bounds& r) {
  SDL_FPoint a = toPixels({r.xMin, r.yMin}), b = toPixels({r.xMax, r.yMax});
  int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
  int x1 = static_cast<int>(std::ceil(b.x)), y1 = static_cast<int>(std::ceil(b.y));
  Clip clip{{x0, y0, x1 - x0, y1 - y0}, r.empty() || x1 <= x0 || y1 <= y0};
  // Each entry is already cut to the ones below it, so the top of the stack alone is the clip in
  // force. Emptiness is inherited: nothing pushed inside an empty clip can show.
  if (!clips_.empty() && !clip.empty) {
    bool outside = false;
    clip.rect = intersect(clips_.back().rect, clip.rect, outside);
    clip.empty = clips_.back().empty || outside;
  }
  clips_.push_back(clip);
  applyClip();
}

// A pop with nothing pushed is ignored.
void SdlRenderer::popClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  applyClip();
}

void SdlRenderer::applyClip() {
  if (recording_) return;  // clips are part of what is recorded
  // An empty clip is never handed to SDL: drawing is skipped instead.
  if (clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
  else if (!clips_.back().empty) SDL_RenderSetClipRect(renderer_, &clips_.back().rect);
}

// Null for an image that cannot be read. The cache keeps that answer too, so the file is not tried
// and logged again with every frame.
std::shared_ptr<Texture> SdlRenderer::texture(const std::string& path) {
  return images_.get(renderer_, alive_, path);
}

// Lines are rendered in white, so the text takes its colour from the vertices it is drawn with.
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

// After true, the caller owes one popMask. After false nothing was pushed, and a popMask would
// close an enclosing mask if there is one.
bool SdlRenderer::pushMask(const MaskImage& mask, const std::array<Point, 4>& corners) {
  std::array<SDL_FPoint, 4> quad{};
  Bounds box;
  for (std::size_t i = 0; i < 4; ++i) {
    quad[i] = toPixels(corners[i]);
    // The box stays in content units, as pushClip does the conversion to pixels itself.
    box.add(corners[i]);
  }
  if (recording_) {
    if (!masks_.canMask(mask)) return false;
    const bool empty = !clips_.empty() && clips_.back().empty;
    const SDL_FPoint q[4] = {quad[0], quad[1], quad[2], quad[3]};
    // Recorded before the box is pushed, so the mask gets the clip around it. An empty clip is
    // passed as kNothing, because its emptiness lies in the flag and its rectangle alone need not
    // show it.
    frame_.beginMask(mask, q, empty ? &kNothing : currentClip());
    ++recordedMasks_;
    pushClip(box);
    return true;
  }
  if (!masks_.push(mask, quad)) return false;
  // Nothing outside the mask's box can show: the layer draws only there.
  applyClip();
  pushClip(box);
  return true;
}

// Undoes pushMask in reverse. The box's clip comes off first, so that the clip left on top is the
// one surrounding the mask.
void SdlRenderer::popMask(BlendMode blend) {
  if (recording_) {
    if (recordedMasks_ == 0) return;
    --recordedMasks_;
    popClip();
    frame_.endMask(blend);
    return;
  }
  if (!masks_.active()) return;
  popClip();
  bool empty = !clips_.empty() && clips_.back().empty;
  // No clip and an empty clip both pass null; the last argument tells them apart.
  masks_.pop(blend, clips_.empty() || empty ? nullptr : &clips_.back().rect, empty);
}

SurfacePtr SdlRenderer::drawToSurface(DisplayObject& root, const Matrix& parentMatrix, const Bounds& area,
                                      double pixelsPerUnit, Color background) {
  // The small allowance keeps rounding errors from adding a row or column: 200.0000000001 gives
  // 200, while 200.2 still gives 201.
  int w = static_cast<int>(std::ceil(area.width() * pixelsPerUnit - 1e-6));
  int h = static_cast<int>(std::ceil(area.height() * pixelsPerUnit - 1e-6));
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // A limit of 0 counts as no limit, which is also what the zeroed info holds if the query fails.
  bool tooLarge = (info.max_texture_width > 0 && w > info.max_texture_width) ||
                  (info.max_texture_height > 0 && h > info.max_texture_height);
  // Written as a negation so that a NaN scale is refused too.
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
  // drawOffscreen has put the former target back, so the capture is bound again for reading. It is
  // unbound before being destroyed, and applyClip restores the clip that belongs to the target
  // below.
  SDL_Texture* below = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) == 0;
  if (!read) log::error("Capture", std::string("cannot read the capture: ") + SDL_GetError());
  SDL_SetRenderTarget(renderer_, below);
  applyClip();
  SDL_DestroyTexture(target);
  if (!read) return nullptr;
  // Blending over a transparent ground leaves colours multiplied by their alpha: half-transparent
  // red is stored as about 128, 0, 0, 128 and becomes 255, 0, 0, 128. An opaque background leaves
  // nothing to undo.
  if (background.a < 1) unpremultiply(*pixels);
  return pixels;
}

// Must run outside recording: between beginFrame and finishFrame the objects would be added to the
// frame instead of drawn into target.
void SdlRenderer::drawOffscreen(SDL_Texture* target, DisplayObject& root, const Matrix& parentMatrix,
                                const Bounds& area, double pixelsPerUnit, Color background) {
  SDL_Texture* below = SDL_GetRenderTarget(renderer_);
  double scale = scale_, ox = originX_, oy = originY_;
  std::vector<Clip> clips;
  // The capture starts with an empty clip stack, so clips in force outside do not cut it. The
  // saved stack, scale and origin return after the render.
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

// The pixels are copied into the texture; the surface stays with the caller.
std::shared_ptr<Texture> SdlRenderer::textureOf(SDL_Surface& pixels) {
  auto tex = textureFromSurface(renderer_, alive_, &pixels);
  if (!tex) log::error("Capture", std::string("cannot make a texture of a capture: ") + SDL_GetError());
  return tex;
}

// Takes its size from last_, so it describes the frame last finished.
std::vector<Uint32> SdlRenderer::readPicture() {
  const SDL_Rect out = last_.output();
  std::vector<Uint32> pixels(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
  SDL_Texture* below = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, picture_ ? picture_->sdl() : nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (pixels.empty() ||
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), out.w * 4) != 0) {
    pixels.clear();
  }
  SDL_SetRenderTarget(renderer_, below);
  return pixels;
}

bool SdlRenderer::checkFrame(Stage& stage) {
  if (!checksRedraw_ || fullRedraw_ || !picture_) return true;
  // Read before the redraw, which paints over the same picture.
  std::vector<Uint32> followed = readPicture();
  // Makes finishFrame take the whole output as damage, and the passes below it skip nothing and
  // blend everything.
  fullRedraw_ = true;
  drawStage(stage);
  finishFrame();
  fullRedraw_ = false;
  std::vector<Uint32> full = readPicture();
  if (followed.size() != full.size()) return true;  // unreadable: saveFrame reports it
  std::size_t differing = 0, first = 0;
  // Runs backwards, so first ends up at the lowest differing index.
  for (std::size_t i = full.size(); i-- > 0;) {
    if (followed[i] == full[i]) continue;
    ++differing;
    first = i;
  }
  if (differing == 0) return true;
  const int w = last_.output().w;
  // Row by row, index 1605 in a picture 800 wide is x = 5, y = 2. The width cannot be 0 here,
  // since some pixel differed.
  log::errorAlways("Render", "the frame drawn by change differs from a full redraw at " + std::to_string(differing) +
                                 " pixels, the first at " + std::to_string(first % static_cast<std::size_t>(w)) +
                                 ", " + std::to_string(first / static_cast<std::size_t>(w)));
  return false;
}

bool SdlRenderer::saveFrame(const std::string& pngPath) {
  int w = outputWidth(), h = outputHeight();
  // The picture is the frame; without one the output holds it.
  SDL_Texture* below = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, picture_ ? picture_->sdl() : nullptr);
  // Restores the former target on whichever return is taken.
  struct Back {
    SDL_Renderer* r;
    SDL_Texture* t;
    ~Back() { SDL_SetRenderTarget(r, t); }
  } back{renderer_, below};
  // Read in the picture's own format (ARGB8888, BGRA32 in memory on a
  // little-endian machine), so that SDL copies the pixels rather than
  // converting them; the PNG writer orders the channels.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_BGRA32);
  if (!shot) {
    log::error("Screenshot", std::string("cannot make an image: ") + SDL_GetError());
    return false;
  }
  // The whole output, whatever the clip of the last object drawn.
  SDL_RenderSetClipRect(renderer_, nullptr);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_BGRA32, shot->pixels, shot->pitch) == 0;
  if (!ok) log::error("Screenshot", std::string("cannot read the frame: ") + SDL_GetError());
  // No file is written when the read failed.
  ok = ok && savePng(shot, pngPath);
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
