// Basketball counting: the capped targets, deals that ask for nothing,
// balls that score at most once, the check, the new ball after every throw
// and what the game leaves behind when it goes.
#include "app/core/booksystem/sceneitems/games/maths/countbasketballs.h"

#include <gtest/gtest.h>

#include "../memorygames/memorybasketworld.h"
#include "engine/physics/physicsworld.h"

namespace zendra::testing {
namespace {

using maths::CountBasketballs;

// Two kinds of ball in a round game of 2 iterations; their order here gives the kind numbers 0 and
// 1 used below. The puzzle attributes are spliced in, so a test can choose maxperball (the most
// drawn per kind) and maxballs (the cap on the sum).
std::string countXML(const std::string& puzzle = R"(maxperball="1" maxballs="1")") {
  return R"(<item type="game" gamemodule="maths.countbasketballs" iterations="2">)" + withSound(R"(
        <file id="whistle">basket/sound/whistle.mp3</file>
        <file id="basketbounce">basket/sound/basketbounce.mp3</file>)") +
         R"(
      <checkbutton left="1200" top="800">buttoncheck.png</checkbutton>
      <balls>
        <ball width="100" height="100" left="200" top="700" scoreleft="200" scoretop="560">basket/ball.png</ball>
        <ball width="100" height="100" left="450" top="700" scoreleft="450" scoretop="560">basket/ball.png</ball>
      </balls>
      <basket left="1000" top="380">
        <front width="150" height="34" left="0" top="42">basket/basketfront.png</front>
        <physics>
          <item left="-70" top="42" width="10" height="16" rotation="0" audiofile="whistle"/>
          <item left="0" top="80" width="70" height="16" rotation="0" issensor="1"/>
        </physics>
      </basket>
      <arrow color1="#ff0000" color2="#0000ff"/>
      <textstyle fontsize="60" color="#ffffff"/>
      <puzzles><puzzle )" + puzzle + R"(/></puzzles>
    </item>)";
}

class CountBasketballsTest : public ::testing::Test {
 protected:
  // Builds and starts the game, then lets 100 ms pass so that one ball per kind is waiting. The
  // ASSERT leaves this helper only: after a failure here the calling test still runs on.
  void start(const std::string& puzzle = R"(maxperball="1" maxballs="1")") {
    game = world.buildGame<CountBasketballs>(countXML(puzzle));
    game->startGame();
    world.advance(100);
    ASSERT_EQ(game->pBalls.size(), 2u);
  }
  // Throws the waiting ball of a kind straight down (a release without a
  // move) and gives it back.
  std::shared_ptr<CountBasketballs::Ball> throwKind(std::size_t kind) {
    // A waiting ball is told from a thrown one by its body, which is inactive until the throw.
    // Balls of the same kind already in the air are therefore skipped, even though they stay in
    // pBalls.
    for (const auto& ball : game->pBalls) {
      if (ball->pId == kind && !ball->body->isBodyActive()) {
        world.tapAt(world.centreOf(*ball->image));
        return ball;
      }
    }
    ADD_FAILURE() << "no waiting ball of kind " << kind;
    return nullptr;
  }
  // Hands the game a made-up contact instead of waiting for the simulation to bring ball and
  // basket together, so the order of the phases is exact. Position 1 is used because the second
  // item of the basket's physics list in countXML is the one marked issensor. The ball is
  // identified by its image, as the event carries no ball.
  void contact(const CountBasketballs::Ball& ball, const std::string& phase) {
    engine::CollisionEvent event;
    event.phase = phase;
    event.other = ball.image;
    game->basketItemCollision(game->pPhysicsBodies.at(1), event);
  }

