// The minimum variant: the check button is out of sight until the sixth
// paint of a drawing, then grows; the paints count whatever area and lock;
// each drawing hides it again.
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreferenceminimum.h"

#include <gtest/gtest.h>

#include "colouringworld.h"

namespace zendra::testing {
namespace {

// Taps squares in a started game and reads the check button's scale, which stands at kHiddenScale
// until enough paints are counted and then grows to 1 within 600 ms. pPaints holds the count and
// returns to 0 with the next drawing. Taps take no clock time, so each test advances the clock
// itself to see whether a growth has begun, finished or been stopped. The world is declared before
// the game, so it exists first and is destroyed last.
class ColourAsReferenceMinimumTest : public ::testing::Test {
 protected:
  ColourAsReferenceMinimumTest() {
    game = w.build<ColourAsReferenceMinimum>(ColouringWorld::gameXML(
        ColouringWorld::drawingsXML(R"(<drawing id="squares"/>)"), "", R"(gamemodule="paintandcolor.colourasreferenceminimum")"));
    game->startGame();
  }
  double buttonScale() const { return game->pCheckButton->pDisplayGroup->xScale; }
  // Chooses no colour, so the current one is used; on a fresh game that is colour 1.
  void paintTimes(int times, std::size_t area = 0) {
    for (int i = 0; i < times; ++i) w.tap(kSquare[area]);
  }

  ColouringWorld w;
  std::shared_ptr<ColourAsReferenceMinimum> game;
};

TEST_F(ColourAsReferenceMinimumTest, TheCheckButtonAppearsAtTheSixthPaint) {
  EXPECT_DOUBLE_EQ(buttonScale(), ColourAsReferenceMinimum::kHiddenScale);
  // The XML names the minimum module, but the built game carries the name of the plain one.
  EXPECT_EQ(game->pGameModule, "paintandcolor.colourasreference");
  paintTimes(5);
  // Longer than the 600 ms growth, so a button that had started too early would be seen at full
  // size.
  w.advance(1000);
  EXPECT_DOUBLE_EQ(buttonScale(), ColourAsReferenceMinimum::kHiddenScale) << "five paints, the same area each time";
  paintTimes(1);
  EXPECT_EQ(game->pPaints, 6);
  EXPECT_LT(buttonScale(), 1) << "it grows over 600 ms";
  w.advance(600);
  EXPECT_DOUBLE_EQ(buttonScale(), 1);
}

TEST_F(ColourAsReferenceMinimumTest, PaintsWhileLockedCountAndAWrongCheckKeepsTheButton) {
  game->pGameFinished = true;
  paintTimes(6, 1);
  w.advance(600);
  EXPECT_DOUBLE_EQ(buttonScale(), 1);
  game->pGameFinished = false;
  // Area 1 was painted with colour 1 but wants 2, so this check is wrong once the lock is lifted.
  w.check();
  EXPECT_EQ(w.world.eventNames().back(), "gameKO");
  w.advance(1000);
  EXPECT_DOUBLE_EQ(buttonScale(), 1);
}

TEST_F(ColourAsReferenceMinimumTest, ANewDrawingRestartsTheCount) {
  game->selectColor(1);
  game->paintVectorialBackgroundArea(0);
  game->selectColor(2);
  game->paintVectorialBackgroundArea(1);
  game->selectColor(3);
  // One paint, one more and these four make six: the button appears while the areas hold the right
  // answer 1, 2, 3.
  for (int i = 0; i < 4; ++i) game->paintVectorialBackgroundArea(2);
  w.check();
  ASSERT_EQ(w.world.eventNames().back(), "gameIterationOK");
  w.advance(2500);
  EXPECT_EQ(game->pPaints, 0);
  EXPECT_DOUBLE_EQ(buttonScale(), ColourAsReferenceMinimum::kHiddenScale) << "the next drawing hides it again";
  paintTimes(5);
  w.advance(1000);
  EXPECT_DOUBLE_EQ(buttonScale(), ColourAsReferenceMinimum::kHiddenScale) << "five paints of the next drawing";
  paintTimes(1);
  w.advance(600);
  EXPECT_DOUBLE_EQ(buttonScale(), 1) << "the sixth paint of the next drawing";
}

TEST_F(ColourAsReferenceMinimumTest, ANewDrawingStopsAGrowStillRunning) {
  paintTimes(6);
  w.advance(100);
  ASSERT_GT(buttonScale(), ColourAsReferenceMinimum::kHiddenScale);
  // Called directly, about 100 ms into the growth. If the animation kept running, the scale would
  // reach 1 during the next 1000 ms.
  game->nextIteration();
  w.advance(1000);
  EXPECT_DOUBLE_EQ(buttonScale(), ColourAsReferenceMinimum::kHiddenScale);
}

}  // namespace
}  // namespace zendra::testing
