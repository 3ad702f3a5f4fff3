/*
 * Maps a sequence's own frame numbers to sheet frames, works out how long a pass lasts and checks
 * sequences before use. checkSequence() mends bad timing in place and rejects a sequence only when
 * it has no frames or names one below 1. frameCount() and sheetFrame() must agree on when the list
 * replaces the range.
 */
#include "engine/sprite/spritesequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Sprite";

bool positiveFinite(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

LoopDirection loopDirectionFromName(const std::string& name) {
  if (name == "bounce") return LoopDirection::Bounce;
  if (name != "forward") log::error(kTag, "unknown loop direction \"" + name + "\"; playing forward");
  return LoopDirection::Forward;
}

const char* loopDirectionName(LoopDirection direction) {
  return direction == LoopDirection::Bounce ? "bounce" : "forward";
}

int SpriteSequence::frameCount() const { return frames.empty() ? std::max(count, 0) : static_cast<int>(frames.size()); }

// With start 5 and count 3, frame 2 is sheet frame 6; with the list 4, 9 it is 9.
int SpriteSequence::sheetFrame(int n) const {
  if (n < 1 || n > frameCount()) return 0;
  return frames.empty() ? start + n - 1 : frames[static_cast<std::size_t>(n - 1)];
}

// A usable time wins over the frame rate.
double SpriteSequence::passTime() const {
  if (positiveFinite(time)) return time;
  double fps = positiveFinite(framesPerSecond) ? framesPerSecond : kDefaultFramesPerSecond;
  return timeFor(frameCount(), fps);
}

bool checkSequence(SpriteSequence& s, const ImageSheet* sheet) {
  const std::string what = "sequence \"" + s.name + "\"";
  if (s.frameCount() == 0) {
    log::error(kTag, what + " has no frames; it is left out");
    return false;
  }
  // A list may be in any order, so every frame is looked at: 7, 2, 5 gives lowest 2 and highest 7.
  int lowest = s.sheetFrame(1), highest = lowest;
  for (int n = 2; n <= s.frameCount(); ++n) {
    lowest = std::min(lowest, s.sheetFrame(n));
    highest = std::max(highest, s.sheetFrame(n));
  }
  if (lowest < 1) {
    log::error(kTag, what + " names a frame below 1; it is left out");
    return false;
  }
  if (s.time != 0 && !positiveFinite(s.time)) {
    log::error(kTag, what + " has a bad time; it plays at its frame rate");
    s.time = 0;
  }
  // Tested after the time, so a bad rate is ignored when a good time makes it unused.
  if (!positiveFinite(s.time) && !positiveFinite(s.framesPerSecond)) {
    log::error(kTag, what + " has a bad frame rate; it plays at the default rate");
    s.framesPerSecond = SpriteSequence::kDefaultFramesPerSecond;
  }
  if (s.loopCount < 0) {
    log::error(kTag, what + " has a negative loop count; it plays on");
    // Zero means endless play, so the sequence is kept.
    s.loopCount = 0;
  }
  // An empty sheet has said so when it was loaded; only a real sheet that
  // lacks frames is worth a word.
  if (sheet && !sheet->empty() && highest > sheet->frameCount()) {
    log::error(kTag, what + " names frame " + std::to_string(highest) + " of a sheet of " +
                         std::to_string(sheet->frameCount()) + " frames");
  }
  return true;
}

}  // namespace engine
