/*
 * Hands one item registry in turn to the register functions of the games included here, so that a
 * single call makes the whole group known to it. It keeps no state of its own. A game added to the
 * group needs both its header above and its call in the function below.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortandclassifygames.h"

#include "app/core/booksystem/sceneitems/games/sortandclassify/fillthegaps.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/intruder.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/placeincoordinatesbycoloraddition.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortimagebynumbers.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortnumbersbyobjectsize.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/tidyup.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/woodconstruction.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/woodpuzzle.h"

namespace zendra {

void registerSortAndClassifyGames(ItemRegistry& registry) {
  registerFillTheGaps(registry);
  registerWoodPuzzle(registry);
  registerTidyUp(registry);
  // This call and the next register their class under its own kModule text, through
  // registerGameModule.
  registerSortImageByNumbers(registry);
  registerSortNumbersByObjectSize(registry);
  // The perception and building games are played by the sorting rooms.
  registerIntruder(registry);
  registerPlaceInCoordinatesByColorAddition(registry);
  registerWoodConstruction(registry);
}

}  // namespace zendra
