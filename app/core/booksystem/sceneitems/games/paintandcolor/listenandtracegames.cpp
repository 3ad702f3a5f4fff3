#include "app/core/booksystem/sceneitems/games/paintandcolor/listenandtracegames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

void registerListenAndTraceGames(ItemRegistry& registry) {
  (void)registry;
}

}  // namespace zendra
