#pragma once
// "core.libs.instructions.cut": a finger that slices with a trail. A cycle
// switches the trail on, fades the hint in (300 ms, after the start delay),
// moves the finger to pTo in duration + 300 ms after 300 ms more; then it
// switches the trail off, fades out while it waits 300 ms, moves back to
// pFrom in duration + 300 ms, and starts again without delay.
//
// While the trail is on, every frame draws a line 15 wide from each of the
// last trail points (at most 5) to the finger's current position; each line
// fades to nothing in 250 ms and goes. The lines' transitions carry the tag
// "cutinstructions".
#include <deque>
#include <memory>
#include <optional>

#include "app/core/libs/instructions/gesturehint.h"
#include "engine/core/signal.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace zendra::instructions {

struct CutParams {
  HintPoint from;  // a missing coordinate is the centre's
  engine::Point to;
  double duration = kDefaultDuration;
  engine::Group* parent = nullptr;
};

class Cut final : public GestureHint {
 public:
  static inline const std::string kLineTag = "cutinstructions";
  static constexpr std::size_t kTrailPoints = 5;
  static constexpr double kLineWidth = 15;
  static constexpr double kLineFadeMs = 250;

  explicit Cut(const CutParams& params);
  ~Cut() override { destroy(); }

  void startAnimation() override { startAnimation(0); }
  void startAnimation(double delay);
  void step1(double delay);
  void step2();
  // One frame of the trail.
  void enterFrame();
  void drawTrail();
  void hide() override;
  void destroy() override;

  engine::Point pFrom;
  engine::Point pTo;
  std::shared_ptr<engine::Image> pFinger;
  bool pTrailOn = false;
  std::deque<engine::Point> pTrail;

 private:
  std::optional<engine::ListenerId> frameStep_;
};

}  // namespace zendra::instructions
