// Whack-a-mole: the moles' cycle out of their holes, hits and lost lives,
// the running target of the levels, the game's end at level 1 and later,
// and its translated messages.
#include "app/core/booksystem/sceneitems/games/arcade/moles.h"

#include <gtest/gtest.h>

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/itemregistry.h"
#include "app/memorygames/memorybasketworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// The hits asked for, 5 and then 8, differ so that a running total can be told from a count that
// starts afresh: the targets become 5, 13 and then 21.
const std::string kLevels = R"(<levels lives="3">
    <level minattacktime="500" maxattacktime="900" minexposedtime="1000" maxexposedtime="1500" maxmoles="2" molestocomplete="5"/>
    <level minattacktime="400" maxattacktime="800" minexposedtime="900" maxexposedtime="1200" maxmoles="3" molestocomplete="8"/>
  </levels>)";

// The levels can be swapped while the rest stays fixed. Four positions set the most moles that
// fit. At 12 frames a second "coming" lasts 333 ms, and "hit" and "takeegg" last 500 ms each,
// being two frames played three times; the waits in the tests are built on these times.
std::string molesXML(const std::string& levels = kLevels) {
  return R"(<item type="game" gamemodule="arcade.moles">
      <playbutton left="666" top="480" width="200" height="200">playbutton.png</playbutton>
      <sound>
        <file id="levelup">arcade/moles/sound/levelup.mp3</file>
        <file id="hit">arcade/moles/sound/hit.mp3</file>
        <file id="takeegg">arcade/moles/sound/takeegg.mp3</file>
        <file id="gameover">arcade/moles/sound/gameover.mp3</file>
      </sound>
      <positions>
        <position left="330" top="520"/><position left="666" top="520"/><position left="1000" top="520"/>
        <position left="330" top="800"/>
      </positions>
      <score>
        <item type="simpletext" id="score" left="250" top="90" fontsize="70" width="200"/>
        <live width="60" height="60" left="120" top="0">arcade/moles/egg.png</live>
      </score>)" + levels + R"(
      <mole framessecond="12">
        <spritesheets><spritesheet id="mole" image="arcade/moles/mole.png" sheetdata="arcade/moles/mole"/></spritesheets>
        <sequences>
          <sequence name="idle" start="1" framecount="1" loopcount="0" sheet="mole"/>
          <sequence name="coming" start="2" framecount="4" loopcount="1" sheet="mole"/>
          <sequence name="takeegg" start="6" framecount="2" loopcount="3" sheet="mole"/>
          <sequence name="hit" start="8" framecount="2" loopcount="3" sheet="mole"/>
        </sequences>
      </mole>
      <message left="666" top="330" fontsize="90" width="1100"/>
    </item>)";
}

class MolesTest : public ::testing::Test {
 protected:
  // The score layer is built from item elements.
  MolesTest() { registerCoreItems(itemRegistry()); }

  // Started and the play button released: level 1 is open.
  void play(const std::string& xml = molesXML()) {
    game = world.buildGame<Moles>(xml);
    game->startGame();
    world.advance(1300);
    pressPlay();
  }
  // Kept apart from play() because the game shows its button again after a loss at level 1, and
  // the test of that presses it a second time.
  void pressPlay() {
    world.tapOn(*game->pPlayButton);
    world.advance(1100);
  }
  // Scores straight through addScore, with no mole out and no time passing, so levels can be
  // reached without waiting for the cycle.
  void hits(int n) {
    for (int i = 0; i < n; ++i) game->addScore();
  }
  // Waits until some mole is out and returns it.
  Moles::Mole* waitForExposedMole() {
    // 200 frames are over 6 seconds, well beyond the longest attack time used here plus the 333 ms
    // of "coming". The pointer returned refers to an element of pMoles, so it is good only while
    // that element stays in place.
    for (int frame = 0; frame < 200; ++frame) {
      for (auto& mole : game->pMoles) {
        if (mole.pExposed) return &mole;
      }
      world.advance(engine::Runtime::kFrameMs);
    }
    return nullptr;
  }

  MemoryBasketWorld world;
  std::shared_ptr<Moles> game;
};

TEST_F(MolesTest, TheRunningTargetAddsUpAndLevelsPastTheLastRepeatIt) {
  play();
  ASSERT_EQ(game->pLevel, 1);
  // The target is a total for the whole game: 5 for level 1, 5 + 8 = 13 for level 2, and 13 + 8 =
  // 21 for level 3, which reuses the last level's data. Four hits and then one more test the exact
  // border.
  EXPECT_EQ(game->pMolesToComplete, 5);
  EXPECT_EQ(game->pMoles.size(), 2u);
  hits(4);
  EXPECT_EQ(game->pLevel, 1);
  hits(1);
  EXPECT_EQ(game->pLevel, 2) << "level 2 opens at 5 hits";
  EXPECT_EQ(game->pMolesToComplete, 13);
  EXPECT_EQ(game->pMoles.size(), 3u);
  EXPECT_EQ(world.count("gameOK"), 1);
  hits(7);
  EXPECT_EQ(game->pLevel, 2);
  hits(1);
  EXPECT_EQ(game->pLevel, 3) << "level 3 at 13";
  EXPECT_EQ(game->pMolesToComplete, 21) << "the last level's 8 again";
  EXPECT_EQ(game->pCurrent.minAttack, 400);
  EXPECT_EQ(game->pMoles.size(), 3u);
  // The sound also plays when level 1 opens, which makes three, while "gameOK" first came with the
  // change to level 2.
  EXPECT_EQ(world.playsOf("levelup.mp3"), 3);
  ASSERT_TRUE(game->pScore);
  EXPECT_EQ(game->pScore->pTextAsString, "13");
}

