// The jigsaw game: the rows a round deals, their pieces in order, the
// statement of the right row, and the press and judgement of a row.
#include "app/core/booksystem/sceneitems/games/maths/chooseoperationjigsaw.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "choicegamestest.h"

namespace zendra::testing {
namespace {

using maths::ChooseOperationJigsaw;

std::string jigsawGame(int rows, int max, const std::string& operations = "addition") {
  // The four offsets 70, 90, 71 and 91 all differ, as do the y values 5 and 6 of the second
  // shapes, so a piece placed with another piece's numbers shows up in the position checks.
  return R"(<item type="game" gamemodule="maths.chooseoperationjigsaw" iterations="2">)" + kChoiceSounds +
         "<puzzles><puzzle operations=\"" + operations + "\" max=\"" + std::to_string(max) + "\" numoptions=\"" +
         std::to_string(rows) + R"(" firstrowy="400" rowoffsety="150"/></puzzles>
         <piecesa><item offset="70" y="0" width="80" height="80">a1.png</item>
                  <item offset="90" y="5" width="110" height="80">a2.png</item></piecesa>
         <piecesb><item offset="71" y="0" width="80" height="80">b1.png</item>
                  <item offset="91" y="6" width="110" height="80">b2.png</item></piecesb>
         <textstyle left="666" top="150" fontsize="80" width="700"/></item>)";
}

// Reads a row back as file names in child order, skipping children that aren't images. A path
// without a slash is kept whole, because npos + 1 wraps to 0.
std::vector<std::string> pieceFiles(const engine::Group& row) {
  std::vector<std::string> files;
  for (const auto& child : row.children()) {
    if (auto image = std::dynamic_pointer_cast<engine::Image>(child)) {
      const std::string& path = image->path();
      files.push_back(path.substr(path.rfind('/') + 1));
    }
  }
  return files;
}

// The pieces a row of a + b must hold: odd places take the second shape.
std::vector<std::string> expectedPieces(int a, int b) {
  // Places are counted through the whole row and don't start again at the first b piece. For 1 + 2
  // that gives a2, b1, b2.
  std::vector<std::string> files;
  for (int place = 1; place <= a + b; ++place) {
    files.push_back(std::string(place <= a ? "a" : "b") + (place % 2 == 1 ? "2" : "1") + ".png");
  }
  return files;
}

int countOf(const std::vector<std::string>& files, char kind) {
  int n = 0;
  for (const auto& f : files) n += f[0] == kind;
  return n;
}

TEST(ChooseOperationJigsaw, RowsShowTheirNumbersAsPiecesAndTheStatementMatchesTheRightRow) {
  // Guards the worked example below: without it, thirty seeds that never dealt 2 + 3 would pass
  // with that order unchecked.
  bool sawTwoPlusThree = false;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    ChoiceGameWorld world;
    auto game = world.make<ChooseOperationJigsaw>(jigsawGame(3, 5), seed);
    game->startGame();
    ASSERT_EQ(game->pButtons.size(), 3u);
    std::set<std::pair<int, int>> pairs;
    for (std::size_t k = 0; k < game->pButtons.size(); ++k) {
      const auto& row = game->pButtons[k];
      EXPECT_EQ(row.group->y, 400 + 150.0 * static_cast<double>(k));
      EXPECT_EQ(row.group->x, 666);
      const std::vector<std::string> files = pieceFiles(*row.group);
      // The two numbers are counted from the pieces themselves, so comparing with expectedPieces
      // tests order and shape: a b piece in front of an a piece fails, whatever the totals.
      const int a = countOf(files, 'a'), b = countOf(files, 'b');
      EXPECT_EQ(files, expectedPieces(a, b));
      // Each piece stands its own offset after the one before it, at its own y.
      double x = 0;
      for (std::size_t p = 0; p < files.size(); ++p) {
        // The index comes from the image list but is used on all children, so this holds only
        // while the pieces are the first children of the row.
        const auto& piece = row.group->children()[p];
        const bool second = files[p][1] == '2';
        // The first piece stands at 0 and its own offset isn't used. For 2 + 3 the pieces a2, a1,
        // b2, b1, b2 stand at 0, 70, 161, 232 and 323.
        if (p > 0) x += files[p][0] == 'a' ? (second ? 90 : 70) : (second ? 91 : 71);
        EXPECT_EQ(piece->x, x);
        EXPECT_EQ(piece->y, second ? (files[p][0] == 'a' ? 5 : 6) : 0);
      }
      // Ordering each pair makes 2 + 3 and 3 + 2 the same entry, so the second insert reports
      // false.
      EXPECT_TRUE(pairs.insert({std::min(a, b), std::max(a, b)}).second) << "a swapped pair in one round";
      if (a == 2 && b == 3) {
        sawTwoPlusThree = true;
        EXPECT_EQ(files, (std::vector<std::string>{"a2.png", "a1.png", "b2.png", "b1.png", "b2.png"}));
      }
      if (row.pIsSolution) {
        EXPECT_EQ(shownText(game->pStatement),
                  std::to_string(a) + " + " + std::to_string(b) + " = " + std::to_string(a + b));
        EXPECT_EQ(row.group->name, "row_right");
      }
    }
  }
  EXPECT_TRUE(sawTwoPlusThree);
}

