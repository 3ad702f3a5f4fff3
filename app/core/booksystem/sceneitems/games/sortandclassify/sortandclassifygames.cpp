#include "app/core/booksystem/sceneitems/games/sortandclassify/sortandclassifygames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerSortAndClassifyGames(ItemRegistry& registry) {
  (void)registry;
}

}  // namespace zendra
