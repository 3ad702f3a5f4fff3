// The domino chain: the values a chain is dealt, the dots its halves show,
// and where a dropped piece goes.
#include "app/core/booksystem/sceneitems/games/maths/domino.h"

#include <gtest/gtest.h>

#include <set>

#include "app/counting/countingtest.h"

namespace zendra::testing {
namespace {

using maths::Domino;

// places chain places along a row, a home per waiting piece below them,
// pictures of 1..dots dots.
std::string dominoGame(int places, int max, int placed, int dots = 6) {
  // Places are 160 apart for pieces 150 wide, leaving 10 between neighbours, and the homes lie 450
  // lower. There are as many homes as places, so some stay free once pieces are already placed.
  std::string finals, homes, items;
  for (int i = 0; i < places; ++i) finals += "<position x=\"" + std::to_string(150 + 160 * i) + "\" y=\"300\"/>";
  for (int i = 0; i < places; ++i) homes += "<position x=\"" + std::to_string(150 + 160 * i) + "\" y=\"750\"/>";
  // The dot pictures share one image, so the number of items is what sets how many dots can be
  // shown.
  for (int i = 1; i <= dots; ++i) items += "<item width=\"40\" height=\"40\">speechplaying.png</item>";
  return R"(<item type="game" gamemodule="maths.domino" iterations="2">)" + kChoiceSounds +
         R"(<piecebase width="150" height="80">speechpaused.png</piecebase><finalpositions>)" + finals +
         "</finalpositions><initialpositions>" + homes + "</initialpositions><puzzles><puzzle placed=\"" +
         std::to_string(placed) + "\" max=\"" + std::to_string(max) + "\"><dots leftdotx=\"-40\" rightdotx=\"40\">" +
         items + "</dots></puzzle></puzzles></item>";
}

engine::Point at(const Domino::Piece& piece) { return {piece.group->x, piece.group->y}; }

void dragPiece(CountingWorld& world, const Domino::Piece& piece, engine::Point to) {
  world.dragFinger(at(piece), to, 450);
}

// The waiting piece that fits the next place, or one that does not.
Domino::Piece& waitingPiece(Domino& game, bool fits) {
  // The next place counts from 1, so the last placed piece is at that number minus 2: for place 3
  // it is index 1. At least one piece must already be placed.
  const int joint = game.pPuzzlePieces[game.pCurrentPiece - 2]->pRight;
  for (auto& piece : game.pPuzzlePieces) {
    // Only the left half is compared with the open end, so a piece that would match turned round
    // counts as not fitting.
    if (!piece->pPlaced && (piece->pLeft == joint) == fits) return *piece;
  }
  ADD_FAILURE() << "no such piece";
  // The failure above does not leave the function, so some piece has to be returned; the list must
  // not be empty.
  return *game.pPuzzlePieces.back();
}

TEST(Domino, TheHighestValueCoversTheJointsOfTheChain) {
  struct Case {
    int asked;
    std::size_t places;
    int highest;
  };
  // A chain of n places has n - 1 joints, and values 0 to n - 2 are needed to give each its own.
  // So 3 over 7 places is raised to 5, while 9 over 4 already exceeds 2 and stays.
  for (const Case& c : std::vector<Case>{{3, 7, 5}, {5, 7, 5}, {9, 4, 9}, {0, 2, 0}, {1, 5, 3}}) {
    EXPECT_EQ(Domino::highestValue(c.asked, c.places), c.highest) << c.asked << " over " << c.places;
  }
}

TEST(Domino, NeighboursMatchAndTheJointsUseEveryValueOnce) {
  // The deal depends on the seed, so the rules are checked over twenty of them, each in a fresh
  // world.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    CountingWorld world;
    auto game = world.start<Domino>(dominoGame(7, 3, 1), seed);
    ASSERT_EQ(game->pPuzzlePieces.size(), 7u);
    std::multiset<int> joints;
    for (std::size_t i = 0; i + 1 < 7; ++i) {
      // A multiset keeps repeats, so a joint value used twice fails the comparison below.
      joints.insert(game->pPuzzlePieces[i]->pRight);
      EXPECT_EQ(game->pPuzzlePieces[i + 1]->pLeft, game->pPuzzlePieces[i]->pRight);
    }
    EXPECT_EQ(joints, (std::multiset<int>{0, 1, 2, 3, 4, 5})) << "raised from 3 to 5";
    // The two outer halves touch no neighbour, so they need only lie within the range and may
    // repeat a joint value.
    for (int end : {game->pPuzzlePieces.front()->pLeft, game->pPuzzlePieces.back()->pRight}) {
      EXPECT_GE(end, 0);
      EXPECT_LE(end, 5);
    }
    EXPECT_EQ(game->pCurrentPiece, 2u);
    EXPECT_EQ(at(*game->pPuzzlePieces[0]), game->pFinalPositions[0]);
    bool inChainOrder = true;
    // Piece 0 is already placed, so waiting piece i would be in order at home i - 1. The flag
    // stays true only if all six are, which is the one arrangement refused.
    for (std::size_t i = 1; i < 7; ++i) inChainOrder &= game->pPuzzlePieces[i]->home == game->pInitialPositions[i - 1];
    EXPECT_FALSE(inChainOrder) << "the homes are never in chain order";
    ASSERT_TRUE(game->pInstructions) << "piece 2 shown going to place 2";
  }
}

TEST(Domino, ABlankHalfShowsNoDots) {
  CountingWorld world;
  auto game = world.start<Domino>(dominoGame(7, 5, 1), 4);
  for (const auto& piece : game->pPuzzlePieces) {
    std::multiset<std::string> shown;
    for (const auto& child : piece->group->children()) {
      // The search is bound to position 0, so it matches names that begin with the prefix.
      if (child->name.rfind("dots_", 0) == 0) shown.insert(child->name);
    }
    std::multiset<std::string> expected;
    for (int half : {piece->pLeft, piece->pRight}) {
      // A half of 0 adds no name: 0|3 expects only dots_3, while 3|3 expects dots_3 twice.
      if (half > 0) expected.insert("dots_" + std::to_string(half));
    }
    EXPECT_EQ(shown, expected) << piece->pLeft << "|" << piece->pRight;
  }
}

TEST(Domino, AWrongPieceGoesHomeAsWrongAFarOneSilentlyAndTheRightOnesCompleteTheChain) {
  CountingWorld world;
  auto game = world.start<Domino>(dominoGame(5, 4, 2), 3);
  ASSERT_EQ(game->pCurrentPiece, 3u);
  Domino::Piece& wrong = waitingPiece(*game, false);
  // Index 2 is place 3. The drop is 30 off on both axes, about 42 units away, and must still count
  // as aimed at that place.
  dragPiece(world, wrong, {game->pFinalPositions[2].x + 30, game->pFinalPositions[2].y + 30});
  EXPECT_EQ(world.count("gameKO"), 1u);
  EXPECT_EQ(at(wrong), wrong.home);
  EXPECT_EQ(game->pCurrentPiece, 3u) << "the same place stays next";
  world.advance(300);
  ASSERT_FALSE(game->pGameFinished);

  Domino::Piece& right = waitingPiece(*game, true);
  // The fitting piece is dropped at place 4 while place 3 is next. It goes home without a wrong
  // answer, since only a drop near the next place is judged.
  dragPiece(world, right, game->pFinalPositions[3]);  // near a later place
  EXPECT_EQ(world.count("gameKO"), 1u) << "no wrong answer";
  EXPECT_EQ(at(right), right.home);

  for (std::size_t place = 3; place <= 5; ++place) {
    Domino::Piece& next = waitingPiece(*game, true);
    // The fitting piece is looked up afresh on each pass, because the open end changes with every
    // piece placed.
    dragPiece(world, next, game->pFinalPositions[place - 1]);
    EXPECT_TRUE(next.pPlaced);
    EXPECT_EQ(at(next), game->pFinalPositions[place - 1]);
    // The first drop fills place 3, so the correct answers so far are the place minus 2: 1, 2 and
    // 3. Only place 5 completes the round.
    EXPECT_EQ(world.count("gameOK"), place - 2);
    EXPECT_EQ(world.count("gameIterationOK"), place == 5 ? 1u : 0u);
  }
  EXPECT_FALSE(game->pInstructions);
  world.advance(2600);
  EXPECT_EQ(game->pIteration, 2);
  // Ends the game during its second round and lets a further second pass, so timers still pending
  // would run against a destroyed game.
  game->destroy();
  world.advance(1000);
}

}  // namespace
}  // namespace zendra::testing
