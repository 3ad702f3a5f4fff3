// The door game: what each round deals, the swing of a tapped door and the
// lock that keeps other doors shut while one moves, and the judgement.
#include "app/core/booksystem/sceneitems/games/maths/choosedoor.h"

#include <gtest/gtest.h>

#include <set>

#include "choicegamestest.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

using maths::ChooseDoor;

// Doors 200 x 300 along y 600, their numbers 100 above their centres.
std::string doorGame(int doors, int max, const std::string& operations = "addition") {
  // These five left edges cap the doors argument at 5, since the loop reads xs[i] unchecked.
  // Neighbours lie at least 202 apart for a width of 200, so a tap at one door's centre can't land
  // on the next door.
  const double xs[] = {200, 466, 732, 998, 1200};
  std::string list;
  for (int i = 0; i < doors; ++i) {
    list += "<door left=\"" + std::to_string(xs[i]) + "\" top=\"600\" width=\"200\" height=\"300\" textcolor=\"#ff0000\"" +
            " textleft=\"0\" texttop=\"-100\">door.png</door>";
  }
  return R"(<item type="game" gamemodule="maths.choosedoor" iterations="3">)" + kChoiceSounds +
         "<puzzles><puzzle operations=\"" + operations + "\" max=\"" + std::to_string(max) + "\"/></puzzles>" +
         "<doors>" + list + "</doors>" +
         R"(<textstyle left="666" top="150" fontsize="80" width="600"/>
            <hiddenobject left="10" top="20" width="120" height="120">treasure.png</hiddenobject></item>)";
}

// Works the shown sum out apart from the game, so a wrong result on the right door can't vouch for
// itself. The scan stops after the second number, so text behind it doesn't matter: "7 - 3" gives
// 4. A sign other than plus counts as minus, and a text that doesn't parse is recorded as a
// failure while the test runs on.
int valueOf(const std::string& statement) {
  int a = 0, b = 0;
  char sign = 0;
  EXPECT_EQ(std::sscanf(statement.c_str(), "%d %c %d", &a, &sign, &b), 3) << statement;
  return sign == '+' ? a + b : a - b;
}

// Gives the first door flagged as the solution. With none flagged it records a failure and returns
// 0, so the caller still goes on to index pButtons and must have dealt at least one door.
std::size_t rightDoor(const ChooseDoor& game) {
  for (std::size_t i = 0; i < game.pButtons.size(); ++i) {
    if (game.pButtons[i].pIsSolution) return i;
  }
  ADD_FAILURE() << "no right door";
  return 0;
}

// Needs a game of two doors or more: when the right door is the first, the answer is index 1.
std::size_t wrongDoor(const ChooseDoor& game) { return rightDoor(game) == 0 ? 1 : 0; }

TEST(ChooseDoor, EachRoundShowsTheResultOnOneDoorAndOtherNumbersOnceEach) {
  struct Case {
    int doors, max;
    std::string operations;
  };
  // The three cases cover addition, both operations mixed, and a single door, where no wrong
  // number is dealt and the set below must stay empty.
  const std::vector<Case> cases = {{4, 5, "addition"}, {3, 9, "addition,substraction"}, {1, 6, "substraction"}};
  for (const Case& c : cases) {
    for (std::uint64_t seed = 1; seed <= 15; ++seed) {
      ChoiceGameWorld world;
      auto game = world.make<ChooseDoor>(doorGame(c.doors, c.max, c.operations), seed);
      game->startGame();
      ASSERT_EQ(game->pButtons.size(), static_cast<std::size_t>(c.doors));
      const int result = valueOf(shownText(game->pStatement));
      // A set drops repeats, so its size shows them: three wrong doors with 1, 3 and 3 would leave
      // two entries where three are expected.
      std::set<std::string> wrong;
      for (const auto& door : game->pButtons) {
        const std::string number = shownText(door.number);
        if (door.pIsSolution) {
          EXPECT_EQ(number, std::to_string(result));
          continue;
        }
        // std::stoi throws on an empty text, so each case needs enough numbers for its doors. With
        // max 5, taking the result away leaves at least four for the three wrong doors.
        const int n = std::stoi(number);
        EXPECT_NE(n, result);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, c.max);
        wrong.insert(number);
      }
      EXPECT_EQ(wrong.size(), static_cast<std::size_t>(c.doors - 1)) << "the wrong numbers differ";
      const auto& right = game->pButtons[rightDoor(*game)];
      EXPECT_EQ(right.group->name, "door_right");
      ASSERT_TRUE(game->pObject);
      // The 10 and 20 are the left and top of the hiddenobject element, here measured from the
      // right door's own position and not from the game area.
      EXPECT_EQ(game->pObject->x, right.group->x + 10);
      EXPECT_EQ(game->pObject->y, right.group->y + 20);
      EXPECT_EQ(game->pGameGroup->children()[0], game->pObject) << "the picture lies behind everything";
    }
  }
}

TEST(ChooseDoor, AWildMaxDealsNumbersNoLargerThanTheGeneratorTakes) {
  // Capturing starts before the game is built, so a message about max is caught whether it comes
  // from reading the puzzle or from dealing the round.
  engine::LogCapture log;
  ChoiceGameWorld world;
  auto game = world.make<ChooseDoor>(doorGame(4, 1000000000));
  game->startGame();
  ASSERT_EQ(game->pButtons.size(), 4u);
  for (const auto& door : game->pButtons) EXPECT_LE(std::stoi(shownText(door.number)), maths::kLargestMax);
  EXPECT_TRUE(log.contains("max must be at most")) << log.text();
}

