/*
 * Reads a script of input commands into a list and plays such a list against a host.
 * parseInputScript checks lines through readCommand and the kSyntax table and gives up at the
 * first bad one; playInputScript turns the commands into host calls, with playWays serving both
 * drags and pinches. The player lets time pass only through host.advance(), so the order of
 * touches and advances within a command matters.
 */
#include "engine/input/inputscript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// One row drives the word count check, the number parsing and the usage text in errors; where the
// numbers go is decided by the switch in readCommand.
struct Syntax {
  const char* word;
  ScriptCommand::Kind kind;
  int numbers;    // numeric arguments
  bool needsText; // one word argument after the numbers
  const char* usage;
};

constexpr Syntax kSyntax[] = {
    {"wait", ScriptCommand::Kind::Wait, 1, false, "wait MS"},
    {"tap", ScriptCommand::Kind::Tap, 2, false, "tap X Y"},
    {"drag", ScriptCommand::Kind::Drag, 5, false, "drag X1 Y1 X2 Y2 MS"},
    {"pinch", ScriptCommand::Kind::Pinch, 9, false, "pinch AX1 AY1 BX1 BY1 AX2 AY2 BX2 BY2 MS"},
    {"key", ScriptCommand::Kind::Key, 0, true, "key NAME"},
    {"tilt", ScriptCommand::Kind::Tilt, 3, false, "tilt X Y Z"},
    {"screenshot", ScriptCommand::Kind::Screenshot, 0, true, "screenshot FILE.png"},
    {"dump", ScriptCommand::Kind::Dump, 0, true, "dump FILE.txt"},
    {"quit", ScriptCommand::Kind::Quit, 0, false, "quit"},
};

// stod stops at the first character it cannot use, so the length test refuses "12abc"; it also
// accepts "nan" and "inf", which isfinite turns down. Its exceptions, for no number or one out of
// range, become false.
bool readNumber(const std::string& word, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(word, &used);
    return used == word.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

std::optional<std::string> readCommand(const std::vector<std::string>& words, ScriptCommand& cmd) {
  const Syntax* syntax = nullptr;
  for (const auto& s : kSyntax) {
    if (words[0] == s.word) syntax = &s;
  }
  if (!syntax) return "unknown command '" + words[0] + "'";
  // The count must match exactly: tap needs 1 + 2 words and key 1 + 1, so a key or file name
  // cannot contain spaces.
  std::size_t expected = 1 + static_cast<std::size_t>(syntax->numbers) + (syntax->needsText ? 1 : 0);
  if (words.size() != expected) return std::string("expected '") + syntax->usage + "'";
  // Sized for pinch, the row with the most numbers; a longer command needs a larger array.
  double values[9] = {};
  for (int i = 0; i < syntax->numbers; ++i) {
    if (!readNumber(words[static_cast<std::size_t>(i) + 1], values[i])) {
      return "'" + words[static_cast<std::size_t>(i) + 1] + "' is not a number in '" + syntax->usage + "'";
    }
  }
  cmd.kind = syntax->kind;
  switch (cmd.kind) {
    case ScriptCommand::Kind::Wait: cmd.ms = values[0]; break;
    case ScriptCommand::Kind::Tap:
      cmd.x1 = values[0];
      cmd.y1 = values[1];
      break;
    case ScriptCommand::Kind::Tilt:
      cmd.x1 = values[0];
      cmd.y1 = values[1];
      cmd.x2 = values[2];
      break;
    case ScriptCommand::Kind::Drag:
      cmd.x1 = values[0];
      cmd.y1 = values[1];
      cmd.x2 = values[2];
      cmd.y2 = values[3];
      cmd.ms = values[4];
      break;
    case ScriptCommand::Kind::Pinch:
      // The script gives both starting points before both end points, while the fields are grouped
      // by finger, so the third and fourth numbers go to x3 and y3.
      cmd.x1 = values[0];
      cmd.y1 = values[1];
      cmd.x3 = values[2];
      cmd.y3 = values[3];
      cmd.x2 = values[4];
      cmd.y2 = values[5];
      cmd.x4 = values[6];
      cmd.y4 = values[7];
      cmd.ms = values[8];
      break;
    default: break;
  }
  const bool timed = cmd.kind == ScriptCommand::Kind::Wait || cmd.kind == ScriptCommand::Kind::Drag ||
                     cmd.kind == ScriptCommand::Kind::Pinch;
  if (timed && cmd.ms < 0) {
    return "a time cannot be negative";
  }
  if (cmd.ms > kMaxScriptTimeMs) return "a time cannot be longer than a day (86400000 ms)";
  if (syntax->needsText) cmd.text = words.back();
  return std::nullopt;
}

}  // namespace

