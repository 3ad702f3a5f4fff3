/*
 * Binds three module names to the classes of the two listen-and-colour games and of tracing, so
 * that the registry can tell which class a name in the data stands for. Each name has to match the
 * data letter for letter.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/listenandtracegames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreferencewithsound.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreferencewithsoundspines.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/trace.h"

namespace zendra {

void registerListenAndTraceGames(ItemRegistry& registry) {
  registerGameModule<ColourAsReferenceWithSound>(registry, "paintandcolor.colourasreferencewithsound");
  registerGameModule<ColourAsReferenceWithSoundSpines>(registry, "paintandcolor.colourasreferencewithsoundspines");
  registerGameModule<Trace>(registry, "paintandcolor.trace");
}

}  // namespace zendra
