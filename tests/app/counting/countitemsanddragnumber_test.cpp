// Counting columns and dragging their numbers: the counts and homes a
// round deals, where a dropped number goes and what the check judges.
#include "app/core/booksystem/sceneitems/games/maths/countitemsanddragnumber.h"

#include <gtest/gtest.h>

#include <set>

#include "app/counting/countingtest.h"

namespace zendra::testing {
namespace {

using maths::CountItemsAndDragNumber;

// Columns 300 apart from x 300; each slot 200 below its column's origin;
// homes along the bottom.
std::string dragGame(int max, int columns, int iterations = 2) {
  // There are four homes, at x 250, 500, 750 and 1000, however many columns are asked for, so with
  // fewer columns some stay empty. The puzzle's max is the highest count a column may hold.
  std::string homes;
  for (int i = 0; i < 4; ++i) homes += "<pos x=\"" + std::to_string(250 + 250 * i) + "\" y=\"850\"/>";
  return R"(<item type="game" gamemodule="maths.countitemsanddragnumber" iterations=")" + std::to_string(iterations) +
         "\">" + kChoiceSounds + R"(<checkbutton left="1200" top="800" width="100" height="100">checkbutton.png</checkbutton>
    <objects><object type="spineobject" path="books/common/characters/" skeletonfile="cat.json" atlasfile="cat.atlas"
      imagespath="" xscale="0.2" yscale="0.2"/></objects>
    <resultbg width="200" height="500" objectsoffsetx="5" objectsoffsety="40" objectsx="60" objectsy="0"
      objectanchorx="0.5" objectanchory="0.5" offsetx="300" offsety="0" left="600" top="400"
      solutionoffsetx="0" solutionoffsety="200">speechpaused.png</resultbg>
    <textstyle fontsize="60" width="100" colors="#ff0000,#00ff00"/>
    <initialpositions>)" + homes + "</initialpositions><puzzles><puzzle max=\"" + std::to_string(max) +
         "\" numcolumns=\"" + std::to_string(columns) + "\"/></puzzles></item>";
}

engine::Point at(const CountItemsAndDragNumber::Number& number) {
  return {number.text->pDisplayGroup->x, number.text->pDisplayGroup->y};
}

void drag(CountingWorld& world, const CountItemsAndDragNumber::Number& number, engine::Point to) {
  // Starts from where the number is now, so it works from a home and from a slot alike; the 500 ms
  // let a rejected number get back home before the caller looks.
  world.dragFinger(at(number), to, 500);
}

// Finds a number by its column, counted from 0, because tests should not depend on the order of
// pNumbers. The reference is good for the current round; look the number up again after a new
// deal.
CountItemsAndDragNumber::Number& numberOf(CountItemsAndDragNumber& game, std::size_t column) {
  for (auto& number : game.pNumbers) {
    if (number->pId == column) return *number;
  }
  ADD_FAILURE() << "no number for column " << column;
  return *game.pNumbers.front();
}

// Reads the homes back from the game's own XML, in document order, so that a number's home can be
// compared with a known place in the list.
std::vector<engine::Point> homes(const ChoiceGameWorld& world) {
  std::vector<engine::Point> list;
  for (const auto& pos : world.element->child("initialpositions")->childList("pos")) {
    list.push_back({std::stod(pos->attr("x", "0")), std::stod(pos->attr("y", "0"))});
  }
  return list;
}

TEST(CountItemsAndDragNumber, ColumnsHoldDifferentCountsAndEachNumberStartsOnAShuffledHome) {
  struct Case {
    int max, columns;
  };
  // {4, 4} needs each count from 1 to 4 exactly once, {5, 3} leaves two counts unused, and {3, 1}
  // has a single column.
  for (const Case& c : std::vector<Case>{{2, 2}, {5, 3}, {4, 4}, {3, 1}}) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      CountingWorld world;
      auto game = world.start<CountItemsAndDragNumber>(dragGame(c.max, c.columns), seed);
      const std::vector<int> counts = game->columnCounts();
      ASSERT_EQ(counts.size(), static_cast<std::size_t>(c.columns));
      EXPECT_EQ(std::set<int>(counts.begin(), counts.end()).size(), counts.size()) << "no two columns alike";
      ASSERT_EQ(game->pNumbers.size(), counts.size());
      ASSERT_EQ(game->pSolutionPositions.size(), counts.size());
      for (const auto& number : game->pNumbers) {
        // pId ties a number to its column, so the text, the sound and the column's count must
        // agree through it even though the homes are shuffled.
        EXPECT_EQ(number->count, counts[number->pId]);
        EXPECT_EQ(shownText(number->text), std::to_string(number->count));
        EXPECT_EQ(number->pAudioFile, "ES_05_0" + std::to_string(number->count) + ".mp3");
        EXPECT_EQ(at(*number), number->home);
        EXPECT_GE(number->count, 1);
        EXPECT_LE(number->count, c.max);
      }
      // Two columns with a max of 2 have one outcome for each seed: counts 2 and 1, with the homes
      // crossed over. The first column's number starts at x 500 and the second's at x 250, so
      // neither is on the home of its own position.
      if (c.max == 2) {
        EXPECT_EQ(counts, (std::vector<int>{2, 1}));
        const auto h = homes(world);
        EXPECT_EQ(numberOf(*game, 0).home, h[1]) << "column 1's number on home 2";
        EXPECT_EQ(numberOf(*game, 1).home, h[0]) << "column 2's number on home 1";
      }
    }
  }
}

