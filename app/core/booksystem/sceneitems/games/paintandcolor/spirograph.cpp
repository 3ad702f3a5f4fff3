/*
 * Lets a small circle be dragged round the inside of a ring and draws the path of its pen hole as
 * lines. The ring is read before the menu is built, because a circle chosen there is checked
 * against the ring's radius. From then on a touch gives an angle, the angle places and turns the
 * circle, and the hole's resulting position is added to the current line. The geometry in
 * pSpirograph and the index pCurrentLineIndex link these steps: a new circle changes the first,
 * and a new circle or colour moves the second past the last line.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/spirograph.h"

#include <cmath>
#include <numbers>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SPIROGRAPH";
constexpr double kTwoPi = 2 * std::numbers::pi;

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

}  // namespace

engine::GroupPtr Spirograph::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                   engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  buildPaper();
  XmlNodePtr spirograph = itemXML ? itemXML->child("spirograph") : nullptr;
  if (spirograph) {
    buildRing(*spirograph);
  } else {
    engine::log::error(kTag, "the game \"" + id + "\" has no spirograph; nothing can be drawn");
  }
  // Choosing each tool's first option makes the first inner circle, above
  // the ring and below the menu.
  buildMenu();
  if (pMenu.pMenu) pMenu.pMenu->toFront();
  return pDisplayGroup;
}

void Spirograph::buildRing(const XmlNode& spirograph) {
  pSpirograph.pCenter = {toNumber(spirograph.attr("left")).value_or(0), toNumber(spirograph.attr("top")).value_or(0)};
  // A missing or unreadable radius becomes 0, and changeInnerCircle() then refuses every circle,
  // since no diameter lies between 0 and 0.
  pSpirograph.pOuterRingRadius = toNumber(spirograph.attr("outerringradius")).value_or(0);
  if (XmlNodePtr ring = spirograph.child("outerringimage")) {
    pOuterRingImage = newImageFromXML(*ring, pResourcePath, pGameGroup.get(), pBasePath);
    pOuterRingImage->name = "outerring";
    pOuterRingImage->x = pSpirograph.pCenter.x;
    pOuterRingImage->y = pSpirograph.pCenter.y;
  }
  if (XmlNodePtr inner = spirograph.child("innercircleimage")) innerCircleImage_ = inner->value();
}

// A new circle starts a new line so that no stroke joins the old hole to the new one; a refused
// circle leaves the current line going. A new colour needs a new line because paint() sets the
// stroke once, when it makes the line.
void Spirograph::selectOption(const ToolOption& option) {
  if (option.pAffects == "paper") {
    if (pPaper) pPaper->fill = hex2rgb(option.pValue);
  } else if (option.pAffects == "spirograph") {
    if (changeInnerCircle(option.pValue)) startNewLine();
  } else if (option.pAffects == "color") {
    pSelectedColor = option.pValue;
    startNewLine();
  }
}

bool Spirograph::changeInnerCircle(const std::string& value) {
  // A value that does not split into exactly two parts leaves both numbers empty and is refused
  // below.
  const std::vector<std::string> parts = tablehelper::explode(value, ",").value_or(std::vector<std::string>{});
  const auto diameter = parts.size() == 2 ? toNumber(std::optional<std::string>(parts[0])) : std::nullopt;
  const auto fraction = parts.size() == 2 ? toNumber(std::optional<std::string>(parts[1])) : std::nullopt;
  const double outer = pSpirograph.pOuterRingRadius;
  // The circle must roll inside the ring: 0 < D < 2R, or its turn would
  // divide by nothing or roll outside.
  if (!diameter || !fraction || !std::isfinite(*fraction) || !(*diameter > 0) || !(*diameter < 2 * outer)) {
    engine::log::error(kTag, "the inner circle \"" + value + "\" does not fit inside a ring of radius " +
                                 formatNumber(outer) + "; the circle stays as it was");
    return false;
  }
  const double d = *diameter;
  const double f = *fraction;
  // This is logged but not refused: the circle is still made. With D = 100 and f = 0.4 the hole
  // reaches 45 of the 50 allowed; with f = 0.46 it reaches 51 and is logged.
  if (f * d + kHoleRadius > d / 2) {
    engine::log::error(kTag, "the pen hole of the inner circle \"" + value + "\" lies outside the circle");
  }
  if (pInnerCircle && pInnerCircle->group) pInnerCircle->group->removeSelf();
  pInnerCircle.reset();
  // The path radius is what is left of the ring, so the circle touches it from inside. A ring of
  // 200 and D = 120 give r = 60, a path radius of 140 and a rolling ratio of about 2.33.
  pSpirograph.pInnerCircleRadius = d / 2;
  pSpirograph.pInnerCirclePathRadius = outer - d / 2;
  pSpirograph.pInnerCirclePerimeter = kTwoPi * pSpirograph.pInnerCircleRadius;
  pSpirograph.pInnerCirclePathPerimeter = kTwoPi * pSpirograph.pInnerCirclePathRadius;

  InnerCircle circle;
  circle.group = engine::make<engine::Group>(pGameGroup.get());
  circle.group->name = "innercircle";
  newImage(circle.group.get(), pResourcePath + innerCircleImage_, pBasePath, d, d);
  // The hole is a child of the group and off its centre, so turning the group carries the hole
  // round; D = 120 and f = 0.3 put it 36 units out.
  circle.pHole = engine::make<engine::Circle>(circle.group.get(), f * d, 0, kHoleRadius);
  circle.pHole->fill = engine::Color{1, 1, 1, 1};
  circle.group->alpha = kDragAlpha;
  placeCircle(circle);
  circle.group->touch().add([this](const engine::TouchEvent& event) { return onTouchInternalCircle(event); },
                            watch());
  pInnerCircle = std::move(circle);
  return true;
}

// The position comes from pAngle and the turn from pAcumulatedAngle, so a step counted as 0 still
// moves the circle but does not turn it. The minus sign makes it turn against its direction of
// travel, as a circle rolling inside a ring does: 90 degrees of travel at a ratio of 2 turn it by
// -180.
void Spirograph::placeCircle(InnerCircle& circle) {
  const double rho = pSpirograph.pInnerCirclePathRadius;
  circle.group->x = pSpirograph.pCenter.x + rho * std::cos(circle.pAngle);
  circle.group->y = pSpirograph.pCenter.y + rho * std::sin(circle.pAngle);
  circle.group->rotation = -pSpirograph.rollingRatio() * circle.pAcumulatedAngle.value_or(0);
}

void Spirograph::fade(const engine::DisplayObjectPtr& object, double alpha) {
  if (!object || !gEngine) return;
  // A fade still running would go on setting alpha against the new one.
  gEngine->transitions().cancel(object.get());
  engine::TransitionParams params;
  params.set("alpha", alpha);
  params.time = kFadeMs;
  gEngine->transitions().to(object, std::move(params));
}

bool Spirograph::onTouchInternalCircle(const engine::TouchEvent& event) {
  if (!pInnerCircle || !gEngine) return true;
  InnerCircle& circle = *pInnerCircle;
  const engine::Point at = toGameGroup(event);
  switch (event.phase) {
    case engine::TouchPhase::Began:
      gEngine->input().setFocus(circle.group.get(), event.id);
      circle.focused = true;
      // Keeps the distance between finger and centre, so the circle does not jump to the finger on
      // the first move.
      circle.grabOffset = {at.x - circle.group->x, at.y - circle.group->y};
      paint();
      circle.group->toFront();
      fade(circle.group, kDragAlpha);
      fade(pOuterRingImage, 1);
      if (!circle.pAcumulatedAngle) circle.pAcumulatedAngle = 0;
      break;
    case engine::TouchPhase::Moved:
      if (circle.focused) moveCircle(circle, at);
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (!circle.focused) break;
      circle.focused = false;
      gEngine->input().setFocus(nullptr, event.id);
      // At rest the circle lies just above the paper, under the ring, the
      // menu and the lines.
      circle.group->toBack();
      // Sent back after the circle, so the paper ends up lowest; in the other order it would cover
      // the circle.
      if (pPaper) pPaper->toBack();
      fade(circle.group, kRestAlpha);
      fade(pOuterRingImage, kRestAlpha);
      break;
  }
  return true;
}

// Just the direction from the ring's centre to the dragged point counts. However far in or out the
// finger strays, placeCircle() puts the circle back on its path.
void Spirograph::moveCircle(InnerCircle& circle, engine::Point touch) {
  if (!circle.pOldAngle) circle.pOldAngle = circle.pAngle;
  const engine::Point centre{touch.x - circle.grabOffset.x, touch.y - circle.grabOffset.y};
  double angle = std::atan2(centre.y - pSpirograph.pCenter.y, centre.x - pSpirograph.pCenter.x);
  // atan2 gives -pi to pi; the shift brings the lower half to the range pAngle uses, so -90
  // degrees becomes 270.
  if (angle < 0) angle += kTwoPi;
  double step = degrees(angle) - degrees(*circle.pOldAngle);
  // From 10 to 25 degrees the step is 15; from 350 to 10 it is -340 and counts as 0.
  if (std::abs(step) > kMaxStepDegrees) step = 0;
  circle.pAcumulatedAngle = circle.pAcumulatedAngle.value_or(0) + step;
  circle.pAngle = angle;
  placeCircle(circle);
  // Painting must follow placeCircle(), because penPoint() reads the hole's place from the display
  // objects.
  paint();
  circle.pOldAngle = angle;
  circle.group->toFront();
}

engine::Point Spirograph::penPoint() const {
  if (!pInnerCircle || !pInnerCircle->pHole) return {};
  return pGameGroup->contentToLocal(pInnerCircle->pHole->localToContent({0, 0}));
}

void Spirograph::paint() {
  if (!pInnerCircle) return;
  const engine::Point at = penPoint();
  if (pCurrentLineIndex >= 1 && pCurrentLineIndex <= pLines.size()) {
    pLines[pCurrentLineIndex - 1]->append(at.x, at.y);
    return;
  }
  auto line = engine::make<engine::Line>(pGameGroup.get(), at.x, at.y, at.x, at.y);
  line->stroke = penColour();
  line->strokeWidth = kLineWidth;
  line->name = "spiroline";
  pLines.push_back(line);
}

void Spirograph::reset() {
  clearLines();
  pCurrentLineIndex = 1;
}

}  // namespace zendra
