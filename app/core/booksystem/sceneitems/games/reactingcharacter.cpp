/*
 * Creates the characters listed for a game, starts their idle loops, and later swaps in a one-off
 * animation. Both functions reach the animation through a cast to ActionTarget, so an item of
 * another kind is kept and shown but does not react.
 */
#include "app/core/booksystem/sceneitems/games/reactingcharacter.h"

#include "app/core/booksystem/actionsmanager.h"
#include "engine/core/log.h"

namespace zendra {

std::vector<ReactingCharacter> buildReactingCharacters(const XmlNodePtr& gameXML, const std::string& resourcePath,
                                                       engine::Group* parent, const char* tag) {
  std::vector<ReactingCharacter> characters;
  XmlNodePtr spines = gameXML ? gameXML->child("spines") : nullptr;
  if (!spines) return characters;
  for (const XmlNodePtr& itemXML : spines->childList("item")) {
    ObjectFromXML built = newObjectFromXML(itemXML, resourcePath, parent);
    if (!built) {
      engine::log::error(tag, "the character \"" + itemXML->attr("id", "") + "\" cannot be built");
      continue;
    }
    ReactingCharacter character{built, itemXML->attr("idle", ""), itemXML->attr("wrong", ""),
                                itemXML->attr("finish", "")};
    if (auto* target = dynamic_cast<ActionTarget*>(built.item.get())) target->setAnimation(character.idle, true);
    characters.push_back(std::move(character));
  }
  return characters;
}

void react(ReactingCharacter& character, Reaction reaction, bool thenIdle) {
  if (auto* target = dynamic_cast<ActionTarget*>(character.built.item.get())) {
    // The member pointer picks the name from this character, so one call such as react(c,
    // &ReactingCharacter::wrong) suits characters whose animations are named differently. Without
    // thenIdle nothing is queued after it.
    target->setAnimation(character.*reaction, false);
    if (thenIdle) target->addAnimation(character.idle, true, 0);
  }
}

}  // namespace zendra
