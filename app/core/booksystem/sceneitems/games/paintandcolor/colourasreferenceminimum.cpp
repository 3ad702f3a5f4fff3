/*
 * Adds a check button that stays shrunk until enough paints have been made in the round. The base
 * game calls onAreaPainted after each painting tap; this counts the tap and, past the limit, grows
 * the button. nextIteration resets the count and hides the button again.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreferenceminimum.h"

#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

engine::GroupPtr ColourAsReferenceMinimum::build(const std::string& id, const XmlNodePtr& itemXML,
                                                 const std::string& resourcePath, engine::BaseFolder basePath,
                                                 SceneItem* parentItem) {
  // The base build runs first, because the button is looked up right after it.
  engine::GroupPtr group = ColourAsReference::build(id, itemXML, resourcePath, basePath, parentItem);
  if (checkButtonGroup()) {
    hideCheckButton();
  } else {
    engine::log::error("COLOUR AS REFERENCE", "the game \"" + id + "\" has no `checkbutton` to show after six paints");
  }
  return group;
}

void ColourAsReferenceMinimum::nextIteration() {
  pPaints = 0;
  hideCheckButton();
  ColourAsReference::nextIteration();
}

void ColourAsReferenceMinimum::hideCheckButton() {
  engine::GroupPtr button = checkButtonGroup();
  if (!button) return;
  // A grow still running would bring it back.
  if (gEngine) gEngine->transitions().cancel(button.get());
  button->xScale = button->yScale = kHiddenScale;
}

void ColourAsReferenceMinimum::onAreaPainted() {
  ++pPaints;
  engine::GroupPtr button = checkButtonGroup();
  // The button appears on the first paint beyond kPaintsBeforeCheck. Taps are counted, not areas,
  // so repainting one area counts each time.
  if (pPaints <= kPaintsBeforeCheck || !button || !gEngine) return;
  // Each later paint starts a new grow, so the one still running is cancelled first.
  gEngine->transitions().cancel(button.get());
  engine::TransitionParams grow;
  grow.set("xScale", 1).set("yScale", 1);
  grow.time = kGrowMs;
  grow.easing = engine::easing::outElastic;
  gEngine->transitions().to(button, std::move(grow));
}

engine::GroupPtr ColourAsReferenceMinimum::checkButtonGroup() const {
  return pCheckButton ? pCheckButton->pDisplayGroup : nullptr;
}

}  // namespace zendra
