#pragma once
// A named run of frames of a sprite: a range of sheet frames (start and
// count) or an explicit list, how long one pass lasts, how many passes it
// plays and in which direction.
#include <string>
#include <vector>

#include "engine/sprite/imagesheet.h"

namespace engine {

enum class LoopDirection {
  Forward,  // every pass runs from the first frame to the last
  Bounce,   // passes alternate: forward, then backward, then forward ...
};

// "forward" or "bounce"; anything else is forward, with a logged error.
LoopDirection loopDirectionFromName(const std::string& name);
const char* loopDirectionName(LoopDirection direction);

struct SpriteSequence {
  static constexpr double kDefaultFramesPerSecond = 15;

  std::string name;
  // Sheet frames start, start + 1, ... start + count - 1 (counted from 1).
  int start = 1;
  int count = 0;
  // When not empty, these sheet frames in this order; start and count are
  // then not used.
  std::vector<int> frames;
  // Length of one pass in ms; 0 takes it from framesPerSecond.
  double time = 0;
  double framesPerSecond = kDefaultFramesPerSecond;
  // Passes to play; 0 plays on until paused.
  int loopCount = 0;
  LoopDirection loopDirection = LoopDirection::Forward;
  // The sheet of the frames; null uses the sprite's own sheet.
  ImageSheetPtr sheet;

  int frameCount() const;
  // The sheet frame shown as frame n (counted from 1) of the sequence; 0
  // when n is out of range.
  int sheetFrame(int n) const;
  // One pass in ms: time, or frameCount() * 1000 / framesPerSecond.
  double passTime() const;

  // The pass length of count frames at fps frames a second.
  static double timeFor(int count, double fps) { return fps > 0 ? count * 1000.0 / fps : 0; }
};

// Checks a sequence before a sprite takes it, logging what is wrong: false
// when it has no frames to play. A bad time or speed falls back to the
// default speed; frames the sheet lacks are reported but kept (they draw
// nothing).
bool checkSequence(SpriteSequence& sequence, const ImageSheet* sheet);

}  // namespace engine
