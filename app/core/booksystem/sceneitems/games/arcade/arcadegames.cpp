/*
 * Ties each arcade module name to the class that plays it. The AirHockey and FruitNinja
 * constructors set pGameModule to the same strings, so renaming one of those modules means
 * changing both places.
 */
#include "app/core/booksystem/sceneitems/games/arcade/arcadegames.h"

#include "app/core/booksystem/sceneitems/games/arcade/airhockey.h"
#include "app/core/booksystem/sceneitems/games/arcade/fruitninja.h"
#include "app/core/booksystem/sceneitems/games/arcade/moles.h"
#include "app/core/booksystem/sceneitems/games/arcade/simplebasket.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerArcadeGames(ItemRegistry& registry) {
  registerGameModule<SimpleBasket>(registry, "arcade.simplebasket");
  registerGameModule<AirHockey>(registry, "arcade.airhockey");
  registerGameModule<FruitNinja>(registry, "arcade.fruitninja");
  registerGameModule<Moles>(registry, "arcade.moles");
}

}  // namespace zendra
