// Shopping list: the list shown and hidden, goods dropped into the basket
// or flying back, and the check against the list.
#include "app/core/booksystem/sceneitems/games/memory/shoplist.h"

#include <set>

#include <gtest/gtest.h>

#include "app/musicgames/musicworld.h"

namespace zendra::testing {
namespace {

// By these coordinates the goods stand in a row at x 200, 400 and 600, y 300, and the nearest is
// about 566 units from the basket at 1000, 700, so a piece counts only when it is carried there.
// The default puzzle lists two of the three goods, which leaves one off the list for the
// wrong-basket test.
std::string shopXML(const std::string& puzzle = R"(<puzzle numobjects="2" maxquantity="3" expositiontime="1000"/>)") {
  std::string objects;
  const char* goods[] = {"apple", "banana", "milk"};
  for (int i = 0; i < 3; ++i) {
    const std::string g = goods[i], x = std::to_string(200 + 200 * i);
    objects += "<object width=\"120\" height=\"120\" left=\"" + x + "\" top=\"300\" totallisttextleft=\"" + x +
               "\" totallisttexttop=\"80\" userlistimg=\"music/shoplist/" + g +
               ".png\" userlistwidth=\"100\" userlistheight=\"100\" userlistleft=\"" + x +
               "\" userlisttop=\"400\" userlisttextleft=\"" + x + "\" userlisttexttop=\"500\">music/shoplist/" + g +
               ".png</object>";
  }
  return "<item type=\"game\" gamemodule=\"memory.shoplist\" iterations=\"2\">" +
         withSound(R"(<file id="snap" iscommonresource="1">sound/gamesnap.mp3</file>)") +
         R"(<checkbutton left="1200" top="850">checkbutton.png</checkbutton><puzzles>)" + puzzle +
         "</puzzles><objects>" + objects + R"(</objects>
           <notebook><objectnumber font="Andika-Bold" fontsize="60" color="#2f6fb3"/>
             <listok width="150" height="150">music/shoplist/listok.png</listok>
             <listko width="150" height="150">music/shoplist/listko.png</listko></notebook>
           <basket left="1000" top="700"/></item>)";
}

class ShopListTest : public ::testing::Test {
 protected:
  // Brings the game to the point where the basket takes goods: the list shows for the puzzle's
  // 1000 ms, then fades for kListFadeMs, and 100 ms are spare. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void startAndRemember() {
    game = world.buildMusicGame<ShopList>(shopXML());
    game->startGame();
    world.advance(1000 + ShopList::kListFadeMs + 100);
    ASSERT_FALSE(game->pShowingList);
  }
  // The shelf goods and pBasket are placed in the game group's coordinates, while the drag wants
  // content coordinates, so both ends of a drag pass through here.
  engine::Point onBoard(double x, double y) const { return game->pGameGroup->localToContent({x, y}); }
  // One piece of the good dragged from the shelf to a point of the board.
  void carry(int good, engine::Point to) {
    const auto& shelf = *game->pShelf[good - 1];
    world.dragFromTo(onBoard(shelf.x, shelf.y), onBoard(to.x, to.y));
    world.advance(ShopList::kIntoBasketMs + 100);
  }
  void intoBasket(int good, int pieces) {
    for (int i = 0; i < pieces; ++i) carry(good, game->pBasket);
  }
  int counter(int good) const { return game->pTotalList[good - 1].pNumber; }

  MusicWorld world;
  std::shared_ptr<ShopList> game;
};

TEST_F(ShopListTest, BothMarksShowFromBuildUntilTheFirstList) {
  game = world.buildMusicGame<ShopList>(shopXML());
  EXPECT_TRUE(game->pOK->isVisible);
  EXPECT_TRUE(game->pKO->isVisible);
  game->startGame();
  EXPECT_FALSE(game->pOK->isVisible);
  EXPECT_FALSE(game->pKO->isVisible);
  EXPECT_TRUE(game->pShowingList);
  EXPECT_EQ(game->pSolution.size(), 2u);
}

