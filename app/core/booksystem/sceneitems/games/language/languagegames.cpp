#include "app/core/booksystem/sceneitems/games/language/languagegames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/language/completeword.h"
#include "app/core/booksystem/sceneitems/games/language/createwordfromsyllables.h"
#include "app/core/booksystem/sceneitems/games/language/dragnumbersyllables.h"

namespace zendra {

void registerLanguageGames(ItemRegistry& registry) {
  registerGameModule<CompleteWord>(registry, CompleteWord::kModule);
  registerGameModule<CreateWordFromSyllables>(registry, CreateWordFromSyllables::kModule);
  registerGameModule<DragNumberSyllables>(registry, DragNumberSyllables::kModule);
}

}  // namespace zendra
