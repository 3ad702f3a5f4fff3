/*
 * Binds the module names of the two drawing toys to their classes in the item registry, which must
 * happen before an item of either name is requested.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/drawingtoys.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/mandalas.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/spirograph.h"

namespace zendra {

void registerDrawingToys(ItemRegistry& registry) {
  registerGameModule<Mandalas>(registry, "paintandcolor.mandalas");
  registerGameModule<Spirograph>(registry, "paintandcolor.spirograph");
}

}  // namespace zendra
