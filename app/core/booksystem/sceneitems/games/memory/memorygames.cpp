#include "app/core/booksystem/sceneitems/games/memory/memorygames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerMemoryGames(ItemRegistry& registry) {
  (void)registry;
}

}  // namespace zendra