TEST_F(MolesTest, ALaterLevelWithFewerMolesKeepsThosePlaying) {
  play(molesXML(R"(<levels lives="3">
      <level minattacktime="500" maxattacktime="900" minexposedtime="1000" maxexposedtime="1500" maxmoles="3" molestocomplete="2"/>
      <level minattacktime="500" maxattacktime="900" minexposedtime="1000" maxexposedtime="1500" maxmoles="1" molestocomplete="2"/>
    </levels>)"));
  ASSERT_EQ(game->pMoles.size(), 3u);
  hits(2);
  ASSERT_EQ(game->pLevel, 2);
  // Level 2 allows just one mole, but a level change only ever adds: the three from level 1 play
  // on.
  EXPECT_EQ(game->pMoles.size(), 3u);
}

TEST_F(MolesTest, MoreMolesThanHolesAreCutToTheHoles) {
  play(molesXML(R"(<levels lives="3"><level minattacktime="500" maxattacktime="900" minexposedtime="1000"
      maxexposedtime="1500" maxmoles="9" molestocomplete="5"/></levels>)"));
  EXPECT_EQ(game->pMoles.size(), 4u);
  int taken = 0;
  // Each mole must hold a hole of its own, so with nine asked for and four holes, all four are
  // marked as not free.
  for (const auto& hole : game->pPositions) taken += hole.pFree ? 0 : 1;
  EXPECT_EQ(taken, 4);
}

TEST_F(MolesTest, AMoleComesOutAndATapOnItScores) {
  play();
  Moles::Mole* mole = waitForExposedMole();
  ASSERT_NE(mole, nullptr);
  // A mole counts as exposed once its "coming" pass is through. No other sequence is started then,
  // so the name is still "coming".
  EXPECT_EQ(mole->item->pMainSprite->sequence(), "coming");
  world.tapOn(*mole->item->pDisplayGroup);
  EXPECT_FALSE(mole->pExposed);
  EXPECT_EQ(game->pNumber, 1);
  EXPECT_EQ(world.playsOf("hit.mp3"), 1);
  EXPECT_EQ(mole->item->pMainSprite->sequence(), "hit");
  // The hit sequence takes 500 ms. After 600 the mole is idle and its timer is set again, which
  // shows that the cycle goes on after a hit.
  world.advance(600);
  EXPECT_EQ(mole->item->pMainSprite->sequence(), "idle") << "after its hit, waiting again";
  EXPECT_NE(mole->pTimer, 0u);
}

TEST_F(MolesTest, ATapOnAHiddenMoleGivesNothing) {
  play();
  auto& mole = game->pMoles.front();
  ASSERT_FALSE(mole.pExposed);
  world.advance(1000);  // faded in, not out yet for the one that waits longest
  // The handler is called directly with the mole's id, so the game's own check of pExposed is what
  // turns the tap down, and not the position of the touch.
  for (auto& m : game->pMoles) {
    if (!m.pExposed) game->onMoleTouch(engine::TouchEvent{}, m.pId);
  }
  EXPECT_EQ(game->pNumber, 0);
  EXPECT_EQ(world.playsOf("hit.mp3"), 0);
}

TEST_F(MolesTest, AMoleLeftOutTakesAnEggALifeAndMovesOn) {
  play(molesXML(R"(<levels lives="3"><level minattacktime="500" maxattacktime="900" minexposedtime="1000"
      maxexposedtime="1500" maxmoles="1" molestocomplete="5"/></levels>)"));
  Moles::Mole* mole = waitForExposedMole();
  ASSERT_NE(mole, nullptr);
  // The longest exposure is 1500 ms, so by 1600 the mole has given up waiting and taken an egg,
  // whichever time was drawn.
  world.advance(1600);
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_EQ(world.playsOf("takeegg.mp3"), 1);
  EXPECT_EQ(game->pIndex, 2);
  EXPECT_EQ(game->pLives.size(), 2u);
  // "takeegg" lasts 500 ms and had begun at the latest 100 ms ago, so it is over now even after
  // the longest exposure.
  world.advance(600);
  EXPECT_EQ(mole->item->pMainSprite->sequence(), "idle");
  EXPECT_EQ(mole->item->pDisplayGroup->alpha, 0) << "off to another hole, hidden";
}

TEST_F(MolesTest, TwoLivesLostTogetherEachRunTheirOwnIcon) {
  play();
  // Lives go from the end of the list, index 2 first and then 1. Both icons are held here because
  // pLives drops them while they are still animating.
  auto first = game->pLives[2], second = game->pLives[1];
  game->removeLive();
  game->removeLive();
  world.advance(engine::Runtime::kFrameMs);
  // Both icons must be growing after the same frame. If the two removals shared one current icon,
  // one of them would be left without its animation.
  EXPECT_GT(first->xScale, 0.7);
  EXPECT_GT(second->xScale, 0.7);
  world.advance(900);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_EQ(game->pLives.size(), 1u);
}

TEST_F(MolesTest, LosingAtLevel1AsksForABetterTryAndStartsAgain) {
  play();
  // Three hits stay below the five of level 1, which is what leads to another try instead of a
  // completed game.
  hits(3);
  for (int i = 0; i < 3; ++i) game->removeLive();
  EXPECT_TRUE(game->pGameFinished);
  // The end runs in steps, checked at 2100 ms for the message, 4100 for the speech and 7100 for
  // the restart, all counted from the last life lost.
  world.advance(2100);
  EXPECT_EQ(game->pMessage->pTextAsString, "GAME OVER\nSCORE: 3");
  EXPECT_EQ(world.playsOf("gameover.mp3"), 1);
  world.advance(2000);
  EXPECT_EQ(world.playsOf("resource/speech/en/gamebetter.mp3"), 1);
  world.advance(3000);
  auto restart = world.last("startgame");
  ASSERT_TRUE(restart);
  EXPECT_EQ(restart->params["level"], 1);
  EXPECT_TRUE(game->pBlackBg->isVisible) << "the play button again";
  EXPECT_EQ(world.count("gameCompleted"), 0);
  pressPlay();
  EXPECT_EQ(game->pNumber, 0);
  EXPECT_EQ(game->pLevel, 1);
  EXPECT_EQ(game->pLives.size(), 3u);
  EXPECT_FALSE(game->pGameFinished);
}

TEST_F(MolesTest, LosingAtLevel2OrLaterCompletesTheGameWithTheScore) {
  play();
  // Seven hits lie between the targets 5 and 13, so the game is at level 2 when the lives run out.
  hits(7);
  ASSERT_EQ(game->pLevel, 2);
  for (int i = 0; i < 3; ++i) game->removeLive();
  game->addScore();
  EXPECT_EQ(game->pNumber, 7) << "nothing scores once it is over";
  // Checks at 4900 and 5100 ms enclose the moment of completion, which comes about 5 seconds after
  // the last life.
  world.advance(4900);
  EXPECT_EQ(world.count("gameCompleted"), 0);
  world.advance(200);
  auto completed = world.last("gameCompleted");
  ASSERT_TRUE(completed);
  EXPECT_EQ(completed->params["score"], 7);
  EXPECT_EQ(completed->params["hasSticker"], false);
  EXPECT_EQ(completed->params["hasLevels"], false);
  EXPECT_EQ(game->gameLevel(), 2) << "the level reached is recorded";
  EXPECT_EQ(world.playsOf("gamebetter.mp3"), 0);
}

TEST_F(MolesTest, EqualWaitTimesAreWaitedInsteadOfFailing) {
  // Equal minimum and maximum leave an empty range to draw from. The wait must then be exactly
  // that value, 700 ms hidden and 800 ms out.
  play(molesXML(R"(<levels lives="3"><level minattacktime="700" maxattacktime="700" minexposedtime="800"
      maxexposedtime="800" maxmoles="1" molestocomplete="5"/></levels>)"));
  // Faded in, then 700 ms and the "coming" pass of 4 frames at 12 a second.
  world.advance(700 + 333 + 100);
  ASSERT_TRUE(game->pMoles.front().pExposed);
  world.advance(800);
  EXPECT_EQ(world.count("gameKO"), 1) << "after exactly its 800 ms out";
}

TEST_F(MolesTest, TheMessagesComeThroughTheTranslationsInCapitals) {
  gConfig->pLanguage = "es";
  // The translations must be in place before play(), since the message of level 1 is already
  // written while the level opens.
  _ = std::make_unique<Localize>();
  _->setLanguage("es");
  _->init();
  play();
  EXPECT_EQ(game->pMessage->pTextAsString, "NIVEL 1");
  hits(5);
  EXPECT_EQ(game->pMessage->pTextAsString, "NIVEL 2");
  for (int i = 0; i < 3; ++i) game->removeLive();
  world.advance(2100);
  EXPECT_EQ(game->pMessage->pTextAsString, "FIN DEL JUEGO\nPUNTOS: 5");
  // The Localize object lives in a variable from outside the test, so it is dropped here to keep
  // the Spanish texts from reaching the tests that follow.
  _.reset();
}

TEST_F(MolesTest, DestroyStopsEveryMole) {
  play();
  game->destroy();
  // 8000 ms would hold several full cycles of at most 900 ms waiting, 333 ms coming out and 1500
  // ms exposed, so any timer left running would show up as a lost life.
  world.advance(8000);
  EXPECT_EQ(world.count("gameKO"), 0);
  EXPECT_EQ(world.playsOf("takeegg.mp3"), 0);
}

}  // namespace
}  // namespace zendra::testing
