// Remembered positions: the exposition and the tray, the drops on a
// picture's own spot and on any other, and the end of a round.
#include "app/core/booksystem/sceneitems/games/memory/memorizepositions.h"

#include <gtest/gtest.h>

#include "app/memorygames/memorybasketworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// Builds a game of remembered spots from an XML element, plays it with injected touches on a clock
// the tests advance, then reads the game's fields and the events its world recorded. The puzzle
// and the attributes can be swapped, while the three pictures and three positions stay fixed. A
// game has to be started and its exposition waited out before a drop can count; until then
// pShowing is true. Tests that loop over bad values build a new world for each one, so event
// counts and pending timers never carry over.
std::string positionsXML(const std::string& puzzle = R"(<puzzle numitems="3" expositiontime="1000"/>)",
                         const std::string& attributes = "iterations=\"2\"") {
  return "<item type=\"game\" gamemodule=\"memory.memorizepositions\" " + attributes + ">" +
         withSound(R"(<file id="snap" iscommonresource="1">sound/gamesnap.mp3</file>)") + "<puzzles>" + puzzle + R"(</puzzles>
            <items>
              <item width="150" height="150">memory/cards/sun.png</item>
              <item width="150" height="150">memory/cards/apple.png</item>
              <item width="150" height="150">memory/cards/fish.png</item>
            </items>
            <positions>
              <position left="300" top="200"/>
              <position left="666" top="200"/>
              <position left="1000" top="200"/>
            </positions>
            <reference width="170" height="170">memory/spot.png</reference>
            <itemsorigin center="666" top="800" xoffset="200" yoffset="10" scale="0.5" centeroffset="30"/>
          </item>)";
}

class MemorizePositionsTest : public ::testing::Test {
 protected:
  // Started and shown: the pictures wait in the tray.
  void startAndShow(const std::string& xml = positionsXML()) {
    game = world.buildGame<MemorizePositions>(xml);
    game->startGame();
    // These 3000 ms cover the default exposition of 1000 ms and the moves around it. XML with a
    // much longer expositiontime would still be showing here and needs its own wait.
    world.advance(500 + 700 + 1000 + 800);
    // A fatal assertion leaves only this helper, so the calling test would carry on with a game
    // that is still showing.
    ASSERT_FALSE(game->pShowing);
  }
  // Measured from the reference, because the picture itself travels between tray and spot. The
  // result is in content coordinates, the ones injected touches use.
  engine::Point spotOf(const RememberedPicture& p) const { return p.pReference->localToContent({0, 0}); }
  // The start point is read at the time of the call, so it fits wherever the picture then lies.
  // The drag takes three frames: down, move and up.
  void dropOn(const RememberedPicture& p, engine::Point at) { world.dragFromTo(world.centreOf(*p.image), at); }

  MemoryBasketWorld world;
  std::shared_ptr<MemorizePositions> game;
};

TEST_F(MemorizePositionsTest, PicturesShowOnTheirSpotsThenWaitInTheTray) {
  game = world.buildGame<MemorizePositions>(positionsXML());
  game->startGame();
  ASSERT_EQ(game->pItems.size(), 3u);
  EXPECT_TRUE(game->pShowing);
  for (const auto& p : game->pItems) {
    EXPECT_EQ(p->image->x, p->spot.x);
    EXPECT_EQ(p->image->y, p->spot.y);
    EXPECT_FALSE(p->pReference->isVisible);
  }
  // The tray line round (666, 800): x0 = 466, y0 = 790; odd places shift left.
  EXPECT_EQ(game->pItems[0]->trayPlace, (engine::Point{436, 790}));
  // The middle place is the line's centre shifted right by centeroffset: 666 + 30 = 696. The outer
  // ones are 466 - 30 = 436 and 866 - 30 = 836, and y grows by yoffset from 790 to 810.
  EXPECT_EQ(game->pItems[1]->trayPlace, (engine::Point{696, 800}));
  EXPECT_EQ(game->pItems[2]->trayPlace, (engine::Point{836, 810}));

  // A touch while showing moves nothing.
  world.advance(1500);
  const engine::Point before{game->pItems[0]->image->x, game->pItems[0]->image->y};
  dropOn(*game->pItems[0], {100, 100});
  EXPECT_EQ(game->pItems[0]->image->x, before.x);

  world.advance(1600);
  EXPECT_FALSE(game->pShowing);
  for (const auto& p : game->pItems) {
    EXPECT_NEAR(p->image->x, p->trayPlace.x, 1e-6);
    EXPECT_DOUBLE_EQ(p->image->xScale, 0.5);
    EXPECT_TRUE(p->pReference->isVisible);
  }
}

