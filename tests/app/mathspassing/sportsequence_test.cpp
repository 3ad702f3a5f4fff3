// The passing-order game: a new order every iteration shown on the number
// bar, right and wrong taps, and the ball that follows the order.
#include "app/core/booksystem/sceneitems/games/maths/sportsequence.h"

#include <gtest/gtest.h>

#include "app/memorygames/memorybasketworld.h"

namespace zendra::testing {
namespace {

using maths::SportSequence;

// Player n stands at x 200 + 300 * (n - 1) and holds the ball 40 further right: player 2 stands at
// 500 and its ball at 540. Each player has a different ball x, so the ball's x tells who has it.
std::string passingXML(int players, const std::string& puzzles, int iterations = 3) {
  std::string xml = "<item type=\"game\" gamemodule=\"maths.sportsequence\" iterations=\"" +
                    std::to_string(iterations) + "\">" + kGameSounds + "<characters>";
  for (int n = 1; n <= players; ++n) {
    const int x = 200 + 300 * (n - 1);
    xml += "<item width=\"180\" height=\"260\" left=\"" + std::to_string(x) + "\" top=\"400\" ballleft=\"" +
           std::to_string(x + 40) + "\" balltop=\"530\" audio=\"maths3_player" + std::to_string(n) +
           ".mp3\">maths3/sportsequence/player" + std::to_string(n) + ".png</item>";
  }
  return xml + "</characters><ball width=\"70\" height=\"70\">maths3/sportsequence/matchball.png</ball><puzzles>" + puzzles +
         "</puzzles></item>";
}

// Players are numbered from 1, as in pSequence, while pCharacters is indexed from 0, hence the
// minus 1 wherever a player is looked up.
class PassingTest : public ::testing::Test {
 protected:
  void start(int players, const std::string& puzzles, std::uint64_t seed = 1, int iterations = 3) {
    world.engine().runtime().random().seed(seed);
    game = world.build<SportSequence>(passingXML(players, puzzles, iterations), "books/zendra/");
    game->startGame();
  }
  void tapPlayer(int n) { world.tapOn(*game->pTeam.pCharacters[static_cast<std::size_t>(n - 1)].image); }
  int expected() const { return game->pSequence[static_cast<std::size_t>(game->pSequenceRepresentation.pIndex)]; }

