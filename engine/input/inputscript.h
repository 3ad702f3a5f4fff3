#pragma once
// Scripted runs: a list of timed touches, keys and checkpoints, one command a
// line, in design units and milliseconds.
//
//   wait MS                     let the clock run
//   tap X Y                     a touch down and up at one point
//   drag X1 Y1 X2 Y2 MS         a touch moved in a straight line over MS
//   pinch AX1 AY1 BX1 BY1 AX2 AY2 BX2 BY2 MS
//                               two fingers down at A1 and B1, each moved in
//                               a straight line to A2 and B2 over MS, then
//                               lifted (pinch, zoom and turn)
//   key NAME                    a key down and up ("back", "left", ...)
//   tilt X Y Z                  a tilt reading of the device, gravity in g
//   screenshot FILE.png         the whole stage to a PNG file
//   dump FILE.txt               the display tree as text
//   quit                        ends the run
//
// Blank lines and lines starting with '#' are skipped. A script is read whole
// before it runs, so a line that cannot be read (a time beyond a day among
// them) stops it before anything happens.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/display/touchevent.h"

namespace engine {

struct ScriptCommand {
  enum class Kind { Wait, Tap, Drag, Pinch, Key, Tilt, Screenshot, Dump, Quit };
  Kind kind = Kind::Wait;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // tilt: x1, y1, x2 are the gravity on x, y, z
  // The second finger of a pinch, from (x3, y3) to (x4, y4); x1, y1 to x2,
  // y2 are the first one's way.
  double x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  double ms = 0;
  std::string text;  // key name or file
  int line = 0;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;
};

ParsedScript parseInputScript(const std::string& text);

// What a script drives: the headless app, or a test double.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual void advance(double ms) = 0;
  virtual void touch(TouchPhase phase, double x, double y) = 0;
  // A touch of one of several fingers (id 0 is the one touch() drives); a
  // host with a single finger takes only id 0.
  virtual void fingerTouch(TouchPhase phase, double x, double y, TouchId id) {
    if (id == 0) touch(phase, x, y);
  }
  virtual void key(const std::string& name) = 0;
  // A tilt reading; a host without a device ignores it.
  virtual void tilt(double /*x*/, double /*y*/, double /*z*/) {}
  virtual bool screenshot(const std::string& file) = 0;
  virtual bool dump(const std::string& file) = 0;
  // Whether the run was asked to stop (a signal, say): the script ends
  // before its next command.
  virtual bool stopped() const { return false; }
};

// Plays the commands until the end, a quit or the host's stop; returns false
// when a checkpoint could not be written.
// A tap holds the touch for kTapHoldMs; a drag moves once a frame, and so do
// the two fingers of a pinch (ids 0 and kScriptSecondFinger).
bool playInputScript(const std::vector<ScriptCommand>& commands, ScriptHost& host);

inline constexpr double kTapHoldMs = 100.0;
inline constexpr TouchId kScriptSecondFinger = 1;
// The longest time one line may take; a longer one cannot be read, so that
// no script line runs without end.
inline constexpr double kMaxScriptTimeMs = 24.0 * 60 * 60 * 1000;

}  // namespace engine