ParsedScript parseInputScript(const std::string& text) {
  ParsedScript out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so errors name the line's place in the
    // whole text.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty() || parts[0][0] == '#') continue;
    ScriptCommand cmd;
    cmd.line = number;
    if (auto problem = readCommand(parts, cmd)) {
      out.error = ScriptError{number, "cannot read '" + line + "': " + *problem};
      // Drops the good lines read so far as well, so a caller that plays the list regardless runs
      // nothing.
      out.commands.clear();
      return out;
    }
    out.commands.push_back(std::move(cmd));
  }
  return out;
}

namespace {

// One finger's straight way from (x1, y1) to (x2, y2).
struct Way {
  TouchId id;
  double x1, y1, x2, y2;
};

// The fingers go down in order, move together once a frame and lift in
// order.
void playWays(const std::vector<Way>& ways, double ms, ScriptHost& host) {
  for (const Way& w : ways) host.fingerTouch(TouchPhase::Began, w.x1, w.y1, w.id);
  // Rounded up so that no step is longer than a frame: if a frame were 16 ms, 100 ms would make 7
  // steps of about 14.3 ms. At 0 ms there is still one step, straight to the end.
  int steps = std::max(1, static_cast<int>(std::ceil(ms / Runtime::kFrameMs)));
  for (int i = 1; i <= steps; ++i) {
    host.advance(ms / steps);
    double t = static_cast<double>(i) / steps;
    for (const Way& w : ways)
      host.fingerTouch(TouchPhase::Moved, w.x1 + (w.x2 - w.x1) * t, w.y1 + (w.y2 - w.y1) * t, w.id);
  }
  for (const Way& w : ways) host.fingerTouch(TouchPhase::Ended, w.x2, w.y2, w.id);
  // Gives the host one frame after the lift, before a following command such as a screenshot.
  host.advance(Runtime::kFrameMs);
}

}  // namespace

bool playInputScript(const std::vector<ScriptCommand>& commands, ScriptHost& host) {
  bool allWritten = true;
  for (const auto& c : commands) {
    // Asked only between commands, so a drag under way still lifts its finger.
    if (host.stopped()) return allWritten;
    switch (c.kind) {
      case ScriptCommand::Kind::Wait: host.advance(c.ms); break;
      case ScriptCommand::Kind::Tap:
        host.touch(TouchPhase::Began, c.x1, c.y1);
        host.advance(kTapHoldMs);
        host.touch(TouchPhase::Ended, c.x1, c.y1);
        host.advance(Runtime::kFrameMs);
        break;
      case ScriptCommand::Kind::Drag: playWays({{0, c.x1, c.y1, c.x2, c.y2}}, c.ms, host); break;
      case ScriptCommand::Kind::Pinch:
        playWays({{0, c.x1, c.y1, c.x2, c.y2}, {kScriptSecondFinger, c.x3, c.y3, c.x4, c.y4}}, c.ms, host);
        break;
      case ScriptCommand::Kind::Key:
        host.key(c.text);
        host.advance(Runtime::kFrameMs);
        break;
      case ScriptCommand::Kind::Tilt:
        host.tilt(c.x1, c.y1, c.x2);
        host.advance(Runtime::kFrameMs);
        break;
      case ScriptCommand::Kind::Screenshot:
        // A failed checkpoint is logged and remembered in the result, but the commands after it
        // still run.
        if (!host.screenshot(c.text)) {
          log::errorAlways("Script", "line " + std::to_string(c.line) + ": screenshot not written: " + c.text);
          allWritten = false;
        }
        break;
      case ScriptCommand::Kind::Dump:
        if (!host.dump(c.text)) {
          log::errorAlways("Script", "line " + std::to_string(c.line) + ": dump not written: " + c.text);
          allWritten = false;
        }
        break;
      case ScriptCommand::Kind::Quit: return allWritten;
    }
  }
  return allWritten;
}

}  // namespace engine
