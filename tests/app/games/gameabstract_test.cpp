// The game base through a small test game: the rounds, the answers, the
// puzzles of a level, the play and check buttons, the events and the
// release of everything at destroy.
#include "app/core/booksystem/sceneitems/games/gameabstract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/core/libs/instructions/drag.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"
#include "gametestsupport.h"

namespace zendra::testing {
namespace {

using ::testing::Test;

// Puts the game base through its life with a small test game whose rounds and checks are recorded:
// it is built from XML, started, answered well or badly, and destroyed. Tests call the answers
// directly or press at content points, then advance a simulated clock and read the events and
// played files from the world. Timed work happens only while that clock moves, so a delay is
// pinned down by looking shortly before and shortly after it is due. The element text made here
// places the given children after the game's sounds.
std::string gameXML(const std::string& attributes, const std::string& children = "") {
  return "<item type=\"game\" gamemodule=\"test.rounds\" " + attributes + ">" + kGameSounds + children + "</item>";
}

TEST(GameAbstract, WithoutPlayButtonTheFirstIterationIsBuiltInsideStartGame) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  // Building alone starts no round; the iteration stays at 0 until the game is started.
  EXPECT_EQ(game->pIteration, 0);
  game->startGame();
  // Nothing has run on the clock: the start and the first round happened in the call.
  EXPECT_EQ(world.eventNames(), std::vector<std::string>{"startgame"});
  EXPECT_EQ(game->rounds.size(), 1u);
  EXPECT_EQ(game->pIteration, 1);
  EXPECT_EQ(game->pLevel, 1);
  EXPECT_FALSE(game->pGameFinished);
}

TEST(GameAbstract, ACustomStartReplacesTheFirstIteration) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  // This has to be set before the start, which reads it to choose between the custom start and the
  // first round. The startgame event is sent either way.
  game->startsItsOwnWay = true;
  game->startGame();
  EXPECT_EQ(game->customStarts, 1);
  EXPECT_TRUE(game->rounds.empty());
  EXPECT_EQ(world.eventNames(), std::vector<std::string>{"startgame"});
}

TEST(GameAbstract, FifthGoodAnswerCompletesTheGame2500msLater) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  game->startGame();
  for (int round = 1; round <= 4; ++round) {
    game->goodAnswer();
    // The game stays locked from the answer until the next round begins, so further input cannot
    // count twice.
    EXPECT_TRUE(game->pGameFinished);
    auto ok = world.last("gameIterationOK");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->params["iteration"], round);
    EXPECT_EQ(ok->params["maxiterations"], 5);
    world.advance(2500);
    EXPECT_EQ(game->pIteration, round + 1) << "the next round follows the default delay";
  }
  world.clearPlayed();
  game->goodAnswer();
  // The time is taken before the clock moves again, so that the 2500 ms can be checked to within a
  // frame.
  const double answeredAt = world.now();
  auto ok = world.last("gameIterationOK");
  EXPECT_EQ(ok->params["iteration"], 5);
  EXPECT_EQ(ok->params["maxiterations"], 5);
  // The last answer plays the completion sound at once, in place of the sound for a good round;
  // the gameCompleted event follows only after the delay.
  EXPECT_EQ(world.played(), std::vector<std::string>{"resource/common/sound/gamecompleted.mp3"});
  world.advance(2400);
  EXPECT_FALSE(world.last("gameCompleted"));
  world.advance(200);
  auto completed = world.last("gameCompleted");
  ASSERT_TRUE(completed);
  EXPECT_NEAR(completed->at - answeredAt, 2500, engine::Runtime::kFrameMs);
  EXPECT_EQ(game->rounds.size(), 5u) << "no sixth round";
  EXPECT_EQ(world.eventNames().back(), "gameCompleted");
}

TEST(GameAbstract, IterationsComeFromTheElement) {
  GameWorld world;
  auto game = world.build(gameXML("iterations=\"2\""));
  EXPECT_EQ(game->pIterations, 2);
  game->startGame();
  game->goodAnswer();
  // The default delay is 2500 ms, so 2600 brings the next round with a little to spare.
  world.advance(2600);
  game->goodAnswer();
  world.advance(2600);
  EXPECT_TRUE(world.last("gameCompleted"));
  EXPECT_EQ(game->rounds.size(), 2u);
}

