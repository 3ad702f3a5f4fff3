/*
 * Draws a vertical bar from four stacked rounded rectangles and shows progress by animating the
 * vertical scale of one of them. update and updatePercent work out a target scale and hand it to
 * moveTo, while reset sets the scale directly. build comes before them, since they do nothing
 * until pBar exists.
 */
#include "app/core/booksystem/sceneitems/progressbar.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "engine/system/engine.h"


namespace zendra {
namespace {

std::shared_ptr<engine::RoundedRect> roundedRect(engine::Group& group, double x, double y, double width, double height,
                                                 double radius) {
  return engine::make<engine::RoundedRect>(&group, x, y, width, height, radius);
}

}  // namespace

ProgressBar::ProgressBar() {
  pType = kType;
  pId = "0";
  pDisplayGroup = std::make_shared<engine::Group>();
}

engine::GroupPtr ProgressBar::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                    engine::BaseFolder basePath, SceneItem* parentItem) {
  pId = id;
  pParentItem = parentItem;
  pItemXML = itemXML;
  pResourcePath = resourcePath;
  pBasePath = basePath;
  double width = kDefaultWidth, height = kDefaultHeight;
  if (itemXML) {
    width = toNumber(itemXML->attr("width")).value_or(kDefaultWidth);
    height = toNumber(itemXML->attr("height")).value_or(kDefaultHeight);
  }
  engine::Group& group = *pDisplayGroup;

  auto shadow = roundedRect(group, 3, 3, width + 10, height + 10, 15);
  shadow->fill = hex2rgb("#000000").withAlpha(0.5);
  auto backing = roundedRect(group, 0, 0, width + 10, height + 10, 10);
  backing->fill = hex2rgb("#ffffff");
  // Anchored at its bottom edge, so that its vertical scale grows it upward.
  pBar = roundedRect(group, 0, height / 2, width, height, 10);
  // With height 460 the foot stays at y 230, and a full bar reaches up to 230 - 460 = -230.
  pBar->anchorY = 1;
  pBar->fill = hex2rgb("#cf3475");
  auto frame = roundedRect(group, 0, 0, width, height, 3);
  // A clear fill, since this rectangle lies over the bar and would hide it.
  frame->fill = engine::Color{0, 0, 0, 0};
  frame->stroke = hex2rgb("#e289b9");
  frame->strokeWidth = 10;

  pEndSize = height;
  return pDisplayGroup;
}

void ProgressBar::reset() {
  if (!pBar) return;
  // A move still running would carry the scale away from empty again.
  if (gEngine) gEngine->transitions().cancel(pBar.get());
  pBar->yScale = kEmpty;
}

void ProgressBar::update(std::optional<double> iteration, std::optional<double> maxIterations) {
  if (!pBar || destroyed_) return;
  const double done = iteration.value_or(1);
  const double of = maxIterations.value_or(1);
  // Nothing to divide by: the bar stays where it is rather than taking a
  // meaningless fill.
  if (!(of > 0) || !std::isfinite(done) || !std::isfinite(of)) return;
  // Where the top stands before it moves.
  const double top = pBar->y - pEndSize * pBar->yScale;
  // Three of five gives 0.6, and six of five is capped at 1.
  moveTo(std::clamp(done / of, kLowest, 1.0));
  // At scale 0.4 with the default height, the stars start at 230 - 460 * 0.4 = 46.
  if (pShowParticles) burstStars(top);
}

void ProgressBar::updatePercent(double percent) {
  if (!pBar || destroyed_ || !std::isfinite(percent)) return;
  // Counts from the scale shown now, not from the target of a running move: 10 percent added while
  // the bar passes 0.3 on its way to 0.5 ends at 0.4.
  moveTo(std::clamp(pBar->yScale + percent / 100, kLowest, 1.0));
}

void ProgressBar::moveTo(double scale) {
  if (!gEngine) return;
  gEngine->transitions().cancel(pBar.get());
  engine::TransitionParams params;
  params.set("yScale", scale);
  params.time = kMoveMs;
  params.easing = engine::easing::outQuad;
  gEngine->transitions().to(pBar, std::move(params));
}

void ProgressBar::burstStars(double y) {
  engine::EmitterPtr stars = particledesigner::newEmitter(kStarsFile);
  if (!stars) return;
  stars->x = pBar->x;
  stars->y = y;
  pDisplayGroup->insert(stars);
}

void ProgressBar::destroy() {
  if (destroyed_) return;
  // Set first, so that a repeated destroy or an update during the teardown returns at once.
  destroyed_ = true;
  // Only the app's transitions: the scene manager runs its effects on a set
  // of its own, so a bar that goes with its scene leaves the scene change
  // running.
  if (gEngine) gEngine->transitions().cancelAll();
  if (pDisplayGroup) {
    // removeSelf has to shrink the group for this loop to end.
    while (pDisplayGroup->numChildren() > 0) {
      pDisplayGroup->child(pDisplayGroup->numChildren() - 1)->removeSelf();
    }
    pDisplayGroup->removeSelf();
  }
  pBar.reset();
}

void registerProgressBarItem(ItemRegistry& registry) {
  registry.addItemType(ProgressBar::kType, [] { return std::make_shared<ProgressBar>(); });
}

}  // namespace zendra
