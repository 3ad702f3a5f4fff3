// Picture strips and graded sizes: the shift and swap of the row, where a
// drop lands, and rows that never start ordered.
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortimagebynumbers.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortnumbersbyobjectsize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "app/sorting/sortingworld.h"

namespace zendra::testing {
namespace {

// Drives two row-ordering games in a test world: one shifts picture strips along when a strip is
// dropped, the other exchanges two pieces of graded size. The XML builders make a game with one
// puzzle, each fixture's start waits until the row has arrived, and the slot helpers turn a slot
// into a point for the drag. In both games pCurrentSquare is a slot counted from 1 and pSquares
// holds the slots' x, so lookups subtract one. Results are read from these fields, the events and
// the sounds played.
std::string stripsXML(const std::string& labels, const std::string& visible = "1") {
  return "<item type=\"game\" iterations=\"2\">" + kSortingSounds + "<puzzles><puzzle>" + labels +
         "</puzzle></puzzles><backgrounds mask=\"sorting/strips/mask.png\"><background>sorting/strips/farm.png"
         "</background></backgrounds><textstyle fontsize=\"40\" left=\"0\" top=\"-200\" visible=\"" +
         visible + "\"/></item>";
}

class PictureStripsTest : public ::testing::Test {
 protected:
  std::shared_ptr<SortImageByNumbers> start(const std::string& xml) {
    auto g = startOnStage<SortImageByNumbers>(world, xml);
    world.advance(700);  // the strips have slid in
    return g;
  }
  // Puts strip i (1-based) into slot slots[i - 1].
  static void arrange(SortImageByNumbers& g, const std::vector<int>& slots) {
    // Both fields are set because the finger finds a strip by where it stands, while the order of
    // the row is read from pCurrentSquare. {2, 1, 4, 3} puts strip 1 in slot 2 and strip 2 in slot
    // 1.
    for (std::size_t i = 0; i < slots.size(); ++i) {
      g.pPuzzlePieces[i].pCurrentSquare = slots[i];
      g.pPuzzlePieces[i].group->x = g.pSquares[static_cast<std::size_t>(slots[i] - 1)];
    }
  }
  // The middle of a slot on the screen, at the row's height.
  static engine::Point slot(const SortImageByNumbers& g, double x) {
    // pSquares holds the slots' left edges measured from the game's centre, so half a slot is
    // added: with four slots, an eighth of the picture width.
    const double half = SortImageByNumbers::kPictureWidth / static_cast<double>(g.pSquares.size()) / 2;
    return {666 + x + half, 480 + SortImageByNumbers::kRowY};
  }
  static std::vector<int> squares(const SortImageByNumbers& g) {
    std::vector<int> out;
    for (const auto& s : g.pPuzzlePieces) out.push_back(s.pCurrentSquare);
    return out;
  }

