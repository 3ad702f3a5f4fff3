#pragma once
// "core.libs.instructions.drag": a finger that drags from one point to
// another. A cycle fades the finger in at pFrom (300 ms), waits 300 ms and
// travels to pTo in duration + 300 ms; then it fades out (unless the way
// back is to stay visible) while it waits 300 ms, travels back in
// duration + 300 ms, and starts again. Each cycle reads pFrom and pTo anew,
// so a game that moves them changes the next cycle.
#include <memory>

#include "app/core/libs/instructions/gesturehint.h"
#include "engine/display/image.h"

namespace zendra::instructions {

struct DragParams {
  HintPoint from;  // a missing coordinate is the centre's
  engine::Point to;
  double duration = kDefaultDuration;
  bool backvisible = false;
  engine::Group* parent = nullptr;
};

class Drag final : public GestureHint {
 public:
  // The fingertip (the image's top-left corner) is at the given point.
  explicit Drag(const DragParams& params);
  ~Drag() override { destroy(); }

  void startAnimation() override;
  void step1();
  void step2();
  void hide() override;
  void destroy() override;

  // The start with the centre's coordinates filled in where the caller gave
  // none.
  engine::Point pFrom;
  engine::Point pTo;
  bool pBackVisible = false;

 private:
  // After the 300 ms wait, to the target in duration + 300 ms; then next.
  void travel(engine::Point target, void (Drag::*next)());
};

}  // namespace zendra::instructions