TEST(GameAbstract, GoodAnswerTakesItsDelayAndCanBeSilent) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  game->startGame();
  world.clearPlayed();
  // The first argument replaces the default delay, and the second mutes the sound: the round is
  // still open at 3900 ms and has changed by 4100.
  game->goodAnswer(4000, true);
  world.advance(3900);
  EXPECT_EQ(game->pIteration, 1);
  world.advance(200);
  EXPECT_EQ(game->pIteration, 2);
  EXPECT_TRUE(world.played().empty());

  // The next answer uses the defaults again, so the delay and the silence applied to that one
  // call.
  game->goodAnswer();
  EXPECT_EQ(world.played(), std::vector<std::string>{"resource/common/sound/gameok.mp3"});
}

TEST(GameAbstract, StartGameEventCarriesLevelSceneModuleAndBook) {
  struct Case {
    bool bookOpen;
    std::optional<int> level;
    nlohmann::json expected;
  };
  // Without a level the game starts at 1. With no book open, the scene name and book stay in the
  // event as null and are not left out.
  const Case cases[] = {
      {true, std::nullopt, {{"level", 1}, {"sceneName", "scene7"}, {"module", "test.rounds"}, {"book", "fairy"}}},
      {true, 3, {{"level", 3}, {"sceneName", "scene7"}, {"module", "test.rounds"}, {"book", "fairy"}}},
      // No book, no current scene.
      {false, 2, {{"level", 2}, {"sceneName", nullptr}, {"module", "test.rounds"}, {"book", nullptr}}},
  };
  for (const Case& c : cases) {
    GameWorld world;
    if (c.bookOpen) {
      gBookManager->pId = "fairy";
      gBookManager->pScenes.push_back({"scene7", "book", XmlNode::make("scene")});
      // The current scene counts from 1, so this points at the first scene in the list.
      gBookManager->pCurrentScene = 1;
    }
    auto game = world.build(gameXML(""));
    game->startGame(c.level);
    auto start = world.last("startgame");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->params, c.expected);
    EXPECT_EQ(game->gameLevel(), c.expected["level"].get<int>());
  }
}

TEST(GameAbstract, PuzzlesAreChosenByLevel) {
  struct Case {
    const char* puzzles;
    int level;
    std::vector<std::string> rounds;
  };
  // A puzzle without a level belongs to level 1, so two such puzzles leave level 2 with none,
  // recorded as a dash. A lone puzzle is the exception and serves level 3 too. With a, c at level
  // 2, the third round wraps back to a.
  const Case cases[] = {
      // A single puzzle serves every level.
      {R"(<puzzle id="only"/>)", 3, {"only", "only"}},
      {R"(<puzzle id="a"/><puzzle id="b"/>)", 2, {"-", "-"}},
      {R"(<puzzle id="a" level="2"/><puzzle id="b"/><puzzle id="c" level="2"/><puzzle id="d" level="1"/>)", 2,
       {"a", "c", "a"}},
      {R"(<puzzle id="a" level="2"/><puzzle id="b"/><puzzle id="c" level="2"/><puzzle id="d" level="1"/>)", 1,
       {"b", "d", "b"}},
      // The puzzles run round: 3 puzzles, 5 rounds.
      {R"(<puzzle id="a"/><puzzle id="b"/><puzzle id="c"/>)", 1, {"a", "b", "c", "a", "b"}},
  };
  for (const Case& c : cases) {
    GameWorld world;
    auto game = world.build(gameXML("", std::string("<puzzles>") + c.puzzles + "</puzzles>"));
    game->startGame(c.level);
    // The start has already played the first round, so n expected rounds need n - 1 good answers.
    // The longest case has five, which is the default number of iterations.
    for (std::size_t i = 1; i < c.rounds.size(); ++i) {
      game->goodAnswer();
      world.advance(2600);
    }
    EXPECT_EQ(game->rounds, c.rounds) << c.puzzles << " at level " << c.level;
  }
}

TEST(GameAbstract, WithoutPuzzlesEveryRoundHasNone) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  game->startGame();
  EXPECT_TRUE(game->pXMLPuzzles.empty());
  EXPECT_EQ(game->pCurrentPuzzle, nullptr);
  EXPECT_EQ(game->pXMLPuzzles.pIndex, 0u);
}

