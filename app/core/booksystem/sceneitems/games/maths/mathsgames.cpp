#include "app/core/booksystem/sceneitems/games/maths/mathsgames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerMathsGames(ItemRegistry& registry) {
  (void)registry;
}

}  // namespace zendra
