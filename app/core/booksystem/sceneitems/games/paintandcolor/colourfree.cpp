/*
 * Sets up one optional character and accepts any colouring at the first check.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourfree.h"

#include "engine/core/log.h"

namespace zendra {

void ColourFree::buildCharacters() {
  XmlNodePtr spines = pItemXML ? pItemXML->child("spines") : nullptr;
  if (!spines) return;
  std::vector<XmlNodePtr> items = spines->childList("item");
  if (items.empty()) return;
  if (items.size() > 1) {
    engine::log::error("COLOUR FREE", "`spines` holds one character; the game \"" + pId + "\" uses the first");
  }
  // Without a colour animation the character has no stains to set up.
  if (addCharacter(items.front()) && !pCharacter.front().pAnimNames.color.empty()) initStains();
}

void ColourFree::initStains() {
  if (!pCharacter.empty()) initStains(pCharacter.front());
}

void ColourFree::checkResult() {
  if (pGameFinished) return;
  // Set before answering, so that a second check on the same drawing does nothing.
  pGameFinished = true;
  answerRight();
}

}  // namespace zendra
