#pragma once
// An animated picture: it shows one frame of an image sheet at a time and
// steps through its sequences on the runtime's sprite step. Its "sprite"
// events go out on the object's own channel with the parameters
//   {"phase": "began" | "next" | "loop" | "ended", "sequence": name, "frame": n}
// where frame counts from 1 within the sequence.
//
// Frame k of a pass of n frames shows from (k - 1) * time / n to
// k * time / n after the pass began; a pass ends exactly time ms after it
// began, so 12 frames at 15 frames a second end at 800 ms. Time is the
// runtime's frame time: a paused sprite keeps its frame and the time left.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/display/displayobject.h"
#include "engine/sprite/imagesheet.h"
#include "engine/sprite/spritesequence.h"

namespace engine {

class Sprite : public DisplayObject {
 public:
  // Sequences without a sheet of their own use `sheet`. With no sequences
  // the sprite has one, "default", of every frame of the sheet. The first
  // sequence is current, on its first frame, not playing. The runtime must
  // outlive the sprite's place in the tree.
  Sprite(Runtime& runtime, ImageSheetPtr sheet, std::vector<SpriteSequence> sequences = {});

  std::string typeName() const override { return "sprite"; }

  // Plays the current sequence: from where it stands, or from its start
  // once it has ended ("began" is sent then). Nothing while playing.
  void play();
  // Stops where it is; play() goes on with the time that was left.
  void pause();
  // Makes a sequence current, on its first frame and not playing; false
  // (and a logged error) for an unknown name.
  bool setSequence(const std::string& name);
  // Shows frame n (from 1) of the current sequence; the pass goes on from
  // there. Out of range is clamped, with a logged error.
  void setFrame(int n);

  bool isPlaying() const { return state_ == State::Playing; }
  // The frame shown, from 1 within the current sequence; 0 without one.
  int frame() const;
  // The current sequence's name; empty without one.
  const std::string& sequence() const;
  int numFrames() const;
  // The number of the shown frame in its sheet; 0 without one.
  int sheetFrame() const;
  const SpriteSequence* currentSequence() const;
  const std::vector<SpriteSequence>& sequences() const { return sequences_; }

  // The untrimmed size of the shown frame, placed by the anchors.
  Bounds selfBounds() const override;

  // Adds "frame" (the shown frame, from 1).
  bool getProperty(std::string_view name, double& out) const override;
  bool setProperty(std::string_view name, double value) override;

 protected:
  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;
  void onRemoved() override;

 private:
  enum class State { Ready, Playing, Paused, Ended };

  bool attach();
  void onFrame(double now);
  // Position (from 0) within the pass for a time into it.
  int positionAt(double elapsed) const;
  // Whether the current pass runs backward.
  bool reversed() const;
  double frameTime() const;
  const SheetFrame* shownFrame(const ImageSheet** sheet) const;
  void notify(const char* phase);

  Runtime* runtime_;  // not owned
  ImageSheetPtr sheet_;
  std::vector<SpriteSequence> sequences_;
  int current_ = -1;          // index into sequences_, -1 without any
  State state_ = State::Ready;
  std::int64_t pass_ = 0;     // passes done in this run
  int position_ = 0;          // the shown frame's place in the pass, from 0
  double passStart_ = 0;      // runtime time the pass began (while playing)
  double elapsed_ = 0;        // time into the pass (while not playing)
  bool attached_ = false;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
