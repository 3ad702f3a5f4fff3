#include "app/core/booksystem/sceneitems/games/language/languagegames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerLanguageGames(ItemRegistry& registry) {
  (void)registry;
}

}  // namespace zendra
