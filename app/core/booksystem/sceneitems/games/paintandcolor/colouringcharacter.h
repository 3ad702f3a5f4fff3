#pragma once
// A skeletal character of the colouring games: an `item` of `spines` built
// through newObjectFromXML, with the names of the animations it plays as
// the child chooses, paints and is judged (`@idle`, `@wrong`, `@finish`,
// `@color`, `@paint`). Each reaction plays once on track 0 and then the
// idle animation loops again; a reaction the item does not name is left
// out.
#include <cstddef>
#include <optional>
#include <string>

#include "app/core/libs/displayextensions.h"
#include "app/core/libs/spineobject.h"
#include "app/core/libs/xmlnode.h"
#include "engine/display/group.h"

namespace zendra {

struct CharacterAnimations {
  std::string idle, wrong, finish, color, paint;
};

class ColouringCharacter {
 public:
  ColouringCharacter() = default;
  ColouringCharacter(ColouringCharacter&&) = default;
  ColouringCharacter& operator=(ColouringCharacter&&) = default;
  ColouringCharacter(const ColouringCharacter&) = delete;
  ColouringCharacter& operator=(const ColouringCharacter&) = delete;

  // Builds the character into parent with the game's resource path, loops
  // `@idle` on track 0 and brings it to the front. Nothing (logged) when
  // the item cannot be built; an item that is not a skeletal character is
  // shown but plays nothing (logged).
  static std::optional<ColouringCharacter> create(const XmlNodePtr& itemXML, const std::string& resourcePath,
                                                  engine::Group& parent);

  // Plays the animation once, then loops idle; an empty name does nothing.
  void play(const std::string& animation);
  // The skeleton of the character, null when it is gone or not skeletal.
  SpineObjectPtr spine() const { return spine_.lock(); }
  // The index of the named slot in the character's skeleton; nothing when
  // it has none of that name or is not skeletal.
  std::optional<std::size_t> slotIndex(const std::string& name) const;
  const XmlNodePtr& xml() const { return xml_; }
  // Releases the item the character was built from.
  void destroy();

  CharacterAnimations pAnimNames;

 private:
  ObjectFromXML object_;
  std::weak_ptr<SpineObject> spine_;
  XmlNodePtr xml_;
};

}  // namespace zendra