TEST(ChooseOperationJigsaw, ARowShrinksWhilePressedAndIsJudgedWhenLifted) {
  ChoiceGameWorld world;
  auto game = world.make<ChooseOperationJigsaw>(jigsawGame(2, 9));
  game->startGame();
  // A reference into pButtons, so it may be used only until the next round replaces the rows.
  const auto& wrong = game->pButtons[game->pButtons[0].pIsSolution ? 1 : 0];
  world.press(wrong.group->x, wrong.group->y);
  EXPECT_DOUBLE_EQ(wrong.group->xScale, 0.7);
  EXPECT_EQ(world.count("gameKO"), 0u) << "judged only when the touch ends";
  // The finger slides off the row; the focus still brings the end to it.
  world.release(wrong.group->x, 50);
  EXPECT_EQ(world.count("gameKO"), 1u);
  world.advance(500);
  EXPECT_DOUBLE_EQ(wrong.group->xScale, 1);
  EXPECT_FALSE(game->pGameFinished) << "unlocked 300 ms after a wrong row";
  // The group is copied out of pButtons because it is read again after the next round has dealt
  // new rows, when the old entry is gone.
  const auto right = game->pButtons[game->pButtons[0].pIsSolution ? 0 : 1].group;
  world.tap(right->x, right->y);
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
  EXPECT_TRUE(game->pGameFinished);
  world.tap(right->x, right->y);
  EXPECT_EQ(world.count("gameIterationOK"), 1u) << "locked until the next round";
  world.advance(2500);
  EXPECT_EQ(game->pIteration, 2);
  EXPECT_TRUE(right->isRemoved()) << "every round deals new rows";
  // Two rows were dealt in each of two rounds, so a record kept for the whole game would hold four
  // entries here.
  EXPECT_EQ(game->pOperations->oldOperations().size(), 2u) << "the record holds one round's rows";
}

TEST(ChooseOperationJigsaw, TwoFingersLiftedOnTwoRowsGiveOneJudgement) {
  ChoiceGameWorld world;
  auto game = world.make<ChooseOperationJigsaw>(jigsawGame(2, 9));
  game->startGame();
  auto& input = world.engine().input();
  const auto first = game->pButtons[0].group;
  const auto second = game->pButtons[1].group;
  // Touch ids 1 and 2 stand for two fingers. Both begin before a frame runs and both end before
  // the next, so the second lift arrives with the first one's judgement just made.
  input.injectTouch(engine::TouchPhase::Began, first->x, first->y, 1);
  input.injectTouch(engine::TouchPhase::Began, second->x, second->y, 2);
  world.advance(engine::Runtime::kFrameMs);
  input.injectTouch(engine::TouchPhase::Ended, first->x, first->y, 1);
  input.injectTouch(engine::TouchPhase::Ended, second->x, second->y, 2);
  world.advance(engine::Runtime::kFrameMs);
  // One of the two rows is right and the other wrong, and which is which depends on the deal.
  // Adding both counts covers either order, and a second judgement would make it 2.
  EXPECT_EQ(world.count("gameKO") + world.count("gameIterationOK"), 1u);
  world.advance(600);
  // The row whose lift wasn't judged must still leave its pressed size.
  EXPECT_DOUBLE_EQ(second->xScale, 1) << "both rows spring back";
}

}  // namespace
}  // namespace zendra::testing
