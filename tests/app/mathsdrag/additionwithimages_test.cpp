// Addition with images: the additions a round deals, the buttons beside
// them, and what a drop on the solution spot does.
#include "app/core/booksystem/sceneitems/games/maths/additionwithimages.h"

#include <gtest/gtest.h>

#include <set>

#include "mathsdragtest.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

using maths::AdditionWithImages;

// Ten button homes along two rows; the spot in the middle. Every y of the
// element is used 170 lower.
std::string additionGame(int max, int maxSolutions = 10, const std::string& colours = "", int homes = 10) {
  std::string positions;
  for (int i = 0; i < homes; ++i) {
    // Homes are 110 apart, ten to a row: the tenth stands at x 1140, and an eleventh would begin a
    // second row 100 lower.
    positions += "<position x=\"" + std::to_string(150 + 110 * (i % 10)) + "\" y=\"" +
                 std::to_string(500 + 100 * (i / 10)) + "\"/>";
  }
  const std::string figure = R"( path="books/common/characters/" type="spineobject" skeletonfile="cat.json"
                                 atlasfile="cat.atlas" imagespath="" xscale="0.2" yscale="0.2")";
  return R"(<item type="game" gamemodule="maths.additionwithimages" iterations="3">)" + kChoiceSounds +
         "<puzzles><puzzle max=\"" + std::to_string(max) + "\" maxsolutions=\"" + std::to_string(maxSolutions) +
         "\"/></puzzles>" + "<operatora left=\"400\" top=\"100\" offset=\"60\"" + figure + "/>" +
         "<operatorb left=\"900\" top=\"100\" offset=\"60\"" + figure + "/>" +
         "<solutionposition x=\"666\" y=\"300\"/><buttonspositions>" + positions + "</buttonspositions>" +
         "<textstyle fontsize=\"60\" width=\"100\" colors=\"" + colours + "\"/></item>";
}

// The numbers of one round as read back from the game: the addition and the numbers on the wrong
// buttons.
struct Dealt {
  int a = 0, b = 0, sum = 0;
  std::vector<int> wrong;
};

// Checks the buttons while it reads them, so each test that calls it also verifies the texts and
// sound files of that round.
Dealt dealt(const AdditionWithImages& game) {
  Dealt d{game.pOperation.a, game.pOperation.b, game.pOperation.c, {}};
  for (const auto& button : game.pDraggableItems) {
    if (button->pIsSolution) {
      EXPECT_EQ(shownText(button->text), std::to_string(d.sum));
    } else {
      d.wrong.push_back(button->number);
      EXPECT_EQ(shownText(button->text), std::to_string(button->number));
    }
    // The zero is a fixed part of the name, not padding: 7 gives "ES_05_07.mp3" and 10 gives
    // "ES_05_010.mp3".
    EXPECT_EQ(button->pAudioFile, "ES_05_0" + std::to_string(button->number) + ".mp3");
  }
  return d;
}

AdditionWithImages::NumberButton& buttonWhere(AdditionWithImages& game, bool right) {
  for (auto& button : game.pDraggableItems) {
    if (button->pIsSolution == right) return *button;
  }
  ADD_FAILURE() << "no such button";
  // A reference has to be returned even after the failure is reported, so this hands back the
  // first button. It needs at least one button to have been dealt.
  return *game.pDraggableItems.front();
}

// The finger goes down at the button's home, so the button must be resting there when the drag
// begins.
void dragTo(ChoiceGameWorld& world, const AdditionWithImages::NumberButton& button, engine::Point to) {
  dragFinger(world, button.home, to);
}

