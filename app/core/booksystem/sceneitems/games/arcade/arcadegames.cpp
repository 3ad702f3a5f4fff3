#include "app/core/booksystem/sceneitems/games/arcade/arcadegames.h"

#include "app/core/booksystem/sceneitems/games/arcade/simplebasket.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerArcadeGames(ItemRegistry& registry) { registerGameModule<SimpleBasket>(registry, "arcade.simplebasket"); }

}  // namespace zendra
