#pragma once
// "core.libs.instructions.accelerometer": a device that tilts. With the
// animation type "ROTATION" the icon turns to 30 degrees and then rocks
// between -30 and 30 degrees, 1000 ms each way; with any other type its
// corners pull apart and back in a loop of eight 500 ms steps (4000 ms a
// cycle). The loop runs until destroy(); hide() only fades the icon.
#include <memory>
#include <string>

#include "app/core/libs/instructions/gesturehint.h"
#include "engine/display/image.h"

namespace zendra::instructions {

struct AccelerometerParams {
  HintPoint position;  // a missing coordinate is the centre's
  std::string animationtype;
  engine::Group* parent = nullptr;
};

class Accelerometer final : public GestureHint {
 public:
  static inline const std::string kRotation = "ROTATION";
  static constexpr double kWidth = 226;
  static constexpr double kHeight = 168;
  static constexpr double kAlpha = 0.8;
  static constexpr double kStepMs = 500;
  static constexpr int kWarpSteps = 8;

  explicit Accelerometer(const AccelerometerParams& params);
  ~Accelerometer() override { destroy(); }

  // Shows the icon at the alpha it has and starts the loop anew.
  void startAnimation() override;
  void hide() override;
  void destroy() override;

  std::string pAnimationType;
  std::shared_ptr<engine::Image> pIcon;

 private:
  void swing(double to);
  // Step 1 to 8 of the corner loop.
  void warp(int step);
};

}  // namespace zendra::instructions
