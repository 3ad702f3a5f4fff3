/*
 * Builds a skeletal character from its XML element and plays its reactions. create() is the only
 * route by which the object gets a skeleton; play() and slotIndex() reach it through a weak
 * pointer, so on a default-made or non-skeletal character, or once the skeleton is gone, they do
 * nothing or find nothing.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/colouringcharacter.h"

#include "app/core/booksystem/sceneitems/spineobject.h"
#include "engine/core/log.h"

namespace zendra {

namespace {
constexpr const char* kTag = "COLOURING CHARACTER";
}

std::optional<ColouringCharacter> ColouringCharacter::create(const XmlNodePtr& itemXML, const std::string& resourcePath,
                                                             engine::Group& parent) {
  if (!itemXML) return std::nullopt;
  ColouringCharacter character;
  character.object_ = newObjectFromXML(itemXML, resourcePath, &parent);
  if (!character.object_) {
    engine::log::error(kTag, "the character \"" + itemXML->attr("id", "") + "\" cannot be built");
    return std::nullopt;
  }
  character.xml_ = itemXML;
  character.pAnimNames = {itemXML->attr("idle", ""), itemXML->attr("wrong", ""), itemXML->attr("finish", ""),
                          itemXML->attr("color", ""), itemXML->attr("paint", "")};
  // The cast fails for an item of another class and leaves spine_ empty. spine_ only watches the
  // skeleton and does not keep it alive.
  if (auto* item = dynamic_cast<SpineObjectItem*>(character.object_.item.get())) character.spine_ = item->pSpineObject;
  if (SpineObjectPtr spine = character.spine()) {
    spine->setAnimation(0, character.pAnimNames.idle, true);
  } else {
    engine::log::error(kTag, "the character \"" + itemXML->attr("id", "") + "\" is not a skeletal character");
  }
  character.object_.displayGroup->toFront();
  return character;
}

void ColouringCharacter::play(const std::string& animation) {
  SpineObjectPtr character = spine();
  if (animation.empty() || !character) return;
  character->setAnimation(0, animation, false);
  // Queued behind the reaction on the same track, so idle starts when it ends.
  character->addAnimation(0, pAnimNames.idle, true, 0);
}

std::optional<std::size_t> ColouringCharacter::slotIndex(const std::string& name) const {
  SpineObjectPtr character = spine();
  const engine::Skeleton* skeleton = character ? character->getSkeleton() : nullptr;
  // A null skeleton, an empty name and an unknown slot all end as a negative index.
  const int index = skeleton && !name.empty() ? skeleton->data().findSlot(name) : -1;
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void ColouringCharacter::destroy() { object_.destroy(); }

}  // namespace zendra
