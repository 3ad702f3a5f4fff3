/*
 * Gives a drawing board its paper, its tool menu and its pen colour, and turns touch points into
 * the game group's frame. Menu choices travel through hooks to the concrete toy's selectOption and
 * reset. Some arrive while buildMenu is still running, so whatever selectOption changes has to be
 * built before it.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/drawingtoy.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "engine/core/log.h"

namespace zendra {

void DrawingToy::destroy() {
  // Goes before afterDestroy, so that no delayed submenu opening can fire once the teardown has
  // begun.
  pMenu.cancelTimers();
  afterDestroy();
}

engine::Color DrawingToy::penColour() const { return hex2rgb(pSelectedColor.value_or(kDefaultPenColour)); }

void DrawingToy::clearLines() { pLines = resetDisplayObjectsTable(pLines); }

void DrawingToy::buildPaper() {
  XmlNodePtr paper = pItemXML ? pItemXML->child("paper") : nullptr;
  if (!paper) {
    engine::log::error("DRAWING TOY", "the game \"" + pId + "\" has no paper");
    return;
  }
  pPaper = newImageFromXML(*paper, pResourcePath, pGameGroup.get(), pBasePath);
  pPaper->name = "paper";
}

void DrawingToy::buildMenu() {
  SlideOutToolMenu::Hooks hooks;
  hooks.isLocked = [this] { return pGameFinished; };
  hooks.selectOption = [this](const ToolOption& option) { selectOption(option); };
  hooks.reset = [this] { reset(); };
  pMenu.build(pItemXML ? pItemXML->child("menu") : nullptr, *pGameGroup, pResourcePath, pBasePath, std::move(hooks));
}

engine::Point DrawingToy::toGameGroup(const engine::TouchEvent& event) const {
  return pGameGroup->contentToLocal({event.x, event.y});
}

}  // namespace zendra