TEST(AdditionWithImages, AdditionsStayWithinMaxAndWrongNumbersBelowIt) {
  struct Case {
    int max;
    int largestAddend;  // max / 2 rounded down
  };
  // Each addend is at most half of max, rounded down. For 9 that is 4, so the largest sum is 8 and
  // 9 itself is not dealt; for 2 and 3 only 1 + 1 remains.
  for (const Case& c : std::vector<Case>{{2, 1}, {3, 1}, {9, 4}, {10, 5}}) {
    std::set<int> sums;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      // A new world for each seed keeps one deal from affecting the next.
      DragGameWorld world;
      auto game = world.make<AdditionWithImages>(additionGame(c.max, 10), seed);
      game->startGame();
      const Dealt d = dealt(*game);
      EXPECT_GE(d.a, 1);
      EXPECT_GE(d.b, 1);
      EXPECT_LE(d.a, c.largestAddend) << "max " << c.max;
      EXPECT_LE(d.b, c.largestAddend) << "max " << c.max;
      EXPECT_EQ(d.a + d.b, d.sum);
      sums.insert(d.sum);
      const std::set<int> distinct(d.wrong.begin(), d.wrong.end());
      EXPECT_EQ(distinct.size(), d.wrong.size()) << "the wrong numbers differ";
      for (int n : d.wrong) {
        EXPECT_NE(n, d.sum);
        EXPECT_GE(n, 1);
        EXPECT_LT(n, c.max) << "no wrong number reaches max";
      }
      ASSERT_EQ(game->pOperators.size(), 2u);
      // An operand is shown as figures, one for each unit of its addend.
      EXPECT_EQ(game->pOperators[0]->numChildren(), static_cast<std::size_t>(d.a));
      EXPECT_EQ(game->pOperators[1]->numChildren(), static_cast<std::size_t>(d.b));
    }
    if (c.max <= 3) EXPECT_EQ(sums, std::set<int>{2}) << "max " << c.max << " only ever adds 1 + 1";
    if (c.max == 9) EXPECT_LE(*sums.rbegin(), 8);
  }
}

TEST(AdditionWithImages, MaxTenDealsTheSumTenButNeverAWrongTen) {
  DragGameWorld world;
  auto game = world.make<AdditionWithImages>(additionGame(10, 10), 5);
  game->startGame();
  bool tenDealt = false;
  for (int round = 0; round < 400 && !tenDealt; ++round) {
    // Deals the next round directly, without a drag or a wait. The loop ends at the first sum of
    // 10, and each round up to then is checked for a wrong 10.
    game->nextIteration2();
    const Dealt d = dealt(*game);
    tenDealt = d.sum == 10;
    EXPECT_EQ(std::count(d.wrong.begin(), d.wrong.end(), 10), 0);
  }
  EXPECT_TRUE(tenDealt) << "5 + 5 is dealt";
}

TEST(AdditionWithImages, ButtonsWithoutANumberAColourOrAHomeLeftAreNotDealt) {
  struct Case {
    int max, maxSolutions;
    std::string colours;
    int homes;
    std::size_t buttons;
  };
  // Max 2 leaves only the number 1 to be wrong; max 4 two of 1..3; two
  // colours colour two buttons; three homes hold three.
  const std::vector<Case> cases = {{2, 10, "", 10, 2}, {4, 10, "", 10, 3}, {10, 6, "#ff0000,#00ff00", 10, 2},
                                   {10, 6, "", 3, 3}, {10, 4, "", 10, 4}};
  for (const Case& c : cases) {
    engine::LogCapture log;
    DragGameWorld world;
    auto game = world.make<AdditionWithImages>(additionGame(c.max, c.maxSolutions, c.colours, c.homes));
    game->startGame();
    EXPECT_EQ(game->pDraggableItems.size(), c.buttons) << "max " << c.max << " homes " << c.homes;
    // However few buttons there are, exactly one of them must carry the answer, or the round could
    // not be won.
    EXPECT_EQ(std::count_if(game->pDraggableItems.begin(), game->pDraggableItems.end(),
                            [](const auto& b) { return b->pIsSolution; }),
              1);
    if (c.buttons < static_cast<std::size_t>(c.maxSolutions)) EXPECT_TRUE(log.contains("buttons")) << log.text();
  }
}