TEST_F(ShopListTest, ADropWithin300UnitsOfTheBasketGoesIn) {
  startAndRemember();
  struct Case {
    double dx, dy;
    int counted;
  };
  int expected = 0;
  // The limit is a circle with its edge included: 300 to the side counts and 301 does not. In the
  // last case both offsets are below 300, but the distance is about 300.1, so a check of each axis
  // alone would take it.
  for (const Case& c : {Case{300, 0, 1}, Case{301, 0, 0}, Case{0, -300, 1}, Case{-212.2, -212.2, 0}}) {
    carry(1, {game->pBasket.x + c.dx, game->pBasket.y + c.dy});
    expected += c.counted;
    EXPECT_EQ(counter(1), expected) << c.dx << ", " << c.dy;
  }
  // The copies are gone, in the basket or back on the shelf; the shelf keeps its good.
  world.advance(500);
  EXPECT_EQ(game->pGameGroup->findByName("creator"), nullptr);
  EXPECT_EQ(world.playsOf("sound/gamesnap.mp3"), 2);
}

TEST_F(ShopListTest, TheBasketIsRightOnlyWithTheListAndNothingElse) {
  startAndRemember();
  for (const ShopListEntry& entry : game->pSolution) intoBasket(entry.pId, entry.pNumber);
  // With two of three goods listed the search ends at 3 at the latest; for a list of goods 1 and 3
  // it stops at 2.
  int offList = 1;
  while (game->getSolutionFromId(offList)) ++offList;
  intoBasket(offList, 1);
  game->checkResult();
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_TRUE(game->pKO->isVisible);
  EXPECT_FALSE(game->pOK->isVisible);
  // The next round deals a new list after 2000 ms, and it counts as played.
  world.advance(ShopList::kWrongDelayMs + 50);
  EXPECT_EQ(game->pIteration, 2);
  EXPECT_TRUE(game->pShowingList);
  EXPECT_EQ(counter(1) + counter(2) + counter(3), 0);

  // The new list has to be gone before goods are carried, since a drop while it shows is not
  // taken.
  world.advance(1000 + ShopList::kListFadeMs + 100);
  for (const ShopListEntry& entry : game->pSolution) intoBasket(entry.pId, entry.pNumber);
  game->checkResult();
  // The lost round used up the first of the two iterations, so this win ends the game.
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_TRUE(game->pOK->isVisible);
  world.advance(2600);
  EXPECT_EQ(world.count("gameCompleted"), 1);
}

TEST_F(ShopListTest, NothingIsJudgedOrTakenWhileTheListShows) {
  game = world.buildMusicGame<ShopList>(shopXML());
  game->startGame();
  // Half of the 1000 ms exposure, so the list is still up for both the check and the drag.
  world.advance(500);
  game->checkResult();
  EXPECT_FALSE(game->pGameFinished);
  EXPECT_EQ(world.count("gameKO"), 0);
  EXPECT_FALSE(game->pKO->isVisible);
  const auto& shelf = *game->pShelf[0];
  world.dragFromTo(onBoard(shelf.x, shelf.y), onBoard(game->pBasket.x, game->pBasket.y));
  EXPECT_EQ(counter(1), 0);
}

TEST_F(ShopListTest, AListHoldsDifferentGoodsInQuantitiesFromOneToTheMost) {
  // All three goods are asked for, so a good listed twice would leave a round's set with fewer
  // than three numbers.
  game = world.buildMusicGame<ShopList>(shopXML(R"(<puzzle numobjects="3" maxquantity="3" expositiontime="0"/>)"));
  std::set<int> quantities;
  // Quantities are gathered over all the rounds: 30 rounds of 3 goods give 90 draws, enough for 1,
  // 2 and 3 to turn up if they are drawn evenly.
  for (int round = 0; round < 30; ++round) {
    game->startGame();
    std::set<int> goods;
    for (const ShopListEntry& entry : game->pSolution) {
      goods.insert(entry.pId);
      quantities.insert(entry.pNumber);
    }
    EXPECT_EQ(goods, (std::set<int>{1, 2, 3}));
  }
  EXPECT_EQ(quantities, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace zendra::testing
