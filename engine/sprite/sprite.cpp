/*
 * Plays sequences of sheet frames against the runtime's clock and draws the shown frame as one
 * textured quad. While playing, onFrame() derives position_ from the current time minus
 * passStart_; a stopped sprite keeps its time in elapsed_, and play(), pause() and setFrame()
 * convert between the two. pass_ and position_ together give the frame number, which the sequence
 * maps to a sheet frame for bounds and drawing. A shared_ptr must hold the sprite before play(),
 * because the frame step refers to it weakly.
 */
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Sprite";
// Frame times are sums of 1000 / 30; this keeps rounding from moving a
// frame change or a pass end to the next frame.
constexpr double kTimeTolerance = 1e-6;

// sequence() returns a reference, so the empty name must outlive the call.
const std::string kNoName;

std::vector<SpriteSequence> usableSequences(std::vector<SpriteSequence> given, const ImageSheetPtr& sheet) {
  if (given.empty() && sheet && !sheet->empty()) {
    SpriteSequence all;
    all.name = "default";
    all.count = sheet->frameCount();
    given.push_back(std::move(all));
  }
  std::vector<SpriteSequence> out;
  std::set<std::string> names;
  for (SpriteSequence& s : given) {
    // The check may mend the sequence in place, so it comes before the move into the result. It
    // also comes before the name is claimed, so a rejected sequence does not block a later good
    // one of the same name.
    if (!checkSequence(s, s.sheet ? s.sheet.get() : sheet.get())) continue;
    if (!names.insert(s.name).second) {
      log::error(kTag, "a second sequence named \"" + s.name + "\" is left out");
      continue;
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

// usableSequences() reads the member sheet_, as the parameter has been moved from by then. This
// relies on sheet_ being declared before sequences_.
Sprite::Sprite(Runtime& runtime, ImageSheetPtr sheet, std::vector<SpriteSequence> sequences)
    : runtime_(&runtime), sheet_(std::move(sheet)), sequences_(usableSequences(std::move(sequences), sheet_)) {
  if (!sequences_.empty()) current_ = 0;
}

const SpriteSequence* Sprite::currentSequence() const {
  return current_ < 0 ? nullptr : &sequences_[static_cast<std::size_t>(current_)];
}

const std::string& Sprite::sequence() const {
  const SpriteSequence* s = currentSequence();
  return s ? s->name : kNoName;
}

int Sprite::numFrames() const {
  const SpriteSequence* s = currentSequence();
  return s ? s->frameCount() : 0;
}

bool Sprite::reversed() const {
  const SpriteSequence* s = currentSequence();
  return s && s->loopDirection == LoopDirection::Bounce && pass_ % 2 == 1;
}

// In a backward pass of 4 frames, position 0 shows frame 4 and position 3 shows frame 1. A bounce
// therefore shows the turning frame at the end of one pass and again at the start of the next.
int Sprite::frame() const {
  if (!currentSequence()) return 0;
  return reversed() ? numFrames() - position_ : position_ + 1;
}

int Sprite::sheetFrame() const {
  const SpriteSequence* s = currentSequence();
  return s ? s->sheetFrame(frame()) : 0;
}

double Sprite::frameTime() const {
  const SpriteSequence* s = currentSequence();
  return s ? s->passTime() / s->frameCount() : 0;
}

// With 12 frames in 800 ms a step is about 66.67 ms, so 200 ms gives position 3, the fourth frame.
// The clamp keeps a time at the pass end on the last frame.
int Sprite::positionAt(double elapsed) const {
  double step = frameTime();
  if (step <= 0) return 0;
  auto pos = static_cast<int>(std::floor((elapsed + kTimeTolerance) / step));
  return std::clamp(pos, 0, numFrames() - 1);
}

bool Sprite::attach() {
  if (attached_) return true;
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  if (weak.expired()) {
    log::error(kTag, "a sprite plays only when a shared_ptr holds it");
    return false;
  }
  // Registered once and kept through pauses, when onFrame() returns early. The weak pointer keeps
  // the step from holding the sprite alive.
  runtime_->addFrameStep(
      FramePhase::Sprite,
      [weak](const FrameEvent& ev) {
        if (auto self = weak.lock()) static_cast<Sprite&>(*self).onFrame(ev.time);
      },
      watch());
  attached_ = true;
  return true;
}

void Sprite::play() {
  if (isRemoved() || !currentSequence() || state_ == State::Playing) return;
  if (!attach()) return;
  // Must be read before state_ changes: going on from a pause sends no "began".
  bool fresh = state_ == State::Ready || state_ == State::Ended;
  if (state_ == State::Ended) {
    pass_ = 0;
    position_ = 0;
    elapsed_ = 0;
  }
  // Backdates the start by the time already played: 200 ms into a pass at time 5000, the pass
  // counts as begun at 4800.
  passStart_ = runtime_->now() - elapsed_;
  state_ = State::Playing;
  if (fresh) notify("began");
}

void Sprite::pause() {
  if (state_ != State::Playing) return;
  const double passTime = currentSequence()->passTime();
  // The clock may have passed the pass end since the last frame step; the clamp stops that excess
  // from being carried over the pause.
  elapsed_ = std::clamp(runtime_->now() - passStart_, 0.0, passTime);
  state_ = State::Paused;
}

bool Sprite::setSequence(const std::string& name) {
  auto it = std::find_if(sequences_.begin(), sequences_.end(),
                         [&](const SpriteSequence& s) { return s.name == name; });
  if (it == sequences_.end()) {
    log::error(kTag, "no sequence named \"" + name + "\"");
    return false;
  }
  // Only a known name gets here, so a failed call leaves the playing sequence undisturbed.
  current_ = static_cast<int>(it - sequences_.begin());
  state_ = State::Ready;
  pass_ = 0;
  position_ = 0;
  elapsed_ = 0;
  return true;
}

void Sprite::setFrame(int n) {
  if (!currentSequence()) return;
  int count = numFrames();
  if (n < 1 || n > count) {
    log::error(kTag, "frame " + std::to_string(n) + " is outside sequence \"" + sequence() + "\" of " +
                         std::to_string(count) + " frames");
    n = std::clamp(n, 1, count);
  }
  // A run that has ended starts again from this frame.
  if (state_ == State::Ended) {
    // Ready instead of Ended keeps play() from going back to the start. pass_ is cleared before
    // reversed() is asked below, so the new run counts as forward.
    state_ = State::Ready;
    pass_ = 0;
  }
  // The inverse of frame(): in a backward pass of 4 frames, frame 1 is position 3.
  position_ = reversed() ? count - n : n - 1;
  elapsed_ = position_ * frameTime();
  if (state_ == State::Playing) passStart_ = runtime_->now() - elapsed_;
}

void Sprite::onFrame(double now) {
  if (state_ != State::Playing) return;
  const SpriteSequence& seq = *currentSequence();
  const double passTime = seq.passTime();
  double elapsed = now - passStart_;
  if (elapsed + kTimeTolerance >= passTime) {
    // A long frame may cover several passes; they count, but send one event.
    auto passes = static_cast<std::int64_t>(std::floor((elapsed + kTimeTolerance) / passTime));
    // The pass under way counts too: with loopCount 3 and pass_ 1, two more passes end the run.
    if (seq.loopCount > 0 && pass_ + passes >= seq.loopCount) {
      // Stays on the last pass, not one past it, so reversed() still gives its direction: a bounce
      // of two passes ends on frame 1.
      pass_ = seq.loopCount - 1;
      position_ = seq.frameCount() - 1;
      elapsed_ = passTime;
      state_ = State::Ended;
      notify("ended");
      return;
    }
    pass_ += passes;
    // Moves on by whole passes instead of to now, so no time is lost. For 800 ms passes and 1700
    // ms elapsed, it moves 1600 and leaves 100 ms in the new pass.
    passStart_ += static_cast<double>(passes) * passTime;
    position_ = positionAt(now - passStart_);
    notify("loop");
    return;
  }
  int pos = positionAt(elapsed);
  if (pos == position_) return;
  position_ = pos;
  notify("next");
}

void Sprite::notify(const char* phase) {
  dispatchEvent("sprite", {{"phase", phase}, {"sequence", sequence()}, {"frame", frame()}});
}

void Sprite::onRemoved() {
  if (state_ == State::Playing) state_ = State::Paused;
}

// Null when there is no sequence, no sheet or no such frame in the sheet; bounds are then empty
// and nothing is drawn.
const SheetFrame* Sprite::shownFrame(const ImageSheet** sheetOut) const {
  const SpriteSequence* s = currentSequence();
  if (!s) return nullptr;
  const ImageSheet* sheet = s->sheet ? s->sheet.get() : sheet_.get();
  if (!sheet) return nullptr;
  if (sheetOut) *sheetOut = sheet;
  return sheet->frame(s->sheetFrame(frame()));
}

Bounds Sprite::selfBounds() const {
  const SheetFrame* f = shownFrame(nullptr);
  if (!f) return {};
  // Uses the untrimmed size, so differently trimmed frames of one picture keep the same box.
  return Bounds::of(-anchorX * f->sourceWidth, -anchorY * f->sourceHeight, f->sourceWidth, f->sourceHeight);
}

bool Sprite::getProperty(std::string_view name, double& out) const {
  if (name != "frame") return DisplayObject::getProperty(name, out);
  out = frame();
  return true;
}

bool Sprite::setProperty(std::string_view name, double value) {
  if (name != "frame") return DisplayObject::setProperty(name, value);
  if (!std::isfinite(value)) return false;
  // The limits lie just outside the valid range, so setFrame() still logs a bad number. With 12
  // frames, 3.6 becomes 4, while 50 becomes 13 and is then clamped to 12.
  setFrame(static_cast<int>(std::clamp(std::lround(value), -1L, static_cast<long>(numFrames()) + 1)));
  return true;
}

void Sprite::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  const ImageSheet* sheet = nullptr;
  const SheetFrame* f = shownFrame(&sheet);
  if (!f || sheet->imagePath().empty()) return;
  std::shared_ptr<Texture> texture = ctx.texture(sheet->imagePath());
  if (!texture) return;  // the render context has said why
  // The table's size comes first because the frame rectangles are in its pixels; a texture of
  // another resolution still maps correctly.
  double sw = sheet->width() > 0 ? sheet->width() : texture->width();
  double sh = sheet->height() > 0 ? sheet->height() : texture->height();
  if (sw <= 0 || sh <= 0) return;
  // The stored picture sits at its offset inside the untrimmed box.
  double left = -anchorX * f->sourceWidth + f->sourceX;
  double top = -anchorY * f->sourceHeight + f->sourceY;
  // Texture coordinates are fractions of the sheet: x 64 on a sheet 256 wide gives 0.25.
  double u0 = f->x / sw, v0 = f->y / sh, u1 = (f->x + f->width) / sw, v1 = (f->y + f->height) / sh;
  Color c = fill.withAlpha(fill.a * alpha);
  std::vector<Vertex> quad{
      {m.apply(Point{left, top}), c, {u0, v0}},
      {m.apply(Point{left, top + f->height}), c, {u0, v1}},
      {m.apply(Point{left + f->width, top + f->height}), c, {u1, v1}},
      {m.apply(Point{left + f->width, top}), c, {u1, v0}},
  };
  // Two triangles share the diagonal from top left to bottom right.
  ctx.drawTriangles(texture.get(), quad, {0, 1, 2, 2, 3, 0}, blendMode);
}

}  // namespace engine
