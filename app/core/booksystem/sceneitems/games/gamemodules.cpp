/*
 * Fills one item registry with seven families of games by calling their registration functions in
 * turn, each given that same registry; a further family becomes known through this function only
 * once its header is included and its call added here.
 */
#include "app/core/booksystem/sceneitems/games/gamemodules.h"

#include "app/core/booksystem/sceneitems/games/arcade/arcadegames.h"
#include "app/core/booksystem/sceneitems/games/direction/directiongames.h"
#include "app/core/booksystem/sceneitems/games/language/languagegames.h"
#include "app/core/booksystem/sceneitems/games/maths/mathsgames.h"
#include "app/core/booksystem/sceneitems/games/memory/memorygames.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/paintandcolorgames.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortandclassifygames.h"

namespace zendra {

void registerGameModules(ItemRegistry& registry) {
  registerPaintAndColorGames(registry);
  registerSortAndClassifyGames(registry);
  registerDirectionGames(registry);
  registerMemoryGames(registry);
  registerArcadeGames(registry);
  registerLanguageGames(registry);
  registerMathsGames(registry);
}

}  // namespace zendra
