/*
 * Ties three module names to the classes that play them, so that the registry can make each game
 * from its name. The listen-and-colour classes are not among them.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/colouringgames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreference.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreferenceminimum.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourfree.h"

namespace zendra {

void registerColouringGames(ItemRegistry& registry) {
  registerGameModule<ColourAsReference>(registry, "paintandcolor.colourasreference");
  registerGameModule<ColourAsReferenceMinimum>(registry, "paintandcolor.colourasreferenceminimum");
  registerGameModule<ColourFree>(registry, "paintandcolor.colourfree");
}

}  // namespace zendra
