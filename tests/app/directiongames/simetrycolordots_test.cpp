// The mirror-dots game and its level chooser: the right grid mirrors the
// left one, a check sends home only the wrong dots, every passed round
// moves the progress on, and a removed game runs nothing more.
#include <gtest/gtest.h>

#include "app/core/booksystem/sceneitems/games/direction/simetrycolordots.h"
#include "app/directiongames/directionfixture.h"
#include "app/scenes/choosegamelevel.h"

namespace zendra::testing {
namespace {

// Plays the mirror-dots game from its level chooser to its last round. The XML is put together
// from a list of puzzles and a number of dot kinds; a test starts the game, picks a level in the
// chooser, drags dots from the menu onto white dots and presses the check button. Results are read
// from the game's state and from the events journal, which is emptied before the level is chosen
// and so begins with "startgame". Dot kinds count from 1 while the lists of menu and white dots
// count from 0.
std::string mirror(const std::string& puzzles, int kinds = 3) {
  std::string dots;
  const char* files[] = {"red", "blue", "yellow", "green"};
  // kinds may be at most 4, the number of file names listed above. Menu dots stand 120 apart, at
  // left 380, 500, 620 and 740.
  for (int k = 0; k < kinds; ++k) {
    dots += "<dot width=\"90\" height=\"90\" left=\"" + std::to_string(380 + 120 * k) +
            "\" top=\"590\">direction/mirror/" + files[k] + ".png</dot>";
  }
  return R"(<item type="game" iterations="2"><sound><completed iscommonresource="1">sound/gameok.mp3</completed>
      <snap iscommonresource="1">sound/gamesnap.mp3</snap></sound>
      <checkbutton left="1040" top="590" iscommonresource="1">checkbutton.png</checkbutton>
      <puzzles>)" + puzzles + R"(</puzzles>
      <dots offset="110" leftgroupx="240" leftgroupy="240" rightgroupx="882" rightgroupy="240" maxwidth="400" maxheight="400">)" +
         dots + R"(</dots><whitedot width="90" height="90">direction/mirror/white.png</whitedot></item>)";
}

const std::string kTwoByThree = R"(<puzzle rows="2" columns="3"/>)";

class MirrorTest : public DirectionTest {
 protected:
  // The chooser scene has to be known before a game starts, because starting one opens it as an
  // overlay.
  MirrorTest() { registerChooseGameLevel(world.engine().scenes()); }

