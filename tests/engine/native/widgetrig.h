#pragma once
// What the widget tests run on: a headless runtime, a stage, the input
// system, fonts and the text input router, with touch helpers.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/display/fonts.h"
#include "engine/display/stage.h"
#include "engine/input/inputsystem.h"
#include "engine/native/textinput.h"

namespace engine::testing {

// "a b c" for the lines a, b and c.
inline std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
  return out;
}

struct WidgetRig {
  Runtime runtime;
  StagePtr stage = makeStage();
  InputSystem input{runtime, *stage};
  std::shared_ptr<FontRegistry> fonts = std::make_shared<FontRegistry>();
  std::shared_ptr<TextInputRouter> router = TextInputRouter::create(runtime);

  ~WidgetRig() { stage->removeSelf(); }

  // A touch down and up at one point, as a tap.
  void tap(double x, double y, TouchId id = 0) {
    input.touchNow(TouchPhase::Began, x, y, id);
    runtime.advance(Runtime::kFrameMs);
    input.touchNow(TouchPhase::Ended, x, y, id);
  }
  // A touch dragged from (x1, y1) to (x2, y2) in steps, one a frame; the
  // finger stays down at the end.
  void drag(double x1, double y1, double x2, double y2, int steps, TouchId id = 0) {
    input.touchNow(TouchPhase::Began, x1, y1, id);
    for (int i = 1; i <= steps; ++i) {
      runtime.advance(Runtime::kFrameMs);
      input.touchNow(TouchPhase::Moved, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, id);
    }
  }
};

}  // namespace engine::testing
