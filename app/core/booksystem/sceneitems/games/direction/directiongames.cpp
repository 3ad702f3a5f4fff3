#include "app/core/booksystem/sceneitems/games/direction/directiongames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerDirectionGames(ItemRegistry& registry) {
  (void)registry;
}

}  // namespace zendra
