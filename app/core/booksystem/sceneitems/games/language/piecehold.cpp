/*
 * Holds a dragged group under the finger: grab takes the touch focus and returns the finger's
 * offset, follow needs that offset for each move, and release gives up the focus and restores the
 * size.
 */
#include "app/core/booksystem/sceneitems/games/language/piecehold.h"

#include <utility>

#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra::piecehold {
namespace {

void scaleTo(const engine::GroupPtr& group, double scale) {
  engine::TransitionParams grow;
  grow.set("xScale", scale).set("yScale", scale);
  grow.time = kElasticMs;
  grow.easing = engine::easing::outElastic;
  gEngine->transitions().to(group, std::move(grow));
}

}  // namespace

engine::Point grab(const engine::GroupPtr& group, engine::Point finger, engine::TouchId touch) {
  gEngine->input().setFocus(group.get(), touch);
  group->toFront();
  // Ends any movement or scaling still running, which would otherwise work against the drag.
  gEngine->transitions().cancel(group.get());
  scaleTo(group, kGrowScale);
  // A finger at (120, 80) on a group at (100, 50) gives (20, 30).
  return {finger.x - group->x, finger.y - group->y};
}

void release(const engine::GroupPtr& group, engine::TouchId touch) {
  gEngine->input().setFocus(nullptr, touch);
  gEngine->transitions().cancel(group.get());
  scaleTo(group, 1);
}

void follow(engine::Group& group, engine::Point finger, engine::Point offset) {
  group.x = finger.x - offset.x;
  group.y = finger.y - offset.y;
}

}  // namespace zendra::piecehold