  // Built and started through the chooser at a level.
  std::shared_ptr<SimetryColorDots> play(const std::string& xml, int level = 1) {
    auto g = start<SimetryColorDots>(xml);
    world.advance(100);
    EXPECT_EQ(world.engine().scenes().overlaySceneName(), ChooseGameLevel::kName);
    // The cast gives null if the scene is not there; the check below then lets the test fail on
    // its expectations instead of crashing.
    auto* chooser = dynamic_cast<ChooseGameLevel*>(world.engine().scenes().getScene(ChooseGameLevel::kName));
    if (chooser) chooser->chooseLevel(level);
    world.advance(100);
    return g;
  }
  static engine::Point onScreen(const engine::DisplayObject& o) { return o.parent()->localToContent({o.x, o.y}); }
  // Drags a new dot of a kind from the menu onto a white dot.
  void fill(SimetryColorDots& g, std::size_t white, int kind) {
    // Kind 1 is the first menu dot, index 0.
    const engine::Point from = onScreen(*g.pMenu[static_cast<std::size_t>(kind - 1)]);
    const engine::Point to = onScreen(*g.pWhiteDots[white].image);
    world.press(from.x, from.y);
    // A stop halfway makes this a drag in steps instead of a single leap onto the target.
    move((from.x + to.x) / 2, (from.y + to.y) / 2);
    move(to.x, to.y);
    world.release(to.x, to.y);
    world.advance(200);
  }
  void check(SimetryColorDots& g) {
    const engine::Point at = onScreen(*g.pCheckButton->pDisplayGroup);
    world.press(at.x, at.y);
    world.release(at.x, at.y);
    world.advance(400);
  }
  // Every white dot filled with its own kind, or with another for the listed ones.
  void fillAll(SimetryColorDots& g, std::vector<std::size_t> wrong = {}, std::size_t empty = 99) {
    for (std::size_t i = 0; i < g.pWhiteDots.size(); ++i) {
      // The default 99 lies beyond the largest grid used here, so by default no white dot is
      // skipped.
      if (i == empty) continue;
      const int right = g.pWhiteDots[i].pSolution;
      const bool makeWrong = std::find(wrong.begin(), wrong.end(), i) != wrong.end();
      // Turns 1 into 2, 2 into 3 and 3 into 1, so the result always differs from the right kind.
      // It relies on a menu of three kinds.
      fill(g, i, makeWrong ? right % 3 + 1 : right);
    }
  }
};

TEST_F(MirrorTest, TheRightGridMirrorsTheLeftOne) {
  auto g = play(mirror(kTwoByThree));
  ASSERT_EQ(g->pDots.size(), 6u);
  ASSERT_EQ(g->pWhiteDots.size(), 6u);
  // White dot of cell (r, c) in cell order stands in column 4 - c of the right grid.
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 3; ++c) {
      // Cells are counted row by row: row 2, column 1 gives index 3.
      const std::size_t i = static_cast<std::size_t>((r - 1) * 3 + c - 1);
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      const std::string left = g->pDots[i]->name;
      EXPECT_EQ(left.substr(0, 8), "dot_" + std::to_string(r) + "_" + std::to_string(c) + "_");
      // The last character of the name is the dot's kind as one digit, and it must equal the
      // solution of the white dot at the same index.
      EXPECT_EQ(left.back() - '0', g->pWhiteDots[i].pSolution);
      EXPECT_EQ(g->pWhiteDots[i].image->name, "white_" + std::to_string(r) + "_" + std::to_string(4 - c));
    }
  }
  // Row 1, column 1 on the left is row 1, column 3 on the right: the rightmost white dot of row 1.
  const double x11 = onScreen(*g->pWhiteDots[0].image).x;
  EXPECT_GT(x11, onScreen(*g->pWhiteDots[1].image).x);
  EXPECT_GT(onScreen(*g->pWhiteDots[1].image).x, onScreen(*g->pWhiteDots[2].image).x);
  g->destroy();
}

TEST_F(MirrorTest, ACheckWithAnEmptyWhiteDotSendsHomeOnlyTheWrongDots) {
  auto g = play(mirror(kTwoByThree));
  // Dots 1 and 4 get a wrong kind and 2 stays empty, so five dots are dragged in and 0, 3 and 5
  // are right.
  fillAll(*g, {1, 4}, 2);
  check(*g);
  world.advance(300);
  // One gameKO for the whole check, although two dots are wrong and one is missing.
  EXPECT_EQ(world.eventNames(), (std::vector<std::string>{"startgame", "gameKO"}));
  for (std::size_t i = 0; i < g->pWhiteDots.size(); ++i) {
    SCOPED_TRACE(i);
    const bool kept = i != 1 && i != 4 && i != 2;
    EXPECT_EQ(g->pWhiteDots[i].pDot != nullptr, kept);
  }
  int onBoard = 0;
  // Dots are counted by their parent, since an image taken off the board has none even if the list
  // still holds it.
  for (const auto& d : g->pCreatedDots) onBoard += d.image->parent() ? 1 : 0;
  EXPECT_EQ(onBoard, 3) << "the two wrong dots flew home and were removed";
  EXPECT_FALSE(g->pGameFinished) << "the child corrects the grid and checks again";
  g->destroy();
}

TEST_F(MirrorTest, EveryPassedRoundMovesTheProgressOnAndTheLastCompletesTheGame) {
  auto g = play(mirror(kTwoByThree));
  fillAll(*g);
  check(*g);
  ASSERT_TRUE(world.last("gameIterationOK"));
  EXPECT_EQ(world.last("gameIterationOK")->params, (nlohmann::json{{"iteration", 1}, {"maxiterations", 2}}));
  // The drag must create nothing: the six dots already dragged in stay the only ones.
  fill(*g, 0, 1);  // locked until the next round
  EXPECT_EQ(g->pCreatedDots.size(), 6u);
  world.advance(2600);
  EXPECT_EQ(g->pIteration, 2);
  fillAll(*g);
  check(*g);
  EXPECT_EQ(world.last("gameIterationOK")->params, (nlohmann::json{{"iteration", 2}, {"maxiterations", 2}}));
  // The last round first reports itself like the others; the completion follows only after the
  // pause.
  EXPECT_EQ(count("gameCompleted"), 0);
  world.advance(2600);
  EXPECT_EQ(count("gameCompleted"), 1);
  EXPECT_EQ(world.last("startgame")->params["module"], "simetrycolordots");
  g->destroy();
}

