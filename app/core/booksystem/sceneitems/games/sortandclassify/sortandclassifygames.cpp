#include "app/core/booksystem/sceneitems/games/sortandclassify/sortandclassifygames.h"

#include "app/core/booksystem/sceneitems/games/sortandclassify/fillthegaps.h"

namespace zendra {

void registerSortAndClassifyGames(ItemRegistry& registry) { registerFillTheGaps(registry); }

}  // namespace zendra
