/*
 * Keeps one display object beating by chaining transitions: each beat's completion starts the next
 * while the object lives and the generation number it captured is current, and start() goes
 * through stop() first, so a pulse can move to another object at any time.
 */
#include "app/core/booksystem/sceneitems/games/memory/pulse.h"

#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra {

void Pulse::start(const engine::DisplayObjectPtr& object, double fromScale) {
  stop();
  object_ = object;
  fromScale_ = fromScale;
  running_ = true;
  if (object) object->xScale = object->yScale = fromScale;
  beat(kStartDelayMs);
}

void Pulse::beat(double delay) {
  auto object = object_.lock();
  if (!object || !gEngine || !running_) return;
  object->xScale = object->yScale = fromScale_;
  engine::TransitionParams grow;
  grow.set("xScale", 1).set("yScale", 1);
  grow.time = kBeatMs;
  grow.delay = delay;
  // A beat of an earlier pulse never starts the next one of a later pulse.
  grow.onComplete = [this, generation = std::weak_ptr<int>(generation_), mine = *generation_](engine::DisplayObject&) {
    auto current = generation.lock();
    if (current && *current == mine) beat(0);
  };
  gEngine->transitions().to(object, std::move(grow));
}

void Pulse::stop() {
  // Raised before the cancel, so a completion still arriving from the old beat finds another
  // number and starts nothing.
  ++*generation_;
  running_ = false;
  auto object = object_.lock();
  if (object) {
    if (gEngine) gEngine->transitions().cancel(object.get());
    object->xScale = object->yScale = 1;
  }
}

}  // namespace zendra
