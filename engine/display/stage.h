#pragma once
// The root of the display tree. Scenes and loose objects go below the top
// layer, which stays above every scene and overlay. The stage also knows the
// content area (design units) and how it is letter-boxed into the screen.
#include <memory>
#include <string>

#include "engine/display/group.h"

namespace engine {

// How the content area maps onto the screen. Letterbox: the whole area
// fits and the margins show more of the design space; ZoomEven: the area
// fills the screen and what overflows is cut off.
enum class ScaleRule { Letterbox, ZoomEven };
ScaleRule scaleRuleFromName(const std::string& name);  // unknown -> Letterbox

struct ContentArea {
  double width = 1332, height = 960;   // design units
  int screenWidth = 1332, screenHeight = 960;  // pixels
  ScaleRule rule = ScaleRule::Letterbox;
  // Pixels per design unit, the same on both axes.
  double scale() const;
  // The visible part of design space: may be larger than the content area.
  double actualWidth() const { return screenWidth / scale(); }
  double actualHeight() const { return screenHeight / scale(); }
  // Design coordinates of the screen's top-left corner (0 or negative).
  double screenOriginX() const { return (width - actualWidth()) / 2; }
  double screenOriginY() const { return (height - actualHeight()) / 2; }
  Point screenToContent(double px, double py) const {
    return {px / scale() + screenOriginX(), py / scale() + screenOriginY()};
  }
};

class Stage : public Group {
 public:
  Stage();
  std::string typeName() const override { return "stage"; }

  Group& topLayer() { return *topLayer_; }
  const GroupPtr& topLayerPtr() const { return topLayer_; }

  ContentArea& contentArea() { return area_; }
  const ContentArea& contentArea() const { return area_; }

  // Not part of the tree's geometry: the stage is never moved.
  Matrix localMatrix() const override { return {}; }
  Bounds boundsInParent() const override { return selfBounds(); }

  void childrenChanged() override;

 private:
  GroupPtr topLayer_;
  ContentArea area_;
  bool reordering_ = false;
};

using StagePtr = std::shared_ptr<Stage>;

// Stages are made through this so that the top layer lies in the tree.
StagePtr makeStage();

}  // namespace engine