  MemoryBasketWorld world;
  std::shared_ptr<SportSequence> game;
};

TEST_F(PassingTest, EveryIterationDealsANewOrderShownOnTheBar) {
  start(4, R"(<puzzle sequencelenght="5"/>)", 1, 6);
  std::vector<std::vector<int>> orders;
  for (int iteration = 1; iteration <= 6; ++iteration) {
    // A copy, as the game replaces its sequence when the next iteration starts and this one is
    // still needed for the comparison at the end.
    const std::vector<int> order = game->pSequence;
    ASSERT_EQ(order.size(), 5u);
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << "twice in a row";
    // The bar: a number per member after the first, the same number for a
    // player who comes twice.
    const auto& numbers = game->pSequenceRepresentation.pNumbers;
    // One fewer than the five members of the order, because the first already has the ball and
    // nobody passes to it. So numbers[i - 1] belongs to order[i].
    ASSERT_EQ(numbers.size(), 4u);
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_EQ(numbers[i - 1]->name, "number_" + std::to_string(order[i]));
    // The first member of the order holds the ball before any tap.
    EXPECT_DOUBLE_EQ(game->pTeam.pBall->x, game->pTeam.pCharacters[order[0] - 1].pBallX);
    orders.push_back(order);
    // Starts at 1 for the same reason; four right taps finish an order of five, with no wait
    // between them.
    for (std::size_t i = 1; i < order.size(); ++i) tapPlayer(order[i]);
    EXPECT_EQ(world.count("gameIterationOK"), iteration);
    // Just past the 2000 ms between the last pass and the next iteration.
    world.advance(2100);
  }
  EXPECT_EQ(world.count("gameKO"), 0);
  EXPECT_EQ(world.count("gameCompleted"), 1);
  int repeats = 0;
  // Each comparison adds 1 if an order equals the one before it. With four players and nobody
  // twice in a row there are 4 * 3 * 3 * 3 * 3 = 324 orders of five, so one chance repeat is let
  // through and two are not.
  for (std::size_t i = 1; i < orders.size(); ++i) repeats += orders[i] == orders[i - 1];
  EXPECT_LT(repeats, 2) << "the order is drawn afresh, not kept";
}

// Two is the shortest order with a pass in it: its first receiver is also its last, so the same
// tap has to move the ball and end the iteration.
TEST_F(PassingTest, AnOrderOfTwoIsWonWithOneTap) {
  start(3, R"(<puzzle sequencelenght="2"/>)");
  const auto& bar = game->pSequenceRepresentation;
  ASSERT_EQ(bar.pNumbers.size(), 1u);
  EXPECT_DOUBLE_EQ(bar.group->x, SportSequence::kBarX);
  // Time for the highlight and the indicator to settle, as both are compared exactly.
  world.advance(450);
  // The next receiver's number is highlighted and the indicator stands over it.
  EXPECT_DOUBLE_EQ(bar.pNumbers[0]->xScale, 1);
  EXPECT_DOUBLE_EQ(bar.pIndicatorBall->x, bar.pNumbers[0]->x);
  // Read before the tap, since a later iteration deals another order.
  const int receiver = game->pSequence[1];
  world.clearPlayed();
  tapPlayer(receiver);
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_TRUE(game->pGameFinished);
  world.advance(400);
  EXPECT_DOUBLE_EQ(game->pTeam.pBall->x, game->pTeam.pCharacters[receiver - 1].pBallX) << "the ball went on";
  // Either sound may answer the pass, so the two counts are added: exactly one of them must have
  // played, once.
  EXPECT_EQ(world.playsOf("gamesnap.mp3") + world.playsOf("maths3_player" + std::to_string(receiver) + ".mp3"), 1)
      << "the player speaks after 20 ms";
  // 400 + 1500 = 1900 ms since the pass, just short of 2000; the 200 ms below bring it to 2100.
  world.advance(1500);
  EXPECT_EQ(game->pIteration, 1) << "the next iteration comes 2000 ms after the last pass";
  world.advance(200);
  EXPECT_EQ(game->pIteration, 2);
}

// Nobody comes twice in a row, so the player who has just received the ball can't be the next one.
// That makes a second tap on it wrong for any deal, which the six seeds check.
TEST_F(PassingTest, TheBallHolderIsAlwaysWrongAndAWrongTapWaitsThenExpectsTheSame) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    MemoryBasketWorld fresh;
    fresh.engine().runtime().random().seed(seed);
    auto passing = fresh.build<SportSequence>(passingXML(3, R"(<puzzle sequencelenght="4"/>)"), "books/zendra/");
    passing->startGame();
    auto tap = [&](int n) { fresh.tapOn(*passing->pTeam.pCharacters[static_cast<std::size_t>(n - 1)].image); };
    const std::vector<int> order = passing->pSequence;
    tap(order[1]);
    // The holder now is order[1]: tapping it again is wrong.
    tap(order[1]);
    EXPECT_EQ(fresh.count("gameKO"), 1) << "seed " << seed;
    // This would be the right player, but it comes during the pause; the index stays at 2, so the
    // same player is still expected afterwards.
    tap(order[2]);
    EXPECT_EQ(fresh.count("gameKO"), 1) << "taps are ignored while the wrong answer waits";
    EXPECT_EQ(passing->pSequenceRepresentation.pIndex, 2);
    // Waits out the pause after the wrong answer; the two taps below would be ignored if they came
    // earlier.
    fresh.advance(2500);
    EXPECT_FALSE(passing->pGameFinished);
    EXPECT_DOUBLE_EQ(passing->pTeam.pBall->x, passing->pTeam.pCharacters[order[1] - 1].pBallX) << "the ball stayed";
    tap(order[2]);
    // The last member of the order of four. The iteration still counts as won in spite of the
    // wrong tap before.
    tap(order[3]);
    EXPECT_EQ(fresh.count("gameIterationOK"), 1) << "seed " << seed;
  }
}

}  // namespace
}  // namespace zendra::testing