TEST(GameAbstract, RandomShufflesThePuzzlesAtEveryStartNeverInDocumentOrder) {
  GameWorld world;
  auto two = world.build(gameXML("random=\"1\"", R"(<puzzles><puzzle id="a"/><puzzle id="b"/></puzzles>)"));
  auto three = world.build(
      gameXML("random=\"1\"", R"(<puzzles><puzzle id="a"/><puzzle id="b"/><puzzle id="c"/></puzzles>)"));
  std::set<std::vector<std::string>> orders;
  for (int start = 0; start < 20; ++start) {
    two->startGame();
    // Two puzzles have a single order besides the document's, so every start must give b, a.
    EXPECT_EQ(two->pXMLPuzzles.nodes[0]->attr("id"), "b");
    EXPECT_EQ(two->pXMLPuzzles.nodes[1]->attr("id"), "a");
    three->startGame();
    std::vector<std::string> order;
    for (const auto& node : three->pXMLPuzzles.nodes) order.push_back(node->attr("id", ""));
    // Three puzzles have six orders, and five remain once the document order is barred.
    EXPECT_NE(order, (std::vector<std::string>{"a", "b", "c"}));
    orders.insert(order);
  }
  // The shuffle is repeated at each start of the same game, so twenty starts should show more than
  // one of the five orders.
  EXPECT_GT(orders.size(), 1u) << "each start draws its own order";
}

TEST(GameAbstract, BadAnswerSaysAWrongVoiceHalfASecondLaterAndStaysLocked) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  game->startGame();
  world.clearPlayed();
  game->badAnswer();
  EXPECT_EQ(world.eventNames().back(), "gameKO");
  EXPECT_TRUE(game->pGameFinished);
  // The wrong sound comes at once, while the spoken voice is due at 500 ms: it is absent at 400
  // and present at 600.
  EXPECT_EQ(world.played(), std::vector<std::string>{"resource/common/sound/gamewrong.mp3"});
  world.advance(400);
  EXPECT_EQ(world.played().size(), 1u);
  world.advance(200);
  auto files = world.played();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[1] == "resource/speech/en/G_10.mp3" || files[1] == "resource/speech/en/G_14.mp3") << files[1];
  world.advance(5000);
  // Without a callback nothing unlocks the game after a bad answer. A game that wants another try
  // has to release the lock itself.
  EXPECT_TRUE(game->pGameFinished);
  EXPECT_EQ(game->pIteration, 1);
}

TEST(GameAbstract, BadAnswerVoicesAreBothSaid) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  game->startGame();
  std::set<std::string> voices;
  // Thirty draws leave hardly any chance of missing one of the two voices. The game is locked from
  // the first bad answer on, yet the later ones still speak.
  for (int i = 0; i < 30; ++i) {
    world.clearPlayed();
    game->badAnswer();
    world.advance(600);
    for (const auto& file : world.played()) {
      if (file.find("speech") != std::string::npos) voices.insert(file);
    }
  }
  EXPECT_EQ(voices, (std::set<std::string>{"resource/speech/en/G_10.mp3", "resource/speech/en/G_14.mp3"}));
}

TEST(GameAbstract, BadAnswerRunsItsCallbackAfterTheDelay) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  game->startGame();
  int calls = 0;
  // The callback has its own delay, separate from the half second before the voice.
  game->badAnswer([&] { ++calls; }, 1000);
  world.advance(900);
  EXPECT_EQ(calls, 0);
  world.advance(200);
  EXPECT_EQ(calls, 1);
}

TEST(GameAbstract, DestroyedWhileARoundIsPendingNothingFollows) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  game->startGame();
  game->goodAnswer();
  // Holding the group keeps it alive past destroy, so its removal from the stage can still be
  // checked.
  auto group = game->pDisplayGroup;
  const std::size_t eventsBefore = world.events.size();
  game->destroy();
  // This is far beyond the 2500 ms at which the pending round would have started.
  world.advance(6000);
  EXPECT_EQ(game->rounds.size(), 1u);
  EXPECT_EQ(world.events.size(), eventsBefore);
  // Zero means that no timer is pending, so nothing can call back into the destroyed game.
  EXPECT_EQ(game->pTimer, 0u);
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(game->pSoundHandlers.empty());
}

TEST(GameAbstract, DestroyedBeforeTheWrongVoiceItIsNeverSaid) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  game->startGame();
  int calls = 0;
  game->badAnswer([&] { ++calls; });
  // The wrong sound has already played and is cleared here, so whatever shows up below was said
  // after this point.
  world.clearPlayed();
  world.advance(200);
  game->destroy();
  world.advance(3000);
  EXPECT_TRUE(world.played().empty());
  EXPECT_EQ(calls, 0);
}

