#include "app/core/booksystem/sceneitems/games/paintandcolor/paintandcolorgames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerPaintAndColorGames(ItemRegistry& registry) {
  (void)registry;
}

}  // namespace zendra
