/*
 * Ties each maths game class to the module name it is registered under, all in one function that
 * the owner of the registry calls. A new maths game needs its header included here and one call
 * with its class and its own name.
 */
#include "app/core/booksystem/sceneitems/games/maths/mathsgames.h"

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/maths/additionwithimages.h"
#include "app/core/booksystem/sceneitems/games/maths/chooseoperationjigsaw.h"
#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjects.h"
#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjectsboat.h"
#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjectstrain.h"
#include "app/core/booksystem/sceneitems/games/maths/football.h"
#include "app/core/booksystem/sceneitems/games/maths/matchoperations.h"
#include "app/core/booksystem/sceneitems/games/maths/operationpuzzle.h"
#include "app/core/booksystem/sceneitems/games/maths/countbasketballs.h"
#include "app/core/booksystem/sceneitems/games/maths/countitems.h"
#include "app/core/booksystem/sceneitems/games/maths/countitemsanddragnumber.h"
#include "app/core/booksystem/sceneitems/games/maths/domino.h"
#include "app/core/booksystem/sceneitems/games/maths/scalebalance.h"
#include "app/core/booksystem/sceneitems/games/maths/choosedoor.h"
#include "app/core/booksystem/sceneitems/games/maths/tapflyingoperation.h"
#include "app/core/booksystem/sceneitems/games/maths/series.h"
#include "app/core/booksystem/sceneitems/games/maths/seriesballons.h"
#include "app/core/booksystem/sceneitems/games/maths/serieshen.h"
#include "app/core/booksystem/sceneitems/games/maths/sportsequence.h"
#include "app/core/booksystem/sceneitems/games/maths/fromlisttoonecontainer.h"

namespace zendra {

// Several names are static std::string members of the game classes, such as Football::kGameModule,
// and are set up during static initialization. Call this from running code, not from the
// initializer of another global, where those strings may not be constructed yet.
void registerMathsGames(ItemRegistry& registry) {
  registerGameModule<maths::ChooseDoor>(registry, maths::ChooseDoor::kGameModule);
  registerGameModule<maths::ChooseOperationJigsaw>(registry, maths::ChooseOperationJigsaw::kGameModule);
  registerGameModule<maths::TapFlyingOperation>(registry, maths::TapFlyingOperation::kGameModule);
  // Drag-operation, drag-the-number and image-addition games.
  registerGameModule<maths::AdditionWithImages>(registry, maths::AdditionWithImages::kGameModule);
  // The constructor of MatchOperations copies the same constant into pGameModule, so the
  // registered name and the name the game carries cannot drift apart.
  registerGameModule<maths::MatchOperations>(registry, maths::MatchOperations::kGameModule);
  registerGameModule<maths::OperationPuzzle>(registry, maths::OperationPuzzle::kGameModule);
  registerGameModule<maths::DragNumberOfObjects>(registry, maths::DragNumberOfObjects::kGameModule);
  // The boat and train variants bring constants of their own, because kGameModule of
  // DragNumberOfObjects is already used by the call above.
  registerGameModule<maths::DragNumberOfObjectsBoat>(registry, maths::DragNumberOfObjectsBoat::kBoatModule);
  registerGameModule<maths::DragNumberOfObjectsTrain>(registry, maths::DragNumberOfObjectsTrain::kTrainModule);
  registerGameModule<maths::Football>(registry, maths::Football::kGameModule);
  // The three series games all report "maths.series".
  registerGameModule<maths::Series>(registry, "maths.series");
  // The key is written out here because it has to differ from the name the game reports:
  // "maths.seriesballons" and "maths.serieshen" select their own classes, although both report the
  // plain series name. Taking the key from the reported name would make the three collide.
  registerGameModule<maths::SeriesBallons>(registry, "maths.seriesballons");
  registerGameModule<maths::SeriesHen>(registry, "maths.serieshen");
  registerGameModule<maths::SportSequence>(registry, maths::SportSequence::kGameModule);
  registerGameModule<maths::FromListToOneContainer>(registry, maths::FromListToOneContainer::kGameModule);
  // Counting games.
  registerGameModule<maths::CountItems>(registry, maths::CountItems::kGameModule);
  registerGameModule<maths::CountItemsAndDragNumber>(registry, maths::CountItemsAndDragNumber::kGameModule);
  registerGameModule<maths::ScaleBalance>(registry, maths::ScaleBalance::kGameModule);
  registerGameModule<maths::Domino>(registry, maths::Domino::kGameModule);
  registerGameModule<maths::CountBasketballs>(registry, maths::CountBasketballs::kGameModule);
}

}  // namespace zendra
