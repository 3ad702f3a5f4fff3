/*
 * Ties each module name to its game class in the item registry passed in, with one template call
 * per name, so adding a game of this family takes its header and one more call here.
 */
#include "app/core/booksystem/sceneitems/games/memory/memorygames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/memory/listenandrecognize.h"
#include "app/core/booksystem/sceneitems/games/memory/memorizepositions.h"
#include "app/core/booksystem/sceneitems/games/memory/memory.h"
#include "app/core/booksystem/sceneitems/games/memory/pianola.h"
#include "app/core/booksystem/sceneitems/games/memory/shoplist.h"
#include "app/core/booksystem/sceneitems/games/memory/simon.h"
#include "app/core/booksystem/sceneitems/games/memory/sportsequence.h"
#include "app/core/booksystem/sceneitems/games/memory/tapbodypart.h"

namespace zendra {

void registerMemoryGames(ItemRegistry& registry) {
  // The string is the same one that Memory's constructor puts in pGameModule, so a rename has to
  // change both.
  registerGameModule<Memory>(registry, "memory.memory");
  registerGameModule<MemorizePositions>(registry, "memory.memorizepositions");
  registerGameModule<SportSequence>(registry, "memory.sportsequence");
  registerGameModule<Simon>(registry, "memory.simon");
  registerGameModule<ShopList>(registry, "memory.shoplist");
  // The music and listening games of the same family.
  registerGameModule<Pianola>(registry, "music.pianola");
  registerGameModule<ListenAndRecognize>(registry, "music.listenandrecognize");
  // The prefix is "nature." although the class header lies in the memory folder; the folder does
  // not decide the name.
  registerGameModule<TapBodyPart>(registry, "nature.tapbodypart");
}

}  // namespace zendra
