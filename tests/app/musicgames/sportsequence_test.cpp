// Ball-pass sequence: the passing order, the demonstration, the child's
// turn and the replay after a wrong tap.
#include "app/core/booksystem/sceneitems/games/memory/sportsequence.h"

#include <map>

#include <gtest/gtest.h>

#include "app/musicgames/musicworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// The count may be at most 4, the number of names. The characters stand 300 apart, and each
// ballleft lies 70 right of its character (270, 570, 870, 1170), so the ball's x tells who holds
// it.
std::string characters(int count) {
  const char* names[] = {"lina", "tomo", "bruno", "pip"};
  std::string xml = "<characters>";
  for (int i = 0; i < count; ++i) {
    const int x = 200 + 300 * i;
    xml += "<item width=\"180\" height=\"260\" left=\"" + std::to_string(x) + "\" top=\"500\" ballleft=\"" +
           std::to_string(x + 70) + "\" balltop=\"600\" audio=\"sportsequence_" + names[i] + ".mp3\">music/sportsequence/" + names[i] +
           ".png</item>";
  }
  return xml + "</characters>";
}

std::string passXML(int count, const std::string& puzzles, int iterations = 2) {
  return "<item type=\"game\" gamemodule=\"memory.sportsequence\" iterations=\"" + std::to_string(iterations) + "\">" +
         kGameSounds + "<puzzles>" + puzzles + "</puzzles>" + characters(count) +
         R"(<ball width="70" height="70">music/sportsequence/ball.png</ball></item>)";
}

// The seed is fixed, so a run draws the same orders each time and a failure can be repeated.
TEST(PassingOrder, NeverTheSameTwiceInARow) {
  engine::Random random(7);
  for (int choices : {2, 3, 4}) {
    for (int round = 0; round < 200; ++round) {
      const std::vector<int> order = drawWithoutRepeats(choices, 6, random);
      ASSERT_EQ(order.size(), 6u);
      for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_GE(order[i], 1);
        EXPECT_LE(order[i], choices);
        // The first draw has no predecessor, and i - 1 would wrap around at 0.
        if (i == 0) continue;
        EXPECT_NE(order[i], order[i - 1]) << "choices " << choices;
        if (choices == 2) {
          // Two choices leave no freedom after the first draw: 3 minus the last number turns 1
          // into 2 and 2 into 1.
          EXPECT_EQ(order[i], 3 - order[i - 1]);
        }
      }
    }
  }
  // Every character comes first and every other follows, evenly enough.
  std::map<std::pair<int, int>, int> pairs;
  // Three first characters with two possible followers each make 6 pairs, so 3000 draws give about
  // 500 of each. The bound of 350 lies far below normal scatter, yet catches a draw that clearly
  // favours some pairs. A repeated character would show up as a seventh pair.
  for (int round = 0; round < 3000; ++round) {
    const std::vector<int> order = drawWithoutRepeats(3, 2, random);
    ++pairs[{order[0], order[1]}];
  }
  EXPECT_EQ(pairs.size(), 6u);
  for (const auto& [pair, n] : pairs) EXPECT_GT(n, 350) << pair.first << "," << pair.second;
}

// One choice cannot follow itself, so any length from 1 up is cut to a single entry: 5 asked of 1
// gives 1. No choices or no length give an empty order.
TEST(PassingOrder, WhatASingleChoiceCanGive) {
  engine::Random random(3);
  struct Case {
    int choices, length;
    std::size_t size;
  };
  for (const Case& c : {Case{1, 5, 1}, Case{1, 1, 1}, Case{0, 3, 0}, Case{4, 0, 0}}) {
    EXPECT_EQ(drawWithoutRepeats(c.choices, c.length, random).size(), c.size) << c.choices << " of " << c.length;
  }
}

class SportSequenceTest : public ::testing::Test {
 protected:
  void start(int count, const std::string& puzzles, int iterations = 2) {
    game = world.buildMusicGame<SportSequence>(passXML(count, puzzles, iterations));
    game->startGame();
  }
  // From the start of a demonstration to the child's turn.
  static double demonstrationMs(std::size_t length) {
    // The first holder has the ball from the start, so an order of 4 needs only 3 passes. The
    // length must be at least 1, because length - 1 is unsigned.
    return SportSequence::kFirstPassDelayMs + (length - 1) * SportSequence::kPassMs + SportSequence::kTurnDelayMs +
           100;
  }
  const engine::Image& picture(int number) { return *game->pTeam.pCharacters[number - 1].image; }
  void tapCharacter(int number) { world.tapOn(picture(number)); }

  MusicWorld world;
  std::shared_ptr<SportSequence> game;
};

