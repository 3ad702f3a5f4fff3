#pragma once
// "core.booksystem.sceneitems.games.paintandcolor.spirograph": a drawing
// toy. The child drags the inner circle along the inside of the outer ring;
// it rolls without slipping and its pen hole draws the curve it traces (a
// hypotrochoid). The tool menu sets the paper colour ("paper"), chooses the
// inner circle ("spirograph", an option value "D,f": the diameter and the
// hole's distance from the centre as a fraction of it), the pen colour
// ("color") and clears the drawing ("reset").
//
// The circle's turn is the sum of the angle steps it was dragged through: a
// step over 50 degrees (a jump, or the step across angle 0 on every lap)
// counts as no step, so each lap traces the curve turned a little.
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/sceneitems/games/paintandcolor/drawingtoy.h"

namespace zendra {

struct SpirographGeometry {
  engine::Point pCenter;
  double pOuterRingRadius = 0;
  double pInnerCircleRadius = 0;
  double pInnerCirclePathRadius = 0;
  double pInnerCirclePerimeter = 0;
  double pInnerCirclePathPerimeter = 0;

  // rho / r: how far the circle turns for each degree it travels.
  double rollingRatio() const { return pInnerCirclePathRadius / pInnerCircleRadius; }
};

struct InnerCircle {
  engine::GroupPtr group;
  std::shared_ptr<engine::Circle> pHole;
  double pAngle = 0;                        // radians, 0 to under 2 pi
  std::optional<double> pOldAngle;          // radians
  std::optional<double> pAcumulatedAngle;   // degrees
  engine::Point grabOffset;
  bool focused = false;
};

class Spirograph : public DrawingToy {
 public:
  static constexpr double kMaxStepDegrees = 50;
  static constexpr double kHoleRadius = 5;
  static constexpr double kLineWidth = 2;
  static constexpr double kDragAlpha = 0.6;
  static constexpr double kRestAlpha = 0.2;
  static constexpr double kFadeMs = 500;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;

  void selectOption(const ToolOption& option) override;
  // Makes the inner circle of an option value "D,f"; a value that gives no
  // circle that fits inside the ring is refused, logged, and the current
  // circle stays.
  bool changeInnerCircle(const std::string& value);
  bool onTouchInternalCircle(const engine::TouchEvent& event);
  // Adds the pen hole's present point to the line at pCurrentLineIndex, or
  // starts a new line there.
  void paint();
  void reset() override;
  // The pen hole's centre in the game group's frame.
  engine::Point penPoint() const;

  std::shared_ptr<engine::Image> pOuterRingImage;
  SpirographGeometry pSpirograph;
  std::optional<InnerCircle> pInnerCircle;
  // 1-based position in pLines of the line the pen adds to; no line there
  // means the next point starts one.
  std::size_t pCurrentLineIndex = 0;

 private:
  void buildRing(const XmlNode& spirograph);
  void placeCircle(InnerCircle& circle);
  void moveCircle(InnerCircle& circle, engine::Point touch);
  void fade(const engine::DisplayObjectPtr& object, double alpha);
  void startNewLine() { pCurrentLineIndex = pLines.size() + 1; }

  std::string innerCircleImage_;
};

}  // namespace zendra
