// The arcade games by their module names, and the draws they share.
#include "app/core/booksystem/sceneitems/games/arcade/arcadegames.h"

#include <gtest/gtest.h>

#include "app/core/booksystem/sceneitems/games/arcade/arcadedraws.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/libs/itemregistry.h"

namespace zendra::testing {
namespace {

TEST(ArcadeGamesTest, EachGameIsMadeByItsModuleAndReportsIt) {
  ItemRegistry registry;
  registerArcadeGames(registry);
  for (const char* module : {"arcade.airhockey", "arcade.fruitninja", "arcade.moles", "arcade.simplebasket"}) {
    // The registry key is the games prefix plus the module name. The cast gives null both when
    // nothing was made and when the item is no GameAbstract, so the assert comes before
    // pGameModule is read.
    auto game = std::dynamic_pointer_cast<GameAbstract>(registry.create(ItemRegistry::kGamesModule + module));
    ASSERT_TRUE(game) << module;
    EXPECT_EQ(game->pGameModule, module);
  }
}

TEST(ArcadeDrawsTest, ARangeWithoutRoomGivesItsLowEnd) {
  engine::Random random(7);
  struct Case {
    double low, high;
    double least, most;
  };
  // With room above it the low end is left out: 300..600 gives 301 to 600, and 10..11 can only
  // give 11. Equal ends, reversed ends and 0..0.5 leave no whole step above the low end, so the
  // low end itself comes back, as 800 does for 800..200.
  for (const Case& c : {Case{300, 600, 301, 600}, Case{500, 500, 500, 500}, Case{800, 200, 800, 800},
                        Case{10, 11, 11, 11}, Case{0, 0.5, 0, 0}}) {
    for (int i = 0; i < 200; ++i) {
      const double drawn = arcade::drawAbove(random, c.low, c.high);
      ASSERT_GE(drawn, c.least) << c.low << ".." << c.high;
      ASSERT_LE(drawn, c.most) << c.low << ".." << c.high;
    }
  }
  EXPECT_EQ(arcade::drawBetween(random, 9, 3), 9);
  // Unlike drawAbove, drawBetween includes its low end, so 1 and 4 must both turn up within the
  // 400 draws.
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 400; ++i) {
    const double drawn = arcade::drawBetween(random, 1, 4);
    sawLow = sawLow || drawn == 1;
    sawHigh = sawHigh || drawn == 4;
  }
  EXPECT_TRUE(sawLow && sawHigh) << "both ends may come";
}

}  // namespace
}  // namespace zendra::testing
