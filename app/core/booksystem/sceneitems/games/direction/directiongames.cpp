/*
 * Passes one registry through the register function of each direction game, so that a single call
 * makes them all known to it. A game added to this folder needs both its include and its call
 * here, or this function will not register it.
 */
#include "app/core/booksystem/sceneitems/games/direction/directiongames.h"

#include "app/core/booksystem/sceneitems/games/direction/clock.h"
#include "app/core/booksystem/sceneitems/games/direction/colormazewitharrows.h"
#include "app/core/booksystem/sceneitems/games/direction/mazewitharrows.h"
#include "app/core/booksystem/sceneitems/games/direction/mazewithexample.h"
#include "app/core/booksystem/sceneitems/games/direction/mazewithgravity.h"
#include "app/core/booksystem/sceneitems/games/direction/shortestpath.h"
#include "app/core/booksystem/sceneitems/games/direction/simetrycolordots.h"

namespace zendra {

void registerDirectionGames(ItemRegistry& registry) {
  registerColorMazeWithArrows(registry);
  registerMazeWithArrows(registry);
  registerMazeWithExample(registry);
  registerMazeWithGravity(registry);
  registerShortestPath(registry);
  registerClock(registry);
  registerSimetryColorDots(registry);
}

}  // namespace zendra
