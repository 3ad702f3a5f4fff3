#pragma once
// Scripted runs: a list of timed touches, keys and checkpoints, one command a
// line, in design units and milliseconds.
//
//   wait MS                     let the clock run
//   tap X Y                     a touch down and up at one point
//   drag X1 Y1 X2 Y2 MS         a touch moved in a straight line over MS
//   key NAME                    a key down and up ("back", "left", ...)
//   screenshot FILE.png         the whole stage to a PNG file
//   dump FILE.txt               the display tree as text
//   quit                        ends the run
//
// Blank lines and lines starting with '#' are skipped. A script is read whole
// before it runs, so a line that cannot be read stops it before anything
// happens.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/display/touchevent.h"

namespace engine {

struct ScriptCommand {
  enum class Kind { Wait, Tap, Drag, Key, Screenshot, Dump, Quit };
  Kind kind = Kind::Wait;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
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
  virtual void key(const std::string& name) = 0;
  virtual bool screenshot(const std::string& file) = 0;
  virtual bool dump(const std::string& file) = 0;
};

// Plays the commands; returns false when a checkpoint could not be written.
// A tap holds the touch for kTapHoldMs; a drag moves once a frame.
bool playInputScript(const std::vector<ScriptCommand>& commands, ScriptHost& host);

inline constexpr double kTapHoldMs = 100.0;

}  // namespace engine