TEST_F(MirrorTest, ARemovedGameCompletesNothingAndMovesNoDot) {
  auto g = play(mirror(kTwoByThree));
  fillAll(*g);
  check(*g);
  world.advance(100);
  // A copy of the pointer, so the dot can still be examined after the game is gone.
  const auto left = g->pDots.front();
  g->destroy();
  // Read after destroy(), perhaps in the middle of the shrink. Any later change would mean the
  // animation was still running.
  const double scale = left->xScale;
  world.advance(3000);
  EXPECT_EQ(left->xScale, scale) << "its shrink was cancelled";
  EXPECT_EQ(count("gameCompleted"), 0);
  // The next round that the passed check had set up must not begin either.
  EXPECT_EQ(g->pIteration, 1);
}

TEST_F(MirrorTest, TheChooserOffersLevelsAndStartsTheGameAtTheChosenOne) {
  const std::string levels = R"(<puzzle level="1" rows="2" columns="2"/><puzzle level="2" rows="2" columns="3"/>
      <puzzle level="3" rows="3" columns="3"/>)";
  auto g = start<SimetryColorDots>(mirror(levels));
  world.advance(100);
  auto* chooser = dynamic_cast<ChooseGameLevel*>(world.engine().scenes().getScene(ChooseGameLevel::kName));
  ASSERT_TRUE(chooser);
  ASSERT_EQ(chooser->pButtons.size(), 3u);
  EXPECT_TRUE(world.eventNames().empty()) << "nothing starts before a level is chosen";
  // Index 2 is the third button, so level 3 with its 3 by 3 grid is expected, which gives nine
  // white dots below.
  const engine::Point at = chooser->pButtons[2]->parent()->localToContent({chooser->pButtons[2]->x, chooser->pButtons[2]->y});
  world.press(at.x, at.y);
  world.release(at.x, at.y);
  world.advance(100);
  EXPECT_TRUE(world.engine().scenes().overlaySceneName().empty());
  EXPECT_EQ(world.last("startgame")->params["level"], 3);
  EXPECT_EQ(g->pWhiteDots.size(), 9u);
  // A start from the celebration with a level asks again.
  g->startGame(1);
  world.advance(100);
  EXPECT_EQ(world.engine().scenes().overlaySceneName(), ChooseGameLevel::kName);
  g->destroy();
}

TEST_F(MirrorTest, ALeftGridLargerThanItsBoxIsShrunkWithTheRightGridAndTheMenu) {
  struct Case {
    const char* puzzle;
    double scale;
  };
  // 3 x 3 cells of 110 with dots of 90: 310 wide, inside 400; 5 x 5: 530 wide.
  const Case cases[] = {{R"(<puzzle rows="3" columns="3"/>)", 1}, {R"(<puzzle rows="5" columns="5"/>)", 400.0 / 530}};
  // The width is that of the cell steps plus one dot: 4 * 110 + 90 = 530, which gives a scale of
  // about 0.755. For three columns 2 * 110 + 90 = 310 fits, and the scale stays 1 instead of
  // growing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.puzzle);
    auto g = play(mirror(c.puzzle, 1));
    EXPECT_NEAR(g->pLeftGroup->xScale, c.scale, 1e-9);
    EXPECT_NEAR(g->pRightGroup->xScale, c.scale, 1e-9);
    // The menu shares the scale of the grids, so a dot dragged from it has the size of the white
    // dot it goes onto. With one kind, front() is the whole menu.
    EXPECT_NEAR(g->pMenu.front()->xScale, c.scale, 1e-9);
    for (const auto& w : g->pWhiteDots) EXPECT_EQ(w.pSolution, 1) << "one kind only";
    g->destroy();
  }
}

}  // namespace
}  // namespace zendra::testing
