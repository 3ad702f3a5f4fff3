#include "app/core/booksystem/sceneitems/games/paintandcolor/colouringgames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerColouringGames(ItemRegistry& registry) {
  (void)registry;
}

}  // namespace zendra
