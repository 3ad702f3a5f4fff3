/*
 * Plays a skeleton's animations and draws its pose as batches of textured triangles. Once
 * attached, a frame step turns frame times into seconds for update, which advances state_, applies
 * it to skeleton_ and refreshes the world transforms that drawSelf then uses. If the data failed
 * to load, skeleton_ stays null and the object is empty: it draws nothing, and lookups return
 * null, false or an empty value.
 */
#include "engine/skeleton/skeletonobject.h"

#include "engine/core/log.h"
#include "engine/skeleton/skeletonjson.h"

namespace engine {
namespace {

constexpr const char* kTag = "Skeleton";

// A slot with normal blending takes the fallback, which drawSelf sets to the object's own blend
// mode.
BlendMode blendOf(SlotBlend blend, BlendMode fallback) {
  switch (blend) {
    case SlotBlend::Additive: return BlendMode::Add;
    case SlotBlend::Multiply: return BlendMode::Multiply;
    case SlotBlend::Screen: return BlendMode::Screen;
    case SlotBlend::Normal: break;
  }
  return fallback;
}

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Returns an object even when loading fails, so callers need no null check but may hold an empty
// skeleton.
std::shared_ptr<SkeletonObject> SkeletonObject::create(const Options& o) {
  auto data = loadSkeletonData(o.skeletonFile, o.atlasFile, o.imagesPath);
  if (!data) log::error(kTag, "cannot make a skeleton from " + o.skeletonFile + "; it stays empty");
  auto obj = std::make_shared<SkeletonObject>(std::move(data), o.imagesPath, o.flipY);
  if (!o.skin.empty()) obj->setSkin(o.skin);
  return obj;
}

// state_ is built from the member data_, as the parameter has been moved from by then; data_ must
// stay declared before state_. The flip is set before the first world transform so that the
// initial pose already has it.
SkeletonObject::SkeletonObject(std::shared_ptr<const SkeletonData> data, std::string imagesPath, bool flipY)
    : data_(std::move(data)), state_(data_) {
  if (!data_) return;
  skeleton_ = std::make_unique<Skeleton>(data_);
  skeleton_->scaleY = flipY ? -1 : 1;
  skeleton_->updateWorldTransform();
  for (const AtlasPage& page : data_->pages) pagePaths_.push_back(imagesPath + page.name);
}

TrackEntry* SkeletonObject::setAnimation(int track, const std::string& name, bool loop) {
  return empty() ? nullptr : state_.setAnimation(track, name, loop);
}

TrackEntry* SkeletonObject::addAnimation(int track, const std::string& name, bool loop, double delaySeconds) {
  return empty() ? nullptr : state_.addAnimation(track, name, loop, delaySeconds);
}

void SkeletonObject::setMix(const std::string& from, const std::string& to, double seconds) {
  state_.mixes().setMix(from, to, seconds);
}

void SkeletonObject::setDefaultMix(double seconds) { state_.mixes().setDefaultMix(seconds); }

std::string SkeletonObject::currentAnimation(int track) const { return state_.currentAnimation(track); }

// An empty optional means an unknown animation or an empty object, which a duration of 0 would not
// tell apart.
std::optional<double> SkeletonObject::animationDuration(const std::string& name) const {
  const Animation* a = data_ ? data_->findAnimation(name) : nullptr;
  if (!a) return std::nullopt;
  return a->duration;
}

bool SkeletonObject::setSkin(const std::string& name) { return skeleton_ && skeleton_->setSkin(name); }

void SkeletonObject::setToSetupPose() {
  if (skeleton_) skeleton_->setToSetupPose();
}

void SkeletonObject::updateWorldTransform() {
  if (skeleton_) skeleton_->updateWorldTransform();
}

Bone* SkeletonObject::findBone(const std::string& name) { return skeleton_ ? skeleton_->findBone(name) : nullptr; }
Slot* SkeletonObject::findSlot(const std::string& name) { return skeleton_ ? skeleton_->findSlot(name) : nullptr; }

std::string SkeletonObject::getAttachment(const std::string& slot) const {
  return skeleton_ ? skeleton_->getAttachment(slot) : std::string();
}

bool SkeletonObject::setAttachment(const std::string& slot, const std::string& attachment) {
  return skeleton_ && skeleton_->setAttachment(slot, attachment);
}

std::optional<Color> SkeletonObject::slotColor(const std::string& name) const {
  if (!skeleton_) return std::nullopt;
  int i = data_->findSlot(name);
  if (i < 0) return std::nullopt;
  return skeleton_->slots()[static_cast<std::size_t>(i)].color;
}

// An empty object returns false without logging; only a wrong name on a loaded skeleton is an
// error.
bool SkeletonObject::setSlotColor(const std::string& name, const Color& color) {
  Slot* slot = findSlot(name);
  if (!slot) {
    if (skeleton_) log::error(kTag, "no slot named " + name);
    return false;
  }
  slot->color = color;
  return true;
}

Bounds SkeletonObject::poseBounds() const { return skeleton_ ? skeleton_->bounds() : Bounds{}; }

// The order matters: time moves first, then the pose, then the world transforms built from it.
// Pausing also stops direct calls.
void SkeletonObject::update(double dtSeconds) {
  if (paused_ || !skeleton_ || isRemoved()) return;
  state_.update(dtSeconds);
  state_.apply(*skeleton_);
  skeleton_->updateWorldTransform();
}

// Registers at most once. The step holds a weak pointer, so it does not keep the object alive.
void SkeletonObject::attach(Runtime& runtime) {
  if (attached_ || isRemoved()) return;
  attached_ = true;
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  runtime.addFrameStep(
      FramePhase::Skeleton,
      [weak](const FrameEvent& ev) {
        if (auto self = weak.lock()) static_cast<SkeletonObject&>(*self).onFrame(ev.time);
      },
      watch());
}

void SkeletonObject::onFrame(double timeMs) {
  if (paused_) {
    lastFrameMs_.reset();
    return;
  }
  // The first frame after a start or pause has no predecessor and steps by 0. Frames at 1000 and
  // 1016 ms step by 0.016 s.
  double last = lastFrameMs_.value_or(timeMs);
  lastFrameMs_ = timeMs;
  update((timeMs - last) / 1000.0);
}

void SkeletonObject::pause() {
  paused_ = true;
  lastFrameMs_.reset();
}

// Forgetting the last frame keeps the paused time from being played in one jump.
void SkeletonObject::resume() {
  paused_ = false;
  lastFrameMs_.reset();
}

void SkeletonObject::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  if (!skeleton_) return;
  std::vector<std::shared_ptr<Texture>> textures;
  textures.reserve(pagePaths_.size());
  for (const std::string& path : pagePaths_) textures.push_back(ctx.texture(path));
  // Null differs from any texture that gets past the check below, so the first visible slot starts
  // a new batch.
  batchTexture_ = nullptr;
  for (int index : skeleton_->drawOrder()) {
    const Slot& slot = skeleton_->slots()[static_cast<std::size_t>(index)];
    const Attachment* att = slot.attachment;
    if (!att) continue;
    const Texture* texture = textures[static_cast<std::size_t>(att->page)].get();
    if (!texture) continue;  // the page image is missing; the renderer said so
    Color c = times(times(skeleton_->color, slot.color), att->color);
    c.a *= alpha;
    if (c.a <= 0) continue;
    BlendMode blend = blendOf(slot.data->blend, blendMode);
    // The old batch must be flushed before its texture and blend are replaced. Only neighbours in
    // draw order share a batch: pages 0, 1, 0 take three draws.
    if (texture != batchTexture_ || blend != batchBlend_) {
      flush(ctx);
      batchTexture_ = texture;
      batchBlend_ = blend;
    }
    skeleton_->attachmentVertices(slot, points_);
    // Attachment indices start at 0, so they are shifted past the vertices already batched. After
    // 4 vertices, a quad becomes 4, 5, 6, 6, 7, 4.
    int base = static_cast<int>(vertices_.size());
    bool region = att->type == AttachmentType::Region;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      vertices_.push_back({m.apply(points_[i]), c, region ? att->cornerUVs[i] : att->uvs[i]});
    }
    if (region) {
      for (int i : {0, 1, 2, 2, 3, 0}) indices_.push_back(base + i);
    } else {
      for (int i : att->triangles) indices_.push_back(base + i);
    }
  }
  // The last batch has no following change to trigger its flush.
  flush(ctx);
}

// Clearing both lists restarts base at 0 for the next batch. With no indices, nothing is drawn.
void SkeletonObject::flush(RenderContext& ctx) {
  if (!indices_.empty()) ctx.drawTriangles(batchTexture_, vertices_, indices_, batchBlend_);
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
