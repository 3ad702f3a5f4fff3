#pragma once
// "core.libs.instructions.circulardrag": a finger that travels along an arc.
// The hint's group stands at the centre with the finger on the circle at
// the start angle; a cycle fades the group in (300 ms) and, after 300 ms,
// turns it through the arc in duration + 300 ms while the finger turns back
// by as much, so that it keeps its orientation on the way; then it fades
// out and turns back to the start in the same time, and starts again.
// Angles are in degrees, clockwise on screen: 0 is right of the centre,
// -90 above it.
#include <memory>

#include "app/core/libs/instructions/gesturehint.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace zendra::instructions {

struct CircularDragParams {
  engine::Point center;
  double radius = 0;
  double angle = -90;
  double maxangle = 90;
  double duration = kDefaultDuration;
  engine::Group* parent = nullptr;
};

class CircularDrag final : public GestureHint {
 public:
  explicit CircularDrag(const CircularDragParams& params);
  ~CircularDrag() override { destroy(); }

  void startAnimation() override;
  void step1();
  void step2();
  void hide() override;
  void destroy() override;

  engine::Point pCenter;
  double pRadius = 0;
  double pAngle = -90;
  double pMaxAngle = 90;
  std::shared_ptr<engine::Image> pFinger;

 private:
  void turn(double groupRotation, double fingerTurn, engine::Easing easing, void (CircularDrag::*next)());
};

}  // namespace zendra::instructions