TEST(AdditionWithImages, AWrongButtonRestsOnTheSpotForASecondThenGoesHomeAndTheAdditionStays) {
  DragGameWorld world;
  auto game = world.make<AdditionWithImages>(additionGame(10, 5), 4);
  game->startGame();
  world.advance(2000);
  const auto before = game->pOperation;
  auto& wrong = buttonWhere(*game, false);
  const engine::Point spot = game->pSolutionPosition;
  // The content gives y 300, and the element's offset of 170 makes it 470.
  EXPECT_EQ(spot, (engine::Point{666, 470}));
  // This is 50 away from the spot's centre. It still counts as a hit, and the button then moves
  // onto the centre.
  dragTo(world, wrong, {spot.x + 40, spot.y + 30});
  // The flag goes up at the drop, before the answer is judged, and stays up until input opens
  // again.
  EXPECT_TRUE(game->pGameFinished);
  world.advance(900);
  EXPECT_EQ(world.count("gameKO"), 0u);
  EXPECT_NEAR(wrong.text->pDisplayGroup->x, spot.x, 0.01) << "it rests on the spot";
  EXPECT_NEAR(wrong.text->pDisplayGroup->y, spot.y, 0.01);
  // Now 1050 ms after the drop, just past the judgement at 1000 ms. The 500 ms that follow cover
  // both the flight home and the reopening of input.
  world.advance(150);
  EXPECT_EQ(world.count("gameKO"), 1u) << "judged 1000 ms after the drop";
  world.advance(500);
  EXPECT_NEAR(wrong.text->pDisplayGroup->x, wrong.home.x, 0.01) << "home in 400 ms";
  EXPECT_NEAR(wrong.text->pDisplayGroup->y, wrong.home.y, 0.01);
  EXPECT_FALSE(game->pGameFinished) << "input opens 300 ms after the judgement";
  // A wrong answer does not deal again: the same addition has to be solved.
  EXPECT_EQ(game->pOperation, before);
  EXPECT_EQ(world.count("gameIterationOK"), 0u);
}

TEST(AdditionWithImages, TheRightButtonOnTheSpotWinsTheRoundAndAFarDropGoesHomeSpeaking) {
  DragGameWorld world;
  auto game = world.make<AdditionWithImages>(additionGame(10, 5), 2);
  game->startGame();
  world.advance(2000);
  auto& right = buttonWhere(*game, true);
  // Forgets the sounds of the opening, so that the number found below can only come from this
  // drag.
  world.clearPlayed();
  dragTo(world, right, {right.home.x + 30, right.home.y - 250});
  EXPECT_FALSE(game->pGameFinished) << "far from the spot";
  world.advance(500);
  EXPECT_NEAR(right.text->pDisplayGroup->y, right.home.y, 0.01);
  const auto spoken = world.played();
  EXPECT_TRUE(std::any_of(spoken.begin(), spoken.end(), [&](const std::string& file) {
    return file.ends_with("books/common/speech/en/" + right.pAudioFile);
  })) << "the number is spoken";

  dragTo(world, right, game->pSolutionPosition);
  world.advance(1050);
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
  EXPECT_EQ(world.count("gameKO"), 0u);
  // Every round again with the right number completes the game.
  for (int round = 2; round <= 3; ++round) {
    // Leaves time for the win to play out and the next round to be dealt. The assertion then stops
    // the test if that did not happen, since the following drag would be aimed at the wrong round.
    world.advance(2500 + 2000);
    ASSERT_EQ(game->pIteration, round);
    dragTo(world, buttonWhere(*game, true), game->pSolutionPosition);
    world.advance(1050);
  }
  // The third win is the last of the three iterations, and completion is reported only after a
  // further wait.
  world.advance(2600);
  EXPECT_EQ(world.count("gameCompleted"), 1u);
}

TEST(AdditionWithImages, DestroyEndsEveryFiguresIdleChainAndRemovesThem) {
  DragGameWorld world;
  // The registry may hold figures from elsewhere, so the checks compare with this count instead of
  // with zero.
  const std::size_t figuresBefore = registeredSpineObjects();
  auto game = world.make<AdditionWithImages>(additionGame(10, 5), 3);
  game->startGame();
  world.advance(1500);
  // One figure stands for each unit of both addends, which together make the sum c.
  EXPECT_EQ(registeredSpineObjects(), figuresBefore + static_cast<std::size_t>(game->pOperation.c));
  game->destroy();
  EXPECT_EQ(registeredSpineObjects(), figuresBefore);
  EXPECT_TRUE(game->pOperatorItems.empty());
  world.advance(6000);  // an idle chain left running would reach a removed figure here
}

}  // namespace
}  // namespace zendra::testing
