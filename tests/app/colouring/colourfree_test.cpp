// Free colouring: every check is right, the palette's smaller disc, the
// one character and its stains.
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourfree.h"

#include <gtest/gtest.h>

#include "colouringworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// Plays free colouring from the first drawing to the end and compares the events, the characters'
// animations and the area ids. Each game here has two iterations, so the first check sends
// gameIterationOK and the end of the second brings gameCompleted. Between them the input is locked
// until the next drawing arrives, which the tests reach by advancing 2500 ms.
const std::string kSquares = ColouringWorld::drawingsXML(R"(<drawing id="squares"/>)");

class ColourFreeTest : public ::testing::Test {
 protected:
  std::shared_ptr<ColourFree> start(const std::string& extra, const std::string& drawings = kSquares) {
    auto game = w.build<ColourFree>(ColouringWorld::gameXML(drawings, extra, R"(iterations="2")"));
    game->startGame();
    return game;
  }
  ColouringWorld w;
};

TEST_F(ColourFreeTest, EveryCheckIsRightAndTheLastCompletesTheGame) {
  auto game = start("");
  EXPECT_DOUBLE_EQ(game->pPalette.pButtons[0].pColorCircle->radius(), 42);
  EXPECT_DOUBLE_EQ(game->pPalette.pButtons[0].pColorCircle->x, 3);
  EXPECT_DOUBLE_EQ(game->pPalette.pButtons[0].pColorCircle->y, -3);
  w.check();  // untouched
  EXPECT_EQ(w.world.eventNames().back(), "gameIterationOK");
  EXPECT_TRUE(game->pGameFinished);
  game->checkResult();
  // The two events are startgame and the first gameIterationOK; the second check adds none.
  EXPECT_EQ(w.world.eventNames().size(), 2u) << "locked until the next drawing";
  w.advance(2500);
  EXPECT_FALSE(game->pGameFinished);
  w.choose(2);
  w.tap(kSquare[0]);  // any colour in any area
  w.check();
  w.advance(2500);
  EXPECT_EQ(w.world.eventNames().back(), "gameCompleted");
}

TEST_F(ColourFreeTest, ACharacterWithoutAColourReactionHasNoStainsButStillPaints) {
  auto game = start("<spines>" + characterXML("a", R"(paint="paint" finish="finish")") + "</spines>" + kStains);
  ASSERT_EQ(game->pCharacter.size(), 1u);
  // Here even a single character needs a colour reaction to get stains. Colouring after a
  // reference gives them to a lone character without one.
  EXPECT_TRUE(game->pStains.empty());
  game->selectColor(2);
  w.advance(100);
  // Selecting a colour leaves the character idle, while the paint below still starts its own
  // reaction.
  EXPECT_EQ(game->pCharacter[0].spine()->getCurrentAnimation(0), "idle");
  game->paintVectorialBackgroundArea(0);
  w.advance(100);
  EXPECT_EQ(game->pCharacter[0].spine()->getCurrentAnimation(0), "paint");
}

TEST_F(ColourFreeTest, OneCharacterWithAColourReactionTakesItsStains) {
  engine::LogCapture log;
  auto game = start("<spines>" + characterXML("a", kAllReactions) + characterXML("b", kAllReactions) + "</spines>" +
                    kStains);
  // The XML offers two characters; the second is dropped and logged, so the stains number two and
  // not four.
  EXPECT_EQ(game->pCharacter.size(), 1u) << "free colouring has one character";
  EXPECT_TRUE(log.contains("COLOUR FREE"));
  EXPECT_EQ(game->pStains.size(), 2u);
  game->selectColor(2);
  EXPECT_EQ(game->pCharacter[0].spine()->getSkeleton()->findSlot("eyes")->color, kGreen);
}

TEST_F(ColourFreeTest, ThePrePaintedStartOfASeriesCannotBePaintedOver) {
  auto game = start("", ColouringWorld::drawingsXML(R"(<drawing id="squares" serielength="1"/>)"));
  // From here on, start is the colour id and hides the fixture's method of that name.
  const auto start = game->pAreas[0].pCurrentColorId;
  ASSERT_TRUE(start);
  // Picks a colour that differs from the pre-painted one: 1 if that is 2, otherwise 2.
  w.choose(*start == 2 ? 1 : 2);
  w.tap(kSquare[0]);
  EXPECT_EQ(game->pAreas[0].pCurrentColorId, start);
  w.tap(kSquare[1]);
  // With serielength 1 only the first square is fixed, so the second takes the chosen colour as
  // usual.
  EXPECT_EQ(game->pAreas[1].pCurrentColorId, game->pPalette.pSelectedColorId);
}

}  // namespace
}  // namespace zendra::testing