TEST(CountItemsAndDragNumber, ANumberOnATakenOrFarSlotGoesHomeAndPickingOneUpFreesItsSlot) {
  CountingWorld world;
  auto game = world.start<CountItemsAndDragNumber>(dragGame(5, 3), 3);
  auto& first = numberOf(*game, 0);
  auto& second = numberOf(*game, 1);
  const engine::Point slot1 = game->pSolutionPositions[0].at;
  const engine::Point slot2 = game->pSolutionPositions[1].at;
  EXPECT_NEAR(slot2.x - slot1.x, 300, 0.01) << "slots follow the columns";

  // 30 across and 40 up is 50 units from the slot: near enough to be taken, and far enough to show
  // that the number is moved onto the slot and not left where it was dropped.
  drag(world, first, {slot1.x + 30, slot1.y - 40});
  EXPECT_EQ(at(first), slot1) << "snapped onto the slot";
  EXPECT_FALSE(game->pSolutionPositions[0].isFree);
  // About 28 units away, nearer than the drop that was just accepted, so distance can't be the
  // reason for the refusal.
  drag(world, second, {slot1.x - 20, slot1.y + 20});
  EXPECT_EQ(at(second), second.home) << "the slot is taken";
  drag(world, second, {slot2.x + 100, slot2.y});
  EXPECT_EQ(at(second), second.home) << "100 units away is too far";
  EXPECT_TRUE(game->pSolutionPositions[1].isFree);

  // Pressed without a move, so the slot has to be freed by picking up and not by the later drop.
  // Otherwise the number would find its own slot taken.
  world.press(slot1.x, slot1.y);
  EXPECT_TRUE(game->pSolutionPositions[0].isFree) << "freed as soon as it is picked up";
  // Let go 300 above its home, so that ending up at home is a real return.
  world.engine().input().injectTouch(engine::TouchPhase::Moved, first.home.x, first.home.y - 300, 1);
  world.advance(engine::Runtime::kFrameMs);
  world.release(first.home.x, first.home.y - 300);
  world.advance(500);
  EXPECT_EQ(at(first), first.home);
  // Slot 1 takes the second column's number: a drop asks whether the slot is free and near, and
  // leaves right or wrong to the check.
  drag(world, second, slot1);
  EXPECT_EQ(at(second), slot1);
}

TEST(CountItemsAndDragNumber, TheCheckSendsHomeOnlyTheWrongNumbersAndAllRightWinsTheRound) {
  CountingWorld world;
  auto game = world.start<CountItemsAndDragNumber>(dragGame(5, 3), 4);
  world.advance(200);
  // An empty board can be checked and counts as a wrong answer. The game closes for a moment, so
  // 600 ms have to pass before numbers can be dragged.
  game->checkResult();
  EXPECT_EQ(world.count("gameKO"), 1u) << "no number on a slot is wrong";
  world.advance(600);
  ASSERT_FALSE(game->pGameFinished);

  auto& first = numberOf(*game, 0);
  auto& second = numberOf(*game, 1);
  auto& third = numberOf(*game, 2);
  drag(world, first, game->pSolutionPositions[0].at);
  // The second and third numbers are swapped while the first is right, so one check has both kinds
  // of number to deal with.
  drag(world, second, game->pSolutionPositions[2].at);
  drag(world, third, game->pSolutionPositions[1].at);
  EXPECT_TRUE(game->pInstructions) << "all slots full in the first round: a hint on the check button";
  game->checkResult();
  world.advance(500);
  EXPECT_EQ(world.count("gameKO"), 2u);
  EXPECT_EQ(at(first), game->pSolutionPositions[0].at) << "the right one stays";
  EXPECT_EQ(at(second), second.home);
  EXPECT_EQ(at(third), third.home);
  // The flags must follow the numbers: the slot kept by the right number stays taken, and the two
  // left by the wrong ones are free again, or the next drops would be sent home.
  EXPECT_FALSE(game->pSolutionPositions[0].isFree);
  EXPECT_TRUE(game->pSolutionPositions[1].isFree);
  EXPECT_TRUE(game->pSolutionPositions[2].isFree);

  world.advance(100);
  // Only the two returned numbers are placed again; the first still counts from the earlier try.
  drag(world, second, game->pSolutionPositions[1].at);
  drag(world, third, game->pSolutionPositions[2].at);
  game->checkResult();
  EXPECT_TRUE(game->pGameFinished);
  game->checkResult();  // closed: judged once
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
  EXPECT_EQ(world.count("gameKO"), 2u);
  world.advance(2600);
  ASSERT_EQ(game->pIteration, 2);
  for (std::size_t column = 0; column < 3; ++column) {
    // Looked up by column again, since first, second and third belong to round one. Slot and
    // number share the column index, so this fills the board correctly for whatever was dealt.
    drag(world, numberOf(*game, column), game->pSolutionPositions[column].at);
  }
  EXPECT_FALSE(game->pInstructions) << "no check-button hint after the first round";
  game->checkResult();
  // This was the second of the 2 iterations, so after the same wait the game ends instead of
  // dealing a third round.
  world.advance(2600);
  EXPECT_EQ(world.count("gameCompleted"), 1u);
  game->destroy();
  // Time runs on after destroy with the game still held, so a callback left behind would show up
  // here.
  world.advance(2000);
}

}  // namespace
}  // namespace zendra::testing
