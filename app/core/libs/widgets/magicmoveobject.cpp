#include "app/core/libs/widgets/magicmoveobject.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {

MagicMoveObject::MagicMoveObject(engine::DisplayObjectPtr object) : object_(std::move(object)) {
  anchorChildren = true;
  if (!object_) {
    engine::log::error("MAGIC MOVE OBJECT", "no object to wrap; an empty group stands in");
    object_ = std::make_shared<engine::Rect>(0, 0, 0, 0);
  }
  insert(object_);
  placeObject();
  if (gEngine) {
    // The trail's texture is named from the resource folder, as the loader reads it.
    emitter_ = particledesigner::newEmitter(kTrail);
  }
  if (emitter_) {
    emitter_->x = object_->width() / 2;
    emitter_->y = object_->height() / 2;
    emitter_->stop();
    insert(0, emitter_);
  }
}

void MagicMoveObject::placeObject() {
  // The object's box keeps its top-left corner at the group's origin, so
  // moving the pivot never moves the object.
  object_->x = object_->anchorX * object_->width();
  object_->y = object_->anchorY * object_->height();
}

void MagicMoveObject::changeAnchorPoint(double px, double py) {
  double w = object_->width(), h = object_->height();
  if (w <= 0 || h <= 0) return;
  object_->anchorX = (px + w / 2) / w;
  object_->anchorY = (py + h / 2) / h;
  placeObject();
}

void MagicMoveObject::setEmitting(bool on) {
  if (!emitter_) return;
  bool playing = emitter_->state() == engine::Emitter::State::Playing;
  if (on && !playing) emitter_->start();
  if (!on && playing) emitter_->stop();
}

void MagicMoveObject::frame() {
  double moved = hasLastX_ ? x - lastX_ : 0;
  lastX_ = x;
  hasLastX_ = true;
  steps_.push_back(-std::clamp(moved, -kMaxStep, kMaxStep));
  if (steps_.size() > kSteps) steps_.pop_front();
  double mean = std::accumulate(steps_.begin(), steps_.end(), 0.0) / static_cast<double>(steps_.size());

  // 0 when held at the middle, 1 at the top or bottom edge.
  double reach = std::min(1.0, std::abs(2 * object_->anchorY - 1));
  double target = object_->anchorY > 0.5 ? mean : -mean;
  target = std::clamp(target, -kMaxTilt * reach, kMaxTilt * reach);

  double& rotation = object_->rotation;
  double speed;
  if (mean == 0) {
    speed = std::abs(rotation) / 3;
    if (++idleFrames_ > kIdleFramesToStop) setEmitting(false);
  } else {
    speed = 3 * std::abs(mean) / kMaxStep;
    idleFrames_ = 0;
    setEmitting(true);
  }
  // Towards the target, never past it: passing it would make the object
  // shake about its tilt while it is dragged steadily.
  if (rotation < target) rotation = std::min(target, rotation + speed);
  else if (rotation > target) rotation = std::max(target, rotation - speed);
  if (target == 0 && std::abs(rotation) < 1) rotation = 0;
}

std::shared_ptr<MagicMoveObject> newMagicMoveObject(const MagicMoveParams& params) {
  auto wrapper = std::make_shared<MagicMoveObject>(params.displayObject);
  if (params.parent) params.parent->insert(wrapper);
  if (gEngine) {
    std::weak_ptr<MagicMoveObject> weak = wrapper;
    gEngine->runtime().addFrameStep(
        engine::FramePhase::EnterFrame,
        [weak](const engine::FrameEvent&) {
          if (auto self = weak.lock()) self->frame();
        },
        wrapper->watch());
  }
  return wrapper;
}

}  // namespace zendra