  // Declared before game, so the fixture lets go of its game before the world it was built in is
  // destroyed.
  MemoryBasketWorld world;
  std::shared_ptr<CountBasketballs> game;
};

TEST(CountBasketballsTargets, AKindThatTakesTheTotalAboveTheCapAndAllAfterItGetZero) {
  struct Case {
    std::vector<int> drawn;
    int cap;
    std::vector<int> targets;
  };
  // With {3, 2} and a cap of 4, 3 fits and 3 + 2 = 5 does not, which leaves {3, 0}. {2, 2} reaches
  // 4 exactly and stays. In {1, 3, 1} with a cap of 3 the middle 3 makes 4, and the last 1 becomes
  // 0 too, although 1 + 1 would fit: zeroing doesn't stop at the kind that went over.
  for (const Case& c : {Case{{3, 2}, 4, {3, 0}}, Case{{2, 2}, 4, {2, 2}}, Case{{5, 1}, 4, {0, 0}},
                        Case{{1, 3, 1}, 3, {1, 0, 0}}, Case{{1}, 1, {1}}}) {
    EXPECT_EQ(CountBasketballs::capTargets(c.drawn, c.cap), c.targets) << c.cap;
  }
}

TEST_F(CountBasketballsTest, TheCappedDealShowsItsTargetsAndNeverAsksForNothing) {
  // Three per ball and a cap of 2: a first draw of 3 alone would zero both.
  start(R"(maxperball="3" maxballs="2")");
  // The draws are random, so the rule is checked over 30 deals. A first draw of 2 uses up the cap
  // and gives {2, 0}; a first draw of 1 leaves room for one more, as in {1, 1}.
  for (int deal = 0; deal < 30; ++deal) {
    ASSERT_EQ(game->pSolution.size(), 2u);
    EXPECT_GE(game->pSolution[0], 1) << "a zero first target would make every target 0: dealt again";
    EXPECT_LE(game->pSolution[0] + game->pSolution[1], 2);
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(game->pScore[k].pValue, 0);
      EXPECT_EQ(game->pScore[k].text->pDisplayGroup->x, k == 0 ? 200 : 450);
    }
    // Passing true asks for a new deal of the same round, which is what the pIteration check after
    // the loop relies on.
    game->nextIteration(true);
  }
  EXPECT_EQ(game->pIteration, 1) << "a deal again keeps the round";
}

TEST_F(CountBasketballsTest, ACapThatCanNeverBeMetStillDealsOnce) {
  start(R"(maxperball="2" maxballs="0")");
  // A draw of 1 or 2 is already above a cap of 0, so dealing again can't help. Without a limit on
  // the attempts, start would not return.
  EXPECT_EQ(game->pSolution, (std::vector<int>{0, 0})) << "bounded: the deal gives up and plays";
  world.advance(1500);
  game->checkResult();
  world.advance(300);
  EXPECT_EQ(world.count("gameIterationOK"), 1) << "nothing asked, nothing thrown: right";
}

TEST_F(CountBasketballsTest, ABallThatScoresFallsOutAndGoesInAgainCountsOnce) {
  start();
  // Both kinds draw 1 under a cap of 1: the first fits, 1 + 1 = 2 does not, so the solution is {1,
  // 0} whatever the seed. The tests that start with the default puzzle build on this.
  ASSERT_EQ(game->pSolution, (std::vector<int>{1, 0}));
  auto ball = throwKind(0);
  ASSERT_TRUE(ball);
  // The score belongs to the ball, not to the contact: pScored stays set after the ended phase, so
  // the second began adds nothing.
  contact(*ball, "began");
  contact(*ball, "ended");
  contact(*ball, "began");
  EXPECT_EQ(game->pScore[0].pValue, 1);
  EXPECT_EQ(game->pScore[1].pValue, 0);
  EXPECT_TRUE(ball->pScored);
  // A ball still waiting to be thrown never scores.
  world.advance(1100);
  // The replacement for the thrown ball has arrived by now, so the contact is tried on a waiting
  // ball of both kinds.
  for (const auto& waiting : game->pBalls) {
    if (!waiting->body->isBodyActive()) contact(*waiting, "began");
  }
  EXPECT_EQ(game->pScore[0].pValue, 1);
  EXPECT_EQ(game->pScore[1].pValue, 0);
  // The scores 1 and 0 match the solution {1, 0}, which also shows that the extra contacts left
  // the answer intact.
  game->checkResult();
  EXPECT_EQ(world.count("gameIterationOK"), 1);
}