  SortingWorld world;
};

TEST_F(PictureStripsTest, DraggingAStripShiftsTheStripsBetweenAndTheLastDropSolves) {
  auto g = start(stripsXML("1,2,3,4"));
  arrange(*g, {2, 1, 4, 3});
  world.drag(slot(*g, g->pSquares[1]), slot(*g, g->pSquares[0]));
  EXPECT_EQ(squares(*g), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_FALSE(g->pGameFinished);
  world.advance(200);
  world.drag(slot(*g, g->pSquares[3]), slot(*g, g->pSquares[2]));
  EXPECT_EQ(squares(*g), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(g->pGameFinished) << "solved: input locked";
  world.advance(4400);
  EXPECT_TRUE(world.playedFile("crowd.mp3")) << "the whole picture after the four numbers";
  world.advance(500);
  for (const char* voice : {"ES_05_01.mp3", "ES_05_02.mp3", "ES_05_03.mp3", "ES_05_04.mp3"}) {
    EXPECT_TRUE(world.playedFile(voice)) << voice;
  }
  EXPECT_FALSE(g->pPuzzlePieces.front().group->mask()->image) << "strip 1 shows the whole picture";
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
}

TEST_F(PictureStripsTest, ADropTakesTheNearestSlotAndBeyondTheLastTheLast) {
  struct Case {
    const char* what;
    double dropX;  // design units from the game's centre
    std::vector<int> after;
  };
  // Strips 1..4 start in slots 2, 1, 4, 3; strip 1 is dragged.
  const Case cases[] = {
      {"beyond the last slot", 900, {4, 1, 3, 2}},
      {"back into its own slot", -1000, {1, 2, 4, 3}},
  };
  // Past the right end, strip 1 goes from slot 2 to slot 4, and the strips in slots 3 and 4 each
  // move one to the left, giving {4, 1, 3, 2}. Far to the left it takes slot 1 and strip 2 moves
  // to slot 2, while the strips in slots 3 and 4 stay.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = start(stripsXML("1,2,3,4"));
    arrange(*g, {2, 1, 4, 3});
    // The world outlives each game, so a snap sound from the case before would otherwise satisfy
    // the check below.
    world.clearPlayed();
    world.drag(slot(*g, g->pSquares[1]), {666 + c.dropX, 430});
    EXPECT_EQ(squares(*g), c.after);
    EXPECT_TRUE(world.playedFile("gamesnap.mp3"));
    g->destroy();
  }
  auto g = start(stripsXML("1,2,3,4"));
  arrange(*g, {2, 1, 4, 3});
  world.drag(slot(*g, g->pSquares[1]), slot(*g, g->pSquares[1]));
  EXPECT_EQ(squares(*g), (std::vector<int>{2, 1, 4, 3})) << "its own slot: nothing moves";
}

TEST_F(PictureStripsTest, EveryDealStartsUnsolvedAndStripsTakeTouchesOnlyWhereTheyShow) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    world.engine().runtime().random().seed(seed);
    auto g = start(stripsXML("1,2,3"));
    EXPECT_FALSE(g->solved()) << seed;
    // Strip 1's picture covers the whole row, but its mask lets only its
    // own third through.
    const PictureStrip& first = g->pPuzzlePieces.front();
    // A sixth of the width is the middle of a third, so x is the centre of strip 1 in whatever
    // slot it was dealt. A third further on lies outside the strip's own part, and the mask must
    // refuse it.
    const double x = 666 + first.group->x + SortImageByNumbers::kPictureWidth / 6;
    EXPECT_TRUE(first.group->maskAllowsTouch({x, 430}));
    EXPECT_FALSE(first.group->maskAllowsTouch({x + SortImageByNumbers::kPictureWidth / 3, 430}));
    g->destroy();
  }
}

TEST_F(PictureStripsTest, HiddenLabelsAreStillSpoken) {
  auto g = start(stripsXML("1,2", "0"));
  EXPECT_FALSE(g->pPuzzlePieces.front().text->isVisible);
  arrange(*g, {2, 1});
  world.drag(slot(*g, g->pSquares[1]), slot(*g, g->pSquares[0]));
  world.advance(2500);
  EXPECT_TRUE(world.playedFile("ES_05_01.mp3"));
  EXPECT_TRUE(world.playedFile("ES_05_02.mp3"));
}

// One object serves for the whole row: numobjects sets how many pieces are dealt from it.
std::string sizesXML(int n, double variation = 0.1) {
  return "<item type=\"game\" iterations=\"2\">" + kSortingSounds +
         "<color value=\"#cfeefc\"/><objects><object type=\"spineobject\" id=\"cat\" left=\"0\" top=\"0\" path=\"books/common/characters/\" "
         "skeletonfile=\"cat.json\" atlasfile=\"cat.atlas\" imagespath=\"\" idle=\"idle\" finish=\"entersplash\"/>"
         "</objects><puzzles><puzzle numobjects=\"" +
         std::to_string(n) + "\" sizevariation=\"" + std::to_string(variation) +
         "\" initscale=\"0.9\" offsetgroup=\"-330\"/></puzzles></item>";
}

TEST(GradedSizesDeal, NoRowOfTwoOrMoreStartsOrdered) {
  engine::Random random(7);
  // With n = 2 there are two orders and one is already sorted, so a plain shuffle would fail about
  // half of the draws; the only row allowed is {2, 1}.
  for (int n : {2, 3, 4, 5, 6}) {
    for (int draw = 0; draw < 200; ++draw) {
      std::vector<int> slots = SortNumbersByObjectSize::startSlots(n, random);
      std::vector<int> sorted = slots;
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> ranks(static_cast<std::size_t>(n));
      std::iota(ranks.begin(), ranks.end(), 1);
      ASSERT_EQ(sorted, ranks) << "every slot once, n = " << n;
      ASSERT_NE(slots, ranks) << "n = " << n << ", draw " << draw;
    }
  }
}

class GradedSizesTest : public ::testing::Test {
 protected:
  std::shared_ptr<SortNumbersByObjectSize> start(const std::string& xml) {
    auto g = startOnStage<SortNumbersByObjectSize>(world, xml);
    world.advance(600);  // the row shows 500 ms after the deal
    return g;
  }
  // Pieces are looked up by pId, not by index, and k must be the id of a dealt piece because the
  // result is dereferenced directly.
  static SizePiece& rank(SortNumbersByObjectSize& g, int k) {
    return *std::find_if(g.pPuzzlePieces.begin(), g.pPuzzlePieces.end(), [k](const SizePiece& p) { return p.pId == k; });
  }
  // A point on the piece standing in a slot, on the screen.
  static engine::Point slot(const SortNumbersByObjectSize& g, int k) {
    return {g.pPiecesGroup->x + g.pSquares[static_cast<std::size_t>(k - 1)], g.pPiecesGroup->y - 40};
  }

