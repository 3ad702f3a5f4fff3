/*
 * Confines a group's drawing and hits to the container's box; negative sizes become zero.
 */
#include "engine/display/container.h"

namespace engine {

Container::Container(double width, double height) : w_(std::max(0.0, width)), h_(std::max(0.0, height)) {}

bool Container::hitTest(Point content) const {
  if (!contentBounds().contains(content)) return false;
  return Group::hitTest(content);
}

void Container::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  Bounds clip = m.apply(selfBounds());
  // Returning before pushClip() keeps pushes and pops paired when the box is empty.
  if (clip.width() <= 0 || clip.height() <= 0) return;
  ctx.pushClip(clip);
  Group::drawSelf(ctx, m, alpha);
  ctx.popClip();
}

}  // namespace engine
