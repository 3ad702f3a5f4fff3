/*
 * Works out the scale from content to screen and keeps the top layer as the stage's last child.
 * makeStage attaches that layer; until then childrenChanged returns early.
 */
#include "engine/display/stage.h"

#include <algorithm>

namespace engine {

double ContentArea::scale() const {
  if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
  // Content of 320 x 480 on a 640 x 1200 screen gives 2 and 2.5: Letterbox takes 2 and fits
  // everything, ZoomEven takes 2.5 and fills the screen.
  double sx = screenWidth / width, sy = screenHeight / height;
  return rule == ScaleRule::ZoomEven ? std::max(sx, sy) : std::min(sx, sy);
}

ScaleRule scaleRuleFromName(const std::string& name) {
  return name == "zoomEven" ? ScaleRule::ZoomEven : ScaleRule::Letterbox;
}

Stage::Stage() : topLayer_(std::make_shared<Group>()) {
  topLayer_->name = "topLayer";
  anchorX = anchorY = 0;
}

void Stage::childrenChanged() {
  // The top layer is always the last child.
  if (reordering_ || !topLayer_ || topLayer_->parent() != this) return;
  if (numChildren() == 0 || child(numChildren() - 1) == topLayer_) return;
  // While this is set, a childrenChanged call caused by the insert returns at once instead of
  // recursing.
  reordering_ = true;
  insert(topLayer_);
  reordering_ = false;
}

StagePtr makeStage() {
  auto stage = std::make_shared<Stage>();
  stage->insert(stage->topLayerPtr());
  return stage;
}

}  // namespace engine