  SortingWorld world;
};

TEST_F(GradedSizesTest, ADropExchangesThePiecesAndTheOrderedRowWins) {
  auto g = start(sizesXML(4));
  ASSERT_EQ(g->pPuzzlePieces.size(), 4u);
  EXPECT_FALSE(g->ordered());
  EXPECT_GT(g->pSquares[0], g->pSquares[3]) << "slot 1 is the rightmost";
  // Each pass settles slot k for good: the slots below k already hold their own pieces, so the
  // exchange is with a later slot. Once the first three are right the fourth is too, so at most
  // three drags are made. piece and occupant are held across the drag, which relies on the game
  // changing the pieces in place.
  for (int k = 1; k <= 4; ++k) {
    SizePiece& piece = rank(*g, k);
    if (piece.pCurrentSquare == k) continue;
    const int from = piece.pCurrentSquare;
    SizePiece* occupant = nullptr;
    for (auto& p : g->pPuzzlePieces) {
      if (p.pCurrentSquare == k) occupant = &p;
    }
    world.drag(slot(*g, from), slot(*g, k));
    EXPECT_EQ(piece.pCurrentSquare, k);
    EXPECT_EQ(occupant->pCurrentSquare, from) << "the two exchange";
    world.advance(400);
  }
  EXPECT_TRUE(g->ordered());
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
  EXPECT_TRUE(world.playedFile("crowd.mp3"));
}

TEST_F(GradedSizesTest, ADropOnItsOwnSlotChangesNothingButSnaps) {
  auto g = start(sizesXML(3));
  const std::vector<int> before = [&] {
    std::vector<int> s;
    for (const auto& p : g->pPuzzlePieces) s.push_back(p.pCurrentSquare);
    return s;
  }();
  world.clearPlayed();
  world.drag(slot(*g, 2), slot(*g, 2));
  std::vector<int> after;
  for (const auto& p : g->pPuzzlePieces) after.push_back(p.pCurrentSquare);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(world.playedFile("gamesnap.mp3"));
}

// Two unordered pieces can stand only as {2, 1}, so exchanging them once must order the row.
TEST_F(GradedSizesTest, TwoObjectsStartUnorderedAndOneDropWins) {
  auto g = start(sizesXML(2, 0));
  EXPECT_FALSE(g->ordered());
  world.drag(slot(*g, rank(*g, 1).pCurrentSquare), slot(*g, 1));
  EXPECT_TRUE(g->ordered());
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
}

}  // namespace
}  // namespace zendra::testing
