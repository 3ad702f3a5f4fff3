#include "app/core/booksystem/sceneitems/games/direction/directiongames.h"

#include "app/core/booksystem/sceneitems/games/direction/colormazewitharrows.h"
#include "app/core/booksystem/sceneitems/games/direction/mazewitharrows.h"
#include "app/core/booksystem/sceneitems/games/direction/mazewithexample.h"

namespace zendra {

void registerDirectionGames(ItemRegistry& registry) {
  registerColorMazeWithArrows(registry);
  registerMazeWithArrows(registry);
  registerMazeWithExample(registry);
}

}  // namespace zendra
