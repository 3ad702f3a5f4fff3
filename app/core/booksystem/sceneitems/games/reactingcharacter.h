#pragma once
// "core.booksystem.sceneitems.games.reactingcharacter": the skeletal
// characters that some games show beside their board (the game element's
// `spines`/`item`, each naming its `@idle`, `@wrong` and `@finish`
// animations). They idle in a loop and react to the child's drops with one
// of the others, played once.
#include <string>
#include <vector>

#include "app/core/libs/displayextensions.h"
#include "app/core/libs/xmlnode.h"
#include "engine/display/group.h"

namespace zendra {

struct ReactingCharacter {
  ObjectFromXML built;
  std::string idle, wrong, finish;
};

// The animation name of one of a character's reactions.
using Reaction = std::string ReactingCharacter::*;

// The characters of the game element's `spines`, built into parent and
// idling; one that cannot be built is logged under the tag and left out.
std::vector<ReactingCharacter> buildReactingCharacters(const XmlNodePtr& gameXML, const std::string& resourcePath,
                                                       engine::Group* parent, const char* tag);

// The reaction once, then (with thenIdle) the idle in a loop.
void react(ReactingCharacter& character, Reaction reaction, bool thenIdle = true);

}  // namespace zendra
