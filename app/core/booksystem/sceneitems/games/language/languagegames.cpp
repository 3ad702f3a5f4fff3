/*
 * Ties the module names of the word games to the classes that play them. The full headers are
 * needed because registerGameModule is instantiated with each class. A new word game needs both
 * its include and a line in the function below.
 */
#include "app/core/booksystem/sceneitems/games/language/languagegames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/language/addtocreatesyllable.h"
#include "app/core/booksystem/sceneitems/games/language/chooseimage.h"
#include "app/core/booksystem/sceneitems/games/language/completeword.h"
#include "app/core/booksystem/sceneitems/games/language/createwordfromsyllables.h"
#include "app/core/booksystem/sceneitems/games/language/crosswords.h"
#include "app/core/booksystem/sceneitems/games/language/dragnumbersyllables.h"
#include "app/core/booksystem/sceneitems/games/language/findthem.h"
#include "app/core/booksystem/sceneitems/games/language/findwords.h"
#include "app/core/booksystem/sceneitems/games/language/letterwordsyllable.h"
#include "app/core/booksystem/sceneitems/games/language/placefirstletter.h"
#include "app/core/booksystem/sceneitems/games/language/selectcorrectsyllable.h"
#include "app/core/booksystem/sceneitems/games/language/sortalphabetically.h"
#include "app/core/booksystem/sceneitems/games/language/sortwords.h"
#include "app/core/booksystem/sceneitems/games/language/traceshapes/traceshapes.h"

namespace zendra {

// Each key is the class's own kModule, the name that an item gives in its gamemodule attribute,
// such as "language.findthem". Taking it from the class keeps it equal to the pGameModule that
// games like FindThem set in their constructors. Where kModule is a std::string built at program
// start, as in FindThem, calling this from another file's static initialiser could read it too
// early.
void registerLanguageGames(ItemRegistry& registry) {
  registerGameModule<CompleteWord>(registry, CompleteWord::kModule);
  registerGameModule<CreateWordFromSyllables>(registry, CreateWordFromSyllables::kModule);
  registerGameModule<DragNumberSyllables>(registry, DragNumberSyllables::kModule);
  registerGameModule<AddToCreateSyllable>(registry, AddToCreateSyllable::kModule);
  registerGameModule<PlaceFirstLetter>(registry, PlaceFirstLetter::kModule);
  registerGameModule<LetterWordSyllable>(registry, LetterWordSyllable::kModule);
  registerGameModule<FindThem>(registry, FindThem::kModule);
  registerGameModule<FindWords>(registry, FindWords::kModule);
  registerGameModule<SelectCorrectSyllable>(registry, SelectCorrectSyllable::kModule);
  registerGameModule<ChooseImage>(registry, ChooseImage::kModule);
  registerGameModule<SortAlphabetically>(registry, SortAlphabetically::kModule);
  registerGameModule<SortWords>(registry, SortWords::kModule);
  registerGameModule<CrossWords>(registry, CrossWords::kModule);
  registerGameModule<TraceShapes>(registry, TraceShapes::kModule);
}

}  // namespace zendra
