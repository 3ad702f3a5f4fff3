#include "app/core/booksystem/sceneitems/games/arcade/arcadegames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerArcadeGames(ItemRegistry& registry) {
  (void)registry;
}

}  // namespace zendra