TEST(ChooseDoor, DoorsBeyondTheNumbersAvailableShowNoNumber) {
  ChoiceGameWorld world;
  auto game = world.make<ChooseDoor>(doorGame(5, 2));
  game->startGame();
  // Max 2 deals 1 + 1 = 2: only the number 1 is left for the four wrong doors.
  std::multiset<std::string> numbers;
  for (const auto& door : game->pButtons) numbers.insert(shownText(door.number));
  // A multiset keeps the three empty texts apart, so the comparison also proves how many doors
  // went without a number.
  EXPECT_EQ(numbers, (std::multiset<std::string>{"", "", "", "1", "2"}));
}

TEST(ChooseDoor, ATappedDoorSwingsOpenAndShutWhileOtherTapsAreIgnored) {
  ChoiceGameWorld world;
  auto game = world.make<ChooseDoor>(doorGame(4, 9));
  game->startGame();
  const std::size_t wrong = wrongDoor(*game);
  auto& door = game->pButtons[wrong];
  world.tap(door.group->x, door.group->y);
  EXPECT_TRUE(game->pGameFinished);
  EXPECT_FALSE(door.number->pDisplayGroup->isVisible) << "the number hides as the door opens";
  world.advance(500);
  // The two corners move 90 across and 30 apart up and down, which gives the swung door its
  // perspective. Both return to zero once it is shut.
  EXPECT_EQ(door.image->cornerOffset(1), (engine::Point{90, -30}));
  EXPECT_EQ(door.image->cornerOffset(2), (engine::Point{90, 30}));
  EXPECT_EQ(world.count("gameKO"), 1u) << "judged 500 ms after the tap";
  // While the door is open and while it shuts, every other door stays shut.
  for (int step = 0; step < 3; ++step) {
    // The right door is among those tapped here. If the lock let that tap through, it would be
    // judged as a win, which the zero count of gameIterationOK further down rules out.
    for (std::size_t i = 0; i < game->pButtons.size(); ++i) {
      if (i != wrong) world.tap(game->pButtons[i].group->x, game->pButtons[i].group->y);
    }
    world.advance(200);
  }
  world.advance(600);
  EXPECT_EQ(door.image->cornerOffset(1), (engine::Point{0, 0}));
  EXPECT_TRUE(door.number->pDisplayGroup->isVisible);
  for (std::size_t i = 0; i < game->pButtons.size(); ++i) {
    EXPECT_EQ(game->pButtons[i].image->cornerOffset(2), (engine::Point{0, 0})) << "door " << i;
  }
  EXPECT_EQ(world.count("gameKO"), 1u);
  EXPECT_EQ(world.count("gameIterationOK"), 0u);
  EXPECT_FALSE(game->pGameFinished) << "unlocked 1500 ms after the judgement";
  const std::size_t right = rightDoor(*game);
  world.tap(game->pButtons[right].group->x, game->pButtons[right].group->y);
  world.advance(500);
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
  // Still round 1: the wrong door tapped earlier was judged without using up a round.
  EXPECT_EQ(game->pIteration, 1);
  world.advance(1500);
  EXPECT_EQ(game->pIteration, 2) << "the next round 1500 ms after the judgement";
  EXPECT_FALSE(game->pGameFinished);
}

TEST(ChooseDoor, TheRecordLastsAGameAndARestartEmptiesIt) {
  ChoiceGameWorld world;
  auto game = world.make<ChooseDoor>(doorGame(3, 9));
  game->startGame();
  // Holds the first round's result before any tap. Two right answers then bring rounds 2 and 3, so
  // three rounds are dealt though the third is never answered.
  std::set<int> results{valueOf(shownText(game->pStatement))};
  for (int round = 2; round <= 3; ++round) {
    const std::size_t right = rightDoor(*game);
    world.tap(game->pButtons[right].group->x, game->pButtons[right].group->y);
    // 500 ms to the judgement and 1500 ms more to the next round, so the statement read next is
    // the new one.
    world.advance(2000);
    results.insert(valueOf(shownText(game->pStatement)));
  }
  EXPECT_EQ(results.size(), 3u) << "no result twice in a game";
  EXPECT_EQ(game->pOperations->oldOperations().size(), 3u);
  game->startGame();
  // One entry, not four: the restart drops the three earlier operations and then records the one
  // dealt for its own first round.
  EXPECT_EQ(game->pOperations->oldOperations().size(), 1u);
}

TEST(ChooseDoor, DestroyedWhileJudgingNothingFollows) {
  ChoiceGameWorld world;
  auto game = world.make<ChooseDoor>(doorGame(2, 9));
  game->startGame();
  const std::size_t right = rightDoor(*game);
  world.tap(game->pButtons[right].group->x, game->pButtons[right].group->y);
  // Comes inside the 500 ms between tap and judgement. The test's pointer keeps the object alive,
  // so a timer left running would still reach it during the 3000 ms that follow and raise the
  // count.
  game->destroy();
  world.advance(3000);
  EXPECT_EQ(world.count("gameIterationOK"), 0u);
}

TEST(ChooseDoor, AGameWithoutDoorsSaysSoAndWaits) {
  engine::LogCapture log;
  ChoiceGameWorld world;
  auto game = world.make<ChooseDoor>(R"(<item type="game" gamemodule="maths.choosedoor"><puzzles><puzzle/></puzzles></item>)");
  // Starting must cope with an empty door list: it logs the error and deals nothing.
  game->startGame();
  EXPECT_TRUE(game->pButtons.empty());
  EXPECT_TRUE(log.contains("[CHOOSE DOOR] - Error: the game \"game\" has no doors")) << log.text();
}

}  // namespace
}  // namespace zendra::testing
