/*
 * Gathers the three groups of colouring, listening and drawing modules behind one call, so that a
 * caller fills the registry without knowing the single games.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/paintandcolorgames.h"

#include "app/core/booksystem/sceneitems/games/paintandcolor/colouringgames.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/drawingtoys.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/listenandtracegames.h"

namespace zendra {

void registerPaintAndColorGames(ItemRegistry& registry) {
  registerColouringGames(registry);
  registerListenAndTraceGames(registry);
  registerDrawingToys(registry);
}

}  // namespace zendra
