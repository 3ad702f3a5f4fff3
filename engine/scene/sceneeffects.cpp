/*
 * Finds scene effects by name and turns their poses into view properties. A pose gives its
 * position in screen sizes, so poseOnScreen() resolves it against the content area; placeView()
 * applies the result at once, while moveView() hands the same values to a transition.
 */
#include "engine/scene/sceneeffects.h"

#include <array>

namespace engine {
namespace {

// The fields run x, y, scale, alpha, so this pose keeps its full size and only turns transparent.
constexpr ViewPose kFaded{0, 0, 1, 0};
constexpr ViewPose kShrunk{0, 0, 0, 1};
constexpr ViewPose kShrunkFaded{0, 0, 0, 0};

ViewPose at(double x, double y) { return ViewPose{x, y, 1, 1}; }

const std::array<SceneEffect, 12>& effects() {
  // Built at the first call and kept until the program ends, so the pointers findSceneEffect()
  // returns stay valid.
  static const std::array<SceneEffect, 12> table{{
      {"fade", true, true, kFaded, kFaded, easing::linear},
      {"crossFade", false, true, kFaded, kFaded, easing::linear},
      {"zoomOutIn", true, true, kShrunk, kShrunk, easing::inOutQuad},
      {"zoomOutInFade", true, true, kShrunkFaded, kShrunkFaded, easing::inOutQuad},
      {"slideLeft", false, true, at(-1, 0), at(1, 0), easing::outQuad},
      {"slideRight", false, true, at(1, 0), at(-1, 0), easing::outQuad},
      {"slideUp", false, true, at(0, -1), at(0, 1), easing::outQuad},
      {"slideDown", false, true, at(0, 1), at(0, -1), easing::outQuad},
      {"fromLeft", false, false, {}, at(-1, 0), easing::outQuad},
      {"fromRight", false, false, {}, at(1, 0), easing::outQuad},
      {"fromTop", false, false, {}, at(0, -1), easing::outQuad},
      {"fromBottom", false, false, {}, at(0, 1), easing::outQuad},
  }};
  return table;
}

}  // namespace

// The name must match exactly, case included; an unknown one gives nullptr.
const SceneEffect* findSceneEffect(std::string_view name) {
  for (const auto& e : effects()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

ViewProperties poseOnScreen(const ViewPose& pose, const ContentArea& area) {
  // Scaling about the content's centre c keeps c in place: x = c (1 - s).
  const double cx = area.width / 2, cy = area.height / 2;
  // At scale 0.5 in a content width of 1000 the second term is 250, and the centre lands at 250 +
  // 500 * 0.5 = 500 again. At scale 1 it vanishes.
  return ViewProperties{pose.x * area.actualWidth() + cx * (1 - pose.scale),
                        pose.y * area.actualHeight() + cy * (1 - pose.scale), pose.scale, pose.alpha};
}

void placeView(DisplayObject& view, const ViewPose& pose, const ContentArea& area) {
  ViewProperties p = poseOnScreen(pose, area);
  view.x = p.x;
  view.y = p.y;
  view.xScale = view.yScale = p.scale;
  view.alpha = p.alpha;
}

bool moveView(Transitions& transitions, const DisplayObjectPtr& view, const ViewPose& pose, const ContentArea& area,
              double time, double delay, Easing easing) {
  ViewProperties p = poseOnScreen(pose, area);
  TransitionParams params;
  // These are the same five properties placeView() sets, so a view placed at one pose can be moved
  // fully to another.
  params.set("x", p.x).set("y", p.y).set("xScale", p.scale).set("yScale", p.scale).set("alpha", p.alpha);
  params.time = time;
  params.delay = delay;
  params.easing = easing;
  return transitions.to(view, std::move(params)) != 0;
}

}  // namespace engine
