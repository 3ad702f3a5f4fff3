#include "app/core/booksystem/sceneitems/games/memory/memorygames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/memory/memorizepositions.h"
#include "app/core/booksystem/sceneitems/games/memory/memory.h"

namespace zendra {

void registerMemoryGames(ItemRegistry& registry) {
  registerGameModule<Memory>(registry, "memory.memory");
  registerGameModule<MemorizePositions>(registry, "memory.memorizepositions");
}

}  // namespace zendra