TEST_F(SportSequenceTest, TheDemonstrationSaysTheNamesInOrderThenTheChildRepeats) {
  start(3, R"(<puzzle sequencelenght="4"/>)");
  // A copy is needed: the game empties pSequence on the right answer, which would happen in the
  // middle of a loop tapping through the game's own vector. Four steps among three characters also
  // mean that at least one of them comes twice.
  const std::vector<int> order = game->pSequence;
  ASSERT_EQ(order.size(), 4u);
  // The ball waits at the first holder while the game says to watch.
  EXPECT_TRUE(game->pTeam.pBall->isVisible);
  EXPECT_EQ(game->pTeam.pBall->x, game->pTeam.pCharacters[order[0] - 1].pBallX);
  // The folder filter keeps only speech, so other sounds played meanwhile do not disturb the
  // comparison.
  EXPECT_EQ(world.playedSince(0, "zendra/speech"), (std::vector<std::string>{"sportsequence1.mp3"}));

  // Taps during the demonstration do nothing.
  world.advance(1000);
  tapCharacter(order[0]);
  EXPECT_EQ(world.count("gameKO"), 0);
  EXPECT_EQ(world.count("gameIterationOK"), 0);

  // The 1000 ms already spent on the early tap are taken off, so the wait still ends just after
  // the demonstration.
  world.advance(demonstrationMs(4) - 1000);
  const std::vector<std::string> names = {"sportsequence_lina.mp3", "sportsequence_tomo.mp3", "sportsequence_bruno.mp3"};
  std::vector<std::string> expected = {"sportsequence1.mp3"};
  for (int n : order) expected.push_back(names[n - 1]);
  expected.push_back("sportsequence2.mp3");
  EXPECT_EQ(world.playedSince(0, "zendra/speech"), expected);
  EXPECT_FALSE(game->pGameFinished);

  // The first tap is the character who already holds the ball.
  for (int n : order) tapCharacter(n);
  EXPECT_EQ(world.count("gameKO"), 0);
  // One event for the whole order, not one for each right tap.
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_TRUE(game->pSequence.empty());
  world.advance(2600);
  EXPECT_EQ(game->pSequence.size(), 4u);  // a new order for the next round
}

TEST_F(SportSequenceTest, AWrongTapReplaysTheSameOrderAndOnlyARightAnswerBringsANewOne) {
  start(3, R"(<puzzle sequencelenght="3"/>)");
  const std::vector<int> order = game->pSequence;
  world.advance(demonstrationMs(3));
  ASSERT_FALSE(game->pGameFinished);
  // Any character but the first holder is wrong, whoever comes second.
  const int wrong = order[0] % 3 + 1;
  tapCharacter(wrong);
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_EQ(game->pIteration, 1);
  // After the wrong tap taps do nothing, and the replay is the same order.
  tapCharacter(order[0]);
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_EQ(world.count("gameIterationOK"), 0);
  world.clearPlayed();
  const double replay = world.now();
  // The new demonstration starts only after this delay, so its own length is waited for separately
  // below. By now the ball is back at the first holder.
  world.advance(SportSequence::kReplayDelayMs);
  EXPECT_EQ(game->pSequence, order);
  EXPECT_EQ(game->pTeam.pBall->x, game->pTeam.pCharacters[order[0] - 1].pBallX);
  world.advance(demonstrationMs(3));
  const std::vector<std::string> names = {"sportsequence_lina.mp3", "sportsequence_tomo.mp3", "sportsequence_bruno.mp3"};
  std::vector<std::string> expected = {"sportsequence1.mp3"};
  for (int n : order) expected.push_back(names[n - 1]);
  expected.push_back("sportsequence2.mp3");
  EXPECT_EQ(world.playedSince(replay, "zendra/speech"), expected);
  EXPECT_EQ(game->pIteration, 1);  // the round did not advance
  for (int n : order) tapCharacter(n);
  EXPECT_EQ(world.count("gameIterationOK"), 1);
}

// With a single holder there is no pass, and demonstrationMs(1) leaves out kPassMs altogether. The
// one iteration makes the first right answer complete the game, and the full event list also rules
// out a gameKO on the way.
TEST_F(SportSequenceTest, AnOrderOfOneIsWonByTappingItsCharacter) {
  start(2, R"(<puzzle sequencelenght="1"/>)", 1);
  ASSERT_EQ(game->pSequence.size(), 1u);
  world.advance(demonstrationMs(1));
  tapCharacter(game->pSequence[0]);
  world.advance(2600);
  EXPECT_EQ(world.eventNames(), (std::vector<std::string>{"startgame", "gameIterationOK", "gameCompleted"}));
}

TEST_F(SportSequenceTest, ASingleCharacterIsLoggedAndItsOrderStillPlays) {
  // The capture has to exist before start, as the message is logged while the game is built or
  // started.
  engine::LogCapture log;
  start(1, R"(<puzzle sequencelenght="3"/>)", 1);
  EXPECT_TRUE(log.contains("needs two characters or more"));
  ASSERT_EQ(game->pSequence, (std::vector<int>{1}));
  // Timed for one step although the puzzle asks for 3, since the order dealt has a single entry.
  world.advance(demonstrationMs(1));
  tapCharacter(1);
  world.advance(2600);
  EXPECT_EQ(world.count("gameCompleted"), 1);
}

}  // namespace
}  // namespace zendra::testing