TEST_F(CountBasketballsTest, AWrongCheckDealsAgainWithoutAdvancing) {
  start();
  // The deal asks for one ball of kind 0 and none of kind 1, so this throw makes the scores 0 and
  // 1, wrong for both kinds.
  auto wrong = throwKind(1);
  ASSERT_TRUE(wrong);
  contact(*wrong, "began");
  game->checkResult();
  game->checkResult();
  EXPECT_EQ(world.count("gameKO"), 1) << "one judgement per answer";
  world.advance(1100);
  EXPECT_EQ(game->pIteration, 1);
  EXPECT_FALSE(game->pGameFinished);
  ASSERT_EQ(game->pBalls.size(), 2u) << "all balls removed, one waiting per kind";
  EXPECT_EQ(game->pScore[1].pValue, 0);
  EXPECT_EQ(world.count("gameIterationOK"), 0);
}

TEST_F(CountBasketballsTest, EveryThrowBringsItsOwnBallASecondLater) {
  start();
  ASSERT_TRUE(throwKind(0));
  EXPECT_TRUE(game->pUserCanPlay) << "throwing is allowed again at once";
  world.advance(300);
  ASSERT_TRUE(throwKind(1));
  world.advance(300);
  // The first thrown ball, falling, can be thrown again.
  auto first = game->pBalls[0];
  // throwKind picks waiting balls only, so the falling one is tapped directly, at the place it has
  // reached by now.
  world.tapAt(world.centreOf(*first->image));
  // The throws came at 0, 300 and 600 ms and the first new ball is due after a second, so all
  // three are still pending. Once they arrive there are 2 + 3 = 5 balls, as thrown ones aren't
  // replaced in the list but added to.
  EXPECT_EQ(game->pPendingBalls.size(), 3u);
  world.advance(1100);
  EXPECT_EQ(game->pBalls.size(), 5u);
  EXPECT_TRUE(game->pPendingBalls.empty());
}

TEST_F(CountBasketballsTest, DestroyCancelsEveryPendingBallAndRemovesTheBodies) {
  // Taken before the game exists, as the figure to return to. The count is asked for only if
  // physics is running; otherwise 0 stands for it.
  const std::size_t before = world.engine().physics().isStarted() ? world.engine().physics().bodyCount() : 0;
  start();
  ASSERT_TRUE(throwKind(0));
  world.advance(200);
  ASSERT_TRUE(throwKind(1));
  ASSERT_EQ(game->pPendingBalls.size(), 2u);
  auto* raw = game.get();
  const std::size_t ballsBefore = raw->pBalls.size();
  // Holding the body pointers here keeps the handles readable after the game has dropped its own,
  // so each can still be asked whether it is valid.
  std::vector<engine::BodyPtr> bodies;
  for (const auto& ball : raw->pBalls) bodies.push_back(ball->body);
  for (const auto& part : raw->pPhysicsBodies) bodies.push_back(part.body);
  game->destroy();
  // Checked before time moves on, so a removal put off to a later step would fail here.
  for (const engine::BodyPtr& body : bodies) EXPECT_FALSE(body->isValid()) << "removed at once, not left to the world";
  // The pending balls were due 800 and 1000 ms after the destroy, so 2000 ms would bring both if
  // their timers were still running. The game object is still held by the fixture, which is why
  // raw can be read.
  world.advance(2000);
  EXPECT_EQ(raw->pBalls.size(), ballsBefore) << "no ball made after the game went";
  EXPECT_EQ(world.engine().physics().bodyCount(), before);
  EXPECT_TRUE(world.engine().physics().isStarted()) << "the world stays started";
}

TEST_F(CountBasketballsTest, OnlyFloorHitsAbove150AreHeard) {
  start();
  world.clearPlayed();
  const double rate = world.engine().physics().stepRate();
  for (const auto& [impulse, heard] : {std::pair{150.0, 0}, std::pair{100.0, 0}, std::pair{151.0, 1}}) {
    world.clearPlayed();
    engine::CollisionEvent event;
    // The event carries a force while the limit is an impulse, so the impulse is multiplied by the
    // steps per second. Exactly 150 has to stay silent and 151 to be heard.
    event.force = impulse * rate;
    game->floorCollision(event);
    EXPECT_EQ(world.playsOf("basketbounce.mp3"), heard) << impulse;
  }
}

}  // namespace
}  // namespace zendra::testing
