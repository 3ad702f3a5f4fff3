#pragma once
// "core.libs.instructions.tap": a tapping hand, a skeletal character that
// plays its "animation" in a loop from the moment it is made; the hint only
// shows and hides it.
#include "app/core/libs/instructions/gesturehint.h"

namespace zendra::instructions {

struct TapParams {
  HintPoint position;  // a missing coordinate is the centre's
  double duration = kDefaultDuration;  // kept; the hand's own animation sets the pace
  engine::Group* parent = nullptr;
};

class Tap final : public GestureHint {
 public:
  static inline const std::string kAnimation = "animation";

  explicit Tap(const TapParams& params);
  ~Tap() override { destroy(); }

  void startAnimation() override;
  // At once; the hand's animation keeps running unseen.
  void hide() override;
  void destroy() override;
};

}  // namespace zendra::instructions