TEST_F(MemorizePositionsTest, OnlyAPicturesOwnSpotCounts) {
  startAndShow();
  RememberedPicture& first = *game->pItems[0];
  RememberedPicture& second = *game->pItems[1];

  // The two spots are 666 - 300 = 366 apart, far beyond the 99 accepted below, so this drop can
  // only be judged as wrong.
  dropOn(first, spotOf(second));
  EXPECT_FALSE(first.pSolved) << "another picture's spot is wrong";
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_EQ(world.count("gameOK"), 0);
  EXPECT_TRUE(game->pGameFinished);
  world.advance(300);
  EXPECT_TRUE(game->pGameFinished) << "input stays locked for 500 ms";
  world.advance(300);
  EXPECT_FALSE(game->pGameFinished);
  EXPECT_NEAR(first.image->x, first.trayPlace.x, 1e-6) << "flown back to its tray place";

  // 99 units off its own spot is close enough.
  const engine::Point own = spotOf(first);
  // This drag works only because the 600 ms above have passed: the lock is over and the picture is
  // back in the tray.
  dropOn(first, {own.x + 99, own.y});
  EXPECT_TRUE(first.pSolved);
  EXPECT_FALSE(first.pReference->isVisible);
  EXPECT_EQ(world.count("gameOK"), 1);
  // The picture counts as solved on release, but the snap is a short move, so its position is
  // compared only after a wait.
  world.advance(200);
  EXPECT_EQ(first.image->x, first.spot.x) << "it snaps onto the spot";
  EXPECT_EQ(world.playsOf("gamesnap.mp3"), 1);

  // A solved picture cannot be dragged away again.
  dropOn(first, {100, 100});
  EXPECT_EQ(first.image->x, first.spot.x);
}

TEST_F(MemorizePositionsTest, TheLastPictureBackSaysGameOKBeforeTheRoundIsWon) {
  startAndShow();
  // The drops follow each other without a pause, so a right answer must not lock input the way a
  // wrong one does.
  for (const auto& p : game->pItems) dropOn(*p, spotOf(*p));
  std::vector<std::string> names = world.eventNames();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "gameOK");
  EXPECT_EQ(names.back(), "gameIterationOK");
  EXPECT_EQ(world.count("gameOK"), 3);
  world.advance(2600);
  EXPECT_EQ(game->pIteration, 2) << "the next round is dealt";
  EXPECT_TRUE(game->pShowing);
  EXPECT_EQ(game->pItems.size(), 3u);
}

TEST_F(MemorizePositionsTest, ATrayScaleWithoutSizeIsLoggedAndThePicturesCanStillBeTaken) {
  for (const char* scale : {"0", "-1"}) {
    SCOPED_TRACE(scale);
    MemoryBasketWorld local;
    engine::LogCapture log;
    std::string xml = positionsXML();
    // The 11 characters replaced are exactly scale="0.5"; a different default in positionsXML
    // would make find() miss and replace() throw.
    xml.replace(xml.find(R"(scale="0.5")"), 11, std::string("scale=\"") + scale + "\"");
    auto g = local.buildGame<MemorizePositions>(xml);
    g->startGame();
    local.advance(3000);
    EXPECT_TRUE(log.contains("[MEMORIZE POSITIONS] - Error"));
    for (const auto& p : g->pItems) {
      EXPECT_DOUBLE_EQ(p->image->xScale, 1) << "the default scale";
      local.dragFromTo(local.centreOf(*p->image), p->pReference->localToContent({0, 0}));
    }
    // The round is won only if all three drags took hold, which shows that the pictures can be
    // grabbed at the default scale.
    EXPECT_EQ(local.count("gameIterationOK"), 1);
  }
}

TEST_F(MemorizePositionsTest, MoreItemsThanPicturesOrSpotsAreCutToWhatThereIs) {
  engine::LogCapture log;
  game = world.buildGame<MemorizePositions>(positionsXML(R"(<puzzle numitems="5" expositiontime="100"/>)"));
  game->startGame();
  EXPECT_EQ(game->pItems.size(), 3u);
  EXPECT_TRUE(log.contains("[MEMORIZE POSITIONS] - Error"));
}

TEST_F(MemorizePositionsTest, ARoundOfNoPicturesIsLoggedAndDealsEveryPicture) {
  // Nothing to put back would leave a round that never ends.
  for (const char* numitems : {"0", "-2"}) {
    SCOPED_TRACE(numitems);
    MemoryBasketWorld local;
    engine::LogCapture log;
    auto g = local.buildGame<MemorizePositions>(
        positionsXML(std::string(R"(<puzzle expositiontime="100" numitems=")") + numitems + "\"/>"));
    g->startGame();
    EXPECT_EQ(g->pItems.size(), 3u);
    EXPECT_TRUE(log.contains("[MEMORIZE POSITIONS] - Error"));
  }
}

TEST_F(MemorizePositionsTest, ADestroyedGameStopsDuringTheExpositionAndMidDrag) {
  game = world.buildGame<MemorizePositions>(positionsXML());
  game->startGame();
  world.advance(1000);
  game->destroy();
  world.advance(4000);
  EXPECT_TRUE(game->pDisplayGroup->isRemoved());

  MemoryBasketWorld other;
  auto dragged = other.buildGame<MemorizePositions>(positionsXML());
  dragged->startGame();
  other.advance(3000);
  // The touch is still down when the game goes, so the move and release that follow reach a drag
  // whose owner is destroyed. A release that was still judged would show up as a gameKO.
  other.touch(engine::TouchPhase::Began, other.centreOf(*dragged->pItems[0]->image));
  dragged->destroy();
  other.touch(engine::TouchPhase::Moved, {100, 100});
  other.touch(engine::TouchPhase::Ended, {100, 100});
  EXPECT_EQ(other.count("gameKO"), 0);
}

}  // namespace
}  // namespace zendra::testing
