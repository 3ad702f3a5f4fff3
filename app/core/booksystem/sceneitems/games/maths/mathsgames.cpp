#include "app/core/booksystem/sceneitems/games/maths/mathsgames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/maths/chooseoperationjigsaw.h"
#include "app/core/booksystem/sceneitems/games/maths/choosedoor.h"
#include "app/core/booksystem/sceneitems/games/maths/tapflyingoperation.h"

namespace zendra {

void registerMathsGames(ItemRegistry& registry) {
  registerGameModule<maths::ChooseDoor>(registry, maths::ChooseDoor::kGameModule);
  registerGameModule<maths::ChooseOperationJigsaw>(registry, maths::ChooseOperationJigsaw::kGameModule);
  registerGameModule<maths::TapFlyingOperation>(registry, maths::TapFlyingOperation::kGameModule);
}

}  // namespace zendra