TEST(GameAbstract, DestroyCancelsTheAppsTransitionsButNotTheSceneEffects) {
  GameWorld world;
  auto game = world.build(gameXML(""));
  RunningTransitions running(world.engine());
  auto hint = std::make_unique<instructions::Drag>(instructions::DragParams{{}, {10, 10}});
  auto finger = hint->pDisplayGroup;
  hint->startAnimation();
  // The game now owns the hint, and destroy must both drop it and take its finger off the stage.
  game->pInstructions = std::move(hint);
  world.advance(100);
  game->destroy();
  world.advance(1000);
  EXPECT_LT(running.app->x, 50) << "an app transition elsewhere stops with the game";
  // Destroy cancels transitions across the app, not just its own, so the scene manager's effects
  // have to be kept apart or a page change would stop halfway.
  EXPECT_EQ(running.sceneEffect->x, 100) << "the scene manager's effect runs to its end";
  EXPECT_EQ(game->pInstructions, nullptr);
  EXPECT_TRUE(finger->isRemoved());
}

TEST(GameAbstract, TheAreaIsCentredOnTheGamePosition) {
  GameWorld world;
  auto game = world.build(gameXML("width=\"800\" height=\"600\""));
  // Area (0, 0) is the area's top-left corner, 400 x 300 off the game's position.
  engine::Point corner = game->pGameGroup->localToContent({0, 0});
  EXPECT_NEAR(corner.x, 666 - 400, 1e-9);
  EXPECT_NEAR(corner.y, 480 - 300, 1e-9);
  EXPECT_EQ(game->pGameGroup->parent(), game->pDisplayGroup.get());
}

TEST(GameAbstract, SoundsComeFromTheGameFolderOrTheCommonOne) {
  GameWorld world;
  // The id a is listed twice and the later file wins, so playing it gives tap.mp3. Neither b nor c
  // ends up with a handler, which leaves one.
  auto game = world.build(R"(<item type="game">
      <sound>
        <file id="a" iscommonresource="1">sound/gameok.mp3</file>
        <file id="a" iscommonresource="1">sound/tap.mp3</file>
        <file id="b" iscommonresource="1" path="x">sound/crowd.mp3</file>
        <file id="c" iscommonresource="1">sound/none.mp3</file>
      </sound></item>)");
  EXPECT_EQ(game->pSoundHandlers.size(), 1u) << "the game folder has no sound; an unreadable file is left out";
  game->playSound("a");
  // Playing an id without a handler is silent and does no harm to the game.
  game->playSound("b");
  game->playSound("unknown");
  EXPECT_EQ(world.played(), std::vector<std::string>{"resource/common/sound/tap.mp3"});
}

// The play button: the veil covers the area until the button is released.
class PlayButtonTest : public Test {
 protected:
  PlayButtonTest() {
    game = world.build(gameXML("",
                               R"(<playbutton left="666" top="480" width="200" height="200">playbutton.png</playbutton>
                                 <puzzles><puzzle id="a"/></puzzles>)"));
    // This shape lies inside the game area, beneath the veil, and counts the touches that get
    // through to it.
    under = engine::make<engine::Rect>(game->pGameGroup.get(), 100, 100, 100, 100);
    under->touch().add([this](const engine::TouchEvent&) {
      ++touchesUnder;
      return true;
    });
  }
  GameWorld world;
  std::shared_ptr<RoundsGame> game;
  std::shared_ptr<engine::Rect> under;
  int touchesUnder = 0;
};

TEST_F(PlayButtonTest, TheButtonPopsInAndItsReleaseStartsTheFirstRound) {
  ASSERT_TRUE(game->pBlackBg && game->pPlayButton);
  EXPECT_TRUE(game->pBlackBg->isVisible);
  EXPECT_EQ(game->pPlayButton->xScale, 1);
  game->startGame();
  EXPECT_TRUE(game->rounds.empty()) << "the first round waits for the button";
  // The start shrinks the button to almost nothing, and it grows back after a pause. It is still
  // tiny at 450 ms and full size by 1250.
  EXPECT_EQ(game->pPlayButton->xScale, 0.0001);
  world.advance(450);
  EXPECT_EQ(game->pPlayButton->xScale, 0.0001) << "grows after 500 ms";
  world.advance(800);
  EXPECT_EQ(game->pPlayButton->xScale, 1);

  world.press(666, 480);
  // The pressed look is set on the touch itself, without a transition, so it can be read before
  // the clock moves.
  EXPECT_EQ(game->pPlayButton->xScale, 0.8);
  EXPECT_EQ(game->pPlayButton->yScale, 0.7);
  // Dragged off the button and let go.
  world.release(1200, 900);
  // The release counts wherever the finger is, so dragging off the button does not call the start
  // off. The veil goes at once.
  EXPECT_FALSE(game->pBlackBg->isVisible);
  // The first round waits about a second after the release: there is none at 900 ms and one at
  // 1100.
  world.advance(900);
  EXPECT_TRUE(game->rounds.empty());
  world.advance(200);
  EXPECT_EQ(game->rounds, std::vector<std::string>{"a"});
  EXPECT_EQ(game->pPlayButton->xScale, 1);
}

TEST_F(PlayButtonTest, ACancelledTouchAlsoStartsTheFirstRound) {
  game->startGame();
  world.advance(1300);
  world.press(666, 480);
  // The last argument ends the touch as cancelled. If that were ignored, the veil would stay and
  // the game could never begin.
  world.release(666, 480, true);
  world.advance(1100);
  EXPECT_EQ(game->rounds.size(), 1u);
}

TEST_F(PlayButtonTest, TheVeilSwallowsTouchesUntilTheGameStarts) {
  game->startGame();
  // The button has to finish growing before it is pressed, and 1300 ms covers the pause and the
  // growth.
  world.advance(1300);
  world.press(100, 100);
  world.release(100, 100);
  EXPECT_EQ(touchesUnder, 0);
  world.press(666, 480);
  world.release(666, 480);
  world.advance(1100);
  world.press(100, 100);
  world.release(100, 100);
  // The press and the release both arrive, which makes 2; the earlier pair was stopped by the
  // veil.
  EXPECT_EQ(touchesUnder, 2);
}

TEST_F(PlayButtonTest, ARestartShowsTheVeilAgainAtTheNewLevel) {
  game->startGame();
  world.advance(1300);
  world.press(666, 480);
  world.release(666, 480);
  world.advance(1100);
  game->goodAnswer();
  world.advance(2600);
  EXPECT_EQ(game->pIteration, 2);

  // The same game is started again in the middle of its second round. The iteration falls back to
  // 0 and waits for the button, as it does at a first start.
  game->startGame(2);
  EXPECT_EQ(world.last("startgame")->params["level"], 2);
  EXPECT_TRUE(game->pBlackBg->isVisible);
  EXPECT_EQ(game->pIteration, 0);
  world.advance(1300);
  world.press(666, 480);
  world.release(666, 480);
  world.advance(1100);
  // The lone puzzle has no level of its own but serves every level, so the round can begin at
  // level 2.
  EXPECT_EQ(game->pIteration, 1);
}

TEST_F(PlayButtonTest, ADestroyedGameDropsThePendingFirstRound) {
  game->startGame();
  world.advance(1300);
  world.press(666, 480);
  world.release(666, 480);
  // The release has set the first round going, but its delay of about a second has not passed yet.
  game->destroy();
  world.advance(2000);
  EXPECT_TRUE(game->rounds.empty());
}

TEST(GameAbstract, TheCheckButtonJudges300msAfterItsRelease) {
  GameWorld world;
  auto game = world.build(gameXML("", R"(<checkbutton left="1000" top="800" width="100" height="100">checkbutton.png</checkbutton>)"));
  ASSERT_TRUE(game->pCheckButton);
  // The button hangs in the game area's group, so its left and top are area coordinates.
  EXPECT_EQ(game->pCheckButton->pDisplayGroup->parent(), game->pGameGroup.get());
  game->startGame();
  // Area (1000, 800) lies at the content point (1000, 800): the area fills the screen.
  world.press(1000, 800);
  world.release(1000, 800);
  world.advance(200);
  // The judgement is due 300 ms after the release, so it is absent at 200 ms and has happened by
  // 400.
  EXPECT_EQ(game->checks, 0);
  world.advance(200);
  EXPECT_EQ(game->checks, 1);
  // The test game's check counts as a good answer, so it closes the first iteration.
  EXPECT_EQ(world.last("gameIterationOK")->params["iteration"], 1);

  // Destroyed with a press pending: no judgement after it.
  world.advance(2600);
  world.press(1000, 800);
  world.release(1000, 800);
  game->destroy();
  world.advance(1000);
  EXPECT_EQ(game->checks, 1);
}

TEST(GameAbstract, TheCheckButtonTakesTheDeviceEdges) {
  GameWorld world;
  auto game = world.build(gameXML(
      "", R"(<checkbutton left="10" top="20" fromdeviceleft="30" fromdeviceright="40" width="100" height="100">checkbutton.png</checkbutton>)"));
  ASSERT_TRUE(game->pCheckButton);
  // Right wins over left; the top stays as given.
  EXPECT_EQ(game->pCheckButton->pDisplayGroup->x, 1332 - 40);
  EXPECT_EQ(game->pCheckButton->pDisplayGroup->y, 20);
}

}  // namespace
}  // namespace zendra::testing
