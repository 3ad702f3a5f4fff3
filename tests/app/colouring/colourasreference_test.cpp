// Colouring after a reference: the palette, painting the areas, the check
// that whitens only the wrong areas, the input lock, colour series, free
// mode, the reference picture, the characters and their stains, and
// drawings that cannot be read.
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreference.h"

#include <gtest/gtest.h>

#include "colouringworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// Drives a whole game through simulated taps and a hand-advanced clock, then compares area ids,
// fills, button states and the events sent. The painting tests build and start a game, choose
// palette buttons, tap squares and run a check. An answer locks the input through pGameFinished,
// so a test has to let time pass before the next check counts. Where the clock must stand still,
// checkResult is called directly instead of pressing the button. The character tests call the
// game's methods without any taps.
const std::string kSquares = ColouringWorld::drawingsXML(R"(<drawing id="squares"/>)");

class ColourAsReferenceTest : public ::testing::Test {
 protected:
  // Building alone leaves pAreas empty; the areas appear only with startGame, so a test that
  // paints needs both steps.
  std::shared_ptr<ColourAsReference> start(const std::string& xml) {
    auto game = w.build<ColourAsReference>(xml);
    game->startGame();
    return game;
  }
  // Paints each square with the palette index given (0 leaves it).
  void paint(const std::vector<int>& indices) {
    // The position in indices is the square, the value the one-based palette button: {0, 2, 0}
    // paints only the middle square green and leaves what the others hold. At most three entries
    // fit, as kSquare has three points. Every choice advances the clock by 1000 ms, which also
    // lets a 300 ms lock run out.
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (indices[i] == 0) continue;
      w.choose(indices[i]);
      w.tap(kSquare[i]);
    }
  }
  // Returns a copy, so a result taken before an action can be compared with one taken after it. An
  // unpainted area gives nullopt, which no palette index can be mistaken for.
  std::vector<std::optional<int>> painted(const ColourAsReference& game) const {
    std::vector<std::optional<int>> ids;
    for (const ColouringArea& area : game.pAreas) ids.push_back(area.pCurrentColorId);
    return ids;
  }

  ColouringWorld w;
};

TEST_F(ColourAsReferenceTest, BuildsThePaletteWithTheFirstColourChosenAndShowsTheFirstDrawingAtTheStart) {
  auto game = w.build<ColourAsReference>(ColouringWorld::gameXML(kSquares));
  ASSERT_EQ(game->pPalette.pButtons.size(), 3u);
  EXPECT_EQ(game->pPalette.pSelectedColorId, 1);
  EXPECT_EQ(game->pPalette.pSelectedColor, "#FF0000");
  const PaletteButton& first = game->pPalette.pButtons[0];
  EXPECT_TRUE(first.pSelected->isVisible);
  EXPECT_FALSE(first.pUnSelected->isVisible);
  EXPECT_FALSE(game->pPalette.pButtons[1].pSelected->isVisible);
  EXPECT_DOUBLE_EQ(first.pColorCircle->radius(), 47);
  EXPECT_DOUBLE_EQ(first.pColorCircle->x, 1);
  EXPECT_DOUBLE_EQ(first.pColorCircle->y, -2);
  EXPECT_TRUE(game->pAreas.empty()) << "no drawing before the start";

  game->startGame();
  EXPECT_EQ(w.world.last("startgame")->params["module"], "paintandcolor.colourasreference");
  // ASSERT stops the test here if the count is wrong, because the loop below indexes three areas.
  ASSERT_EQ(game->pAreas.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Colour ids count from 1 and areas from 0, so pAreas[0] wants button 1.
    EXPECT_EQ(game->pAreas[i].pSolutionColorId, i + 1);
    EXPECT_FALSE(game->pAreas[i].pCurrentColorId);
  }
  // The line art lies above the areas, centred where the areas are.
  ASSERT_TRUE(game->pVectorBgRef);
  EXPECT_GT(game->pGameGroup->indexOf(game->pVectorBgRef.get()), game->pGameGroup->indexOf(game->pVectorBg.get()));
  // 666 and 500 are the left and width that drawingsXML gives the drawings.
  EXPECT_DOUBLE_EQ(game->pVectorBgRef->x, 666);
  EXPECT_DOUBLE_EQ(game->pVectorBgRef->width(), 500);
}

TEST_F(ColourAsReferenceTest, TappingAnAreaPaintsItWithTheChosenColour) {
  auto game = start(ColouringWorld::gameXML(kSquares));
  w.choose(2);
  EXPECT_EQ(game->pPalette.pSelectedColorId, 2);
  EXPECT_TRUE(game->pPalette.pButtons[1].pSelected->isVisible);
  EXPECT_FALSE(game->pPalette.pButtons[0].pSelected->isVisible);
  // choose counts buttons from 1 while kSquare counts from 0: this taps the middle square with
  // green chosen.
  w.tap(kSquare[1]);
  EXPECT_EQ(game->pAreas[1].pCurrentColorId, 2);
  EXPECT_EQ(ColouringWorld::fillOf(game->pAreas[1]), kGreen);
  EXPECT_FALSE(game->pAreas[0].pCurrentColorId) << "the tap reached one area only";
}

TEST_F(ColourAsReferenceTest, AfterAWrongCheckOnlyTheWrongAreasTurnWhiteAndRepaintingThemIsRight) {
  auto game = start(ColouringWorld::gameXML(kSquares));
  paint({1, 1, 3});  // the second square wants 2
  w.check();
  EXPECT_EQ(w.world.eventNames().back(), "gameKO");
  // The solution is {1, 2, 3}. Only the second entry differs, so it alone is emptied, and the
  // correct 1 and 3 survive the check.
  EXPECT_EQ(painted(*game), (std::vector<std::optional<int>>{1, std::nullopt, 3}));
  // The id and the fill are separate state: an area whose id is cleared must also look unpainted.
  EXPECT_EQ(ColouringWorld::fillOf(game->pAreas[1]), ColourAsReference::kWhite);
  EXPECT_EQ(ColouringWorld::fillOf(game->pAreas[0]), kRed);

  // check() has already run about 100 ms past the button's callback, so 300 ms more leaves the
  // lock behind.
  w.advance(300);
  EXPECT_FALSE(game->pGameFinished) << "the input opens 300 ms after a wrong answer";
  // The zeros skip the two squares that were right, which shows that their colours still count in
  // the second check.
  paint({0, 2, 0});
  w.check();
  EXPECT_EQ(w.world.eventNames().back(), "gameIterationOK");
  EXPECT_EQ(painted(*game), (std::vector<std::optional<int>>{1, 2, 3}));
}

TEST_F(ColourAsReferenceTest, TwoButtonsOfTheSameColourAreDifferentAnswers) {
  auto game = start(ColouringWorld::gameXML(kSquares));
  // The third square looks exactly as it should, but holds id 1 instead of 3. Comparing fills
  // would accept it; comparing palette indices does not.
  paint({1, 2, 1});  // the third square wants button 3, red like button 1
  w.check();
  EXPECT_EQ(w.world.eventNames().back(), "gameKO");
  EXPECT_FALSE(game->pAreas[2].pCurrentColorId);
  EXPECT_EQ(game->pAreas[0].pCurrentColorId, 1);
}

TEST_F(ColourAsReferenceTest, ACheckWhileTheInputIsLockedDoesNothing) {
  auto game = start(ColouringWorld::gameXML(kSquares));
  // Within 300 ms of a wrong answer.
  paint({2, 0, 0});
  // Called directly because check() advances 400 ms, longer than the 300 ms lock this test needs
  // to be inside.
  game->checkResult();
  ASSERT_TRUE(game->pGameFinished);
  w.tap(kSquare[1]);  // painting is not held back by the lock
  EXPECT_EQ(game->pAreas[1].pCurrentColorId, 2);
  // Taken after the tap, so it includes the new 2 on the middle square; the locked check must
  // leave that in place too.
  const auto before = painted(*game);
  game->checkResult();
  EXPECT_EQ(w.world.eventNames(), (std::vector<std::string>{"startgame", "gameKO"}));
  EXPECT_EQ(painted(*game), before) << "no area changed";

  // While a right answer is pending.
  w.advance(400);
  paint({1, 2, 3});
  game->checkResult();
  // No time passes between the two calls, so the first answer is still pending. If the second were
  // judged, gameIterationOK would appear twice in the list.
  game->checkResult();
  EXPECT_EQ(w.world.eventNames(), (std::vector<std::string>{"startgame", "gameKO", "gameIterationOK"}));
}

TEST_F(ColourAsReferenceTest, TheSelectedButtonAndALockedPaletteIgnoreTouches) {
  auto game = start(ColouringWorld::gameXML(kSquares));
  // Drops the sounds played so far, so that the empty list below speaks for this one tap.
  w.world.clearPlayed();
  w.choose(1);
  EXPECT_TRUE(w.world.played().empty()) << "no tap sound for the button already chosen";
  EXPECT_DOUBLE_EQ(game->pPalette.pButtons[0].group->xScale, 1);

  // The lock is set by hand because it then has no timer to open it during the 1000 ms that choose
  // advances.
  game->pGameFinished = true;
  w.choose(2);
  EXPECT_EQ(game->pPalette.pSelectedColorId, 1);
  EXPECT_TRUE(w.world.played().empty());

  game->pGameFinished = false;
  w.choose(2);
  EXPECT_EQ(game->pPalette.pSelectedColorId, 2);
  EXPECT_EQ(w.world.played(), (std::vector<std::string>{"resource/common/sound/tap.mp3"}));

  // A press that the lock overtakes still springs back, but chooses nothing.
  w.world.press(kButton[2].x, kButton[2].y);
  // Press and release are separate here so that the lock can fall between them; tap would do both
  // at once.
  EXPECT_DOUBLE_EQ(game->pPalette.pButtons[2].group->xScale, 0.8);
  game->pGameFinished = true;
  w.world.release(kButton[2].x, kButton[2].y);
  w.advance(1000);
  // The scale returns from 0.8 to 1 although the choice is refused: the lock holds back the
  // selection, not the spring.
  EXPECT_DOUBLE_EQ(game->pPalette.pButtons[2].group->xScale, 1);
  EXPECT_EQ(game->pPalette.pSelectedColorId, 2);
}

TEST_F(ColourAsReferenceTest, ADrawingRepeatsUnpaintedOverTheIterationsUntilTheGameIsCompleted) {
  auto game = start(ColouringWorld::gameXML(kSquares, "", R"(iterations="2")"));
  paint({1, 2, 3});
  w.check();
  // Long enough for the pause after a right answer to end and the next iteration to begin.
  w.advance(2500);
  EXPECT_EQ(game->pDrawingsIndex, 1u);
  // The only drawing comes round again, so its ids have to be emptied. Otherwise the old {1, 2, 3}
  // would already solve the second iteration.
  EXPECT_EQ(painted(*game), (std::vector<std::optional<int>>(3, std::nullopt)));
  EXPECT_EQ(ColouringWorld::fillOf(game->pAreas[0]), ColourAsReference::kWhite);
  EXPECT_FALSE(game->pGameFinished);
  paint({1, 2, 3});
  w.check();
  w.advance(2500);
  // After the second of two iterations the same pause ends in gameCompleted instead of another
  // drawing.
  EXPECT_EQ(w.world.eventNames().back(), "gameCompleted");
}

TEST_F(ColourAsReferenceTest, AreasWithoutOrOutsideTheirColourAndOpenLines) {
  engine::LogCapture log;
  auto game = start(ColouringWorld::gameXML(ColouringWorld::drawingsXML(R"(<drawing id="mixed"/>)")));
  ASSERT_EQ(game->pAreas.size(), 3u) << "the open line is no area";
  EXPECT_FALSE(game->pAreas[1].pSolutionColorId);
  EXPECT_FALSE(game->pAreas[2].judged) << "colorId 9 lies outside the three colours";
  EXPECT_TRUE(log.contains("COLOUR AS REFERENCE"));

  // The area without colorId is right only while unpainted; the one outside
  // the palette is left out of the check whatever it holds.
  paint({1, 2, 2});
  // The first square is right and the third is not judged, so the wrong answer comes from the
  // second alone: it holds 2 but has no solution.
  w.check();
  EXPECT_EQ(w.world.eventNames().back(), "gameKO");
  EXPECT_FALSE(game->pAreas[1].pCurrentColorId);
  EXPECT_EQ(game->pAreas[2].pCurrentColorId, 2);
  w.advance(300);
  // Nothing is repainted before this check. Clearing the second area made it match its missing
  // solution, and that is enough for a right answer.
  w.check();
  EXPECT_EQ(w.world.eventNames().back(), "gameIterationOK");
}

TEST_F(ColourAsReferenceTest, ADrawingThatCannotBeReadIsNeverJudgedRight) {
  for (const char* id : {"broken", "missing"}) {
    // Each id gets its own world and log, so events and messages of the first cannot satisfy the
    // checks on the second.
    ColouringWorld world;
    engine::LogCapture log;
    auto game = world.build<ColourAsReference>(
        ColouringWorld::gameXML(ColouringWorld::drawingsXML(std::string("<drawing id=\"") + id + "\"/>")));
    game->startGame();
    EXPECT_TRUE(game->pAreas.empty()) << id;
    // With no areas, a search for wrong ones finds none. The game must not take that for a right
    // answer, so it sends neither gameKO nor gameIterationOK.
    world.check();
    EXPECT_EQ(world.world.eventNames(), (std::vector<std::string>{"startgame"})) << id;
    EXPECT_FALSE(game->pGameFinished) << id << ": the round stays open";
    EXPECT_TRUE(log.contains("the round stays open")) << id;
  }
}

TEST_F(ColourAsReferenceTest, AColourSeriesPrePaintsItsStartAndIsContinued) {
  // A fixed seed makes the series repeatable. The checks still read the series from the areas, so
  // they do not depend on which colours it gives.
  w.engine().runtime().random().seed(7);
  auto game = start(ColouringWorld::gameXML(ColouringWorld::drawingsXML(R"(<drawing id="squares" serielength="2"/>)")));
  ASSERT_EQ(game->pAreas.size(), 3u);
  const auto first = game->pAreas[0].pCurrentColorId;
  const auto second = game->pAreas[1].pCurrentColorId;
  // Both ids must be present, since first is dereferenced further down.
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(game->pAreas[0].judged);
  EXPECT_FALSE(game->pAreas[1].judged);
  EXPECT_EQ(game->pAreas[2].pSolutionColorId, first) << "area 3 continues with series element 1";

  // The start cannot be painted over.
  const int other = *first == 1 ? 2 : 1;
  // other always differs from the first colour (2 if that is 1, otherwise 1), so a repaint that
  // got through would be noticed.
  w.choose(other);
  w.tap(kSquare[0]);
  EXPECT_EQ(game->pAreas[0].pCurrentColorId, first);

  w.choose(*first);
  w.tap(kSquare[2]);
  // Only the third square is judged; the two pre-painted ones are not part of the answer.
  w.check();
  EXPECT_EQ(w.world.eventNames().back(), "gameIterationOK");
}

TEST_F(ColourAsReferenceTest, ASeriesAsLongAsTheDrawingAndFreeModeAreRightAtOnce) {
  for (const std::string& xml :
       {ColouringWorld::gameXML(ColouringWorld::drawingsXML(R"(<drawing id="squares" serielength="3"/>)")),
        ColouringWorld::gameXML(kSquares, "<free/>")}) {
    ColouringWorld world;
    auto game = world.build<ColourAsReference>(xml);
    game->startGame();
    // Nothing is painted first. A serielength of 3 pre-paints all three squares and leaves nothing
    // to judge, yet that is a right answer, unlike a drawing without areas.
    world.check();
    EXPECT_EQ(world.world.eventNames().back(), "gameIterationOK") << xml;
  }
}

TEST_F(ColourAsReferenceTest, TheReferenceShowsTheSolvedColoursAtItsCorner) {
  auto game = start(ColouringWorld::gameXML(kSquares, R"(<reference scalefactor="0.5" x="20" y="30"/>)"));
  ASSERT_TRUE(game->pReference);
  EXPECT_EQ(game->pReference->parent(), game->pGameGroup.get());
  // The lower index puts the reference beneath the areas being painted.
  EXPECT_LT(game->pGameGroup->indexOf(game->pReference.get()), game->pGameGroup->indexOf(game->pVectorBg.get()));
  auto shapes = std::dynamic_pointer_cast<VectorDrawing>(game->pReference->child(0));
  ASSERT_TRUE(shapes);
  ASSERT_EQ(shapes->numChildren(), 3u);
  EXPECT_EQ(shapes->child(0)->fill, kRed);
  EXPECT_EQ(shapes->child(1)->fill, kGreen);
  EXPECT_EQ(shapes->child(2)->fill, kRed) << "colour 3 is red too";
  const engine::Bounds box = game->pReference->contentBounds();
  // x and y of the reference element name the corner of the scaled picture, not its centre. Its
  // width is 500 * 0.5 = 250. The tolerance absorbs rounding from the scaling.
  EXPECT_NEAR(box.xMin, 20, 1e-6);
  EXPECT_NEAR(box.yMin, 30, 1e-6);
  EXPECT_NEAR(box.width(), 250, 1e-6);
}

TEST_F(ColourAsReferenceTest, DestroyingTheGameWithAnAnswerPendingSendsNothingMore) {
  auto game = start(ColouringWorld::gameXML(kSquares));
  paint({1, 2, 3});
  w.check();
  // Keeps the group alive past destroy, so that it can still be asked whether it was removed.
  auto group = game->pDisplayGroup;
  game->destroy();
  // Longer than the 2500 ms in which other tests see the next step arrive, so a timer that
  // outlived the game would have fired by now.
  w.advance(3000);
  EXPECT_EQ(w.world.eventNames().back(), "gameIterationOK");
  EXPECT_TRUE(group->isRemoved());
}

}  // namespace
}  // namespace zendra::testing

namespace zendra::testing {
namespace {

class ColouringCharactersTest : public ::testing::Test {
 protected:
  static std::string animationOf(const ColouringCharacter& character) {
    return character.spine() ? character.spine()->getCurrentAnimation(0) : "";
  }
  // Needs a character with a spine and a slot of that name; both are dereferenced directly.
  static engine::Color slotColour(const ColouringCharacter& character, const std::string& slot) {
    return character.spine()->getSkeleton()->findSlot(slot)->color;
  }

  ColouringWorld w;
};

TEST_F(ColouringCharactersTest, TheCharactersReactToChoosingPaintingAndEveryAnswer) {
  auto game = w.build<ColourAsReference>(ColouringWorld::gameXML(
      kSquares, "<spines>" + characterXML("a", kAllReactions) + characterXML("b", R"(paint="paint")") + "</spines>"));
  ASSERT_EQ(game->pCharacter.size(), 2u);
  const ColouringCharacter& a = game->pCharacter[0];
  const ColouringCharacter& b = game->pCharacter[1];
  EXPECT_EQ(a.spine()->parent(), game->pDisplayGroup.get());
  // The last index is the topmost place, so the characters stand in front of the rest of the game.
  EXPECT_EQ(game->pDisplayGroup->indexOf(b.spine().get()), static_cast<int>(game->pDisplayGroup->numChildren()) - 1);
  EXPECT_EQ(animationOf(a), "idle") << "building chose colour 1 before the characters existed";
  game->startGame();

  struct Step {
    const char* what;
    std::function<void()> act;
    const char* a;
    const char* b;
  };
  // The order matters: colour 2 is chosen and put on area 0, which wants 1, and that makes the
  // check in the third step wrong.
  const std::vector<Step> steps = {
      {"choosing", [&] { game->selectColor(2); }, "color", "idle"},
      {"painting", [&] { game->paintVectorialBackgroundArea(0); }, "paint", "paint"},
      {"a wrong check", [&] { game->checkResult(); }, "wrong", "idle"},
  };
  for (const Step& step : steps) {
    step.act();
    // At 100 ms the reaction is still playing; the 1500 ms below outlast it. After the wrong check
    // they also outlast the input lock.
    w.advance(100);
    EXPECT_EQ(animationOf(a), step.a) << step.what;
    EXPECT_EQ(animationOf(b), step.b) << step.what;
    w.advance(1500);
    EXPECT_EQ(animationOf(a), "idle") << step.what << ": idle loops again";
  }
  w.advance(300);
  game->selectColor(1);
  game->paintVectorialBackgroundArea(0);
  game->selectColor(2);
  game->paintVectorialBackgroundArea(1);
  game->selectColor(3);
  game->paintVectorialBackgroundArea(2);
  game->checkResult();
  w.advance(100);
  EXPECT_EQ(animationOf(a), "finish");
}

TEST_F(ColouringCharactersTest, StainsStayHiddenUntilAColourIsChosenThenTakeIt) {
  // One character: its stains come with the game's `stains`; of several,
  // only those with a colour reaction have stains.
  auto one = w.build<ColourAsReference>(
      ColouringWorld::gameXML(kSquares, "<spines>" + characterXML("a", "") + "</spines>" + kStains));
  ASSERT_EQ(one->pStains.size(), 2u);
  // Alpha 0 hides the stain. Colour 1 is already selected while the game is built, but that does
  // not reveal it; only a later choice does.
  EXPECT_EQ(slotColour(one->pCharacter[0], "eyes"), (engine::Color{1, 1, 1, 0}));
  EXPECT_EQ(slotColour(one->pCharacter[0], "body"), (engine::Color{1, 1, 1, 1})) << "not a stain";
  one->selectColor(2);
  EXPECT_EQ(slotColour(one->pCharacter[0], "eyes"), kGreen);
  EXPECT_EQ(slotColour(one->pCharacter[0], "arm"), kGreen);

  ColouringWorld other;
  auto several = other.build<ColourAsReference>(ColouringWorld::gameXML(
      kSquares,
      "<spines>" + characterXML("a", R"(color="color")") + characterXML("b", "") + "</spines>" + kStains));
  // Two stain names on two characters would make four entries. There are two, because only the
  // character with a colour reaction gets them.
  ASSERT_EQ(several->pStains.size(), 2u);
  EXPECT_EQ(several->pStains[0].character.lock(), several->pCharacter[0].spine());
  several->selectColor(2);
  // The slot of the other character is neither hidden nor coloured: it stays opaque white.
  EXPECT_EQ(slotColour(several->pCharacter[1], "eyes"), (engine::Color{1, 1, 1, 1}));
}

TEST_F(ColouringCharactersTest, ACharacterThatCannotBeBuiltIsLeftOut) {
  engine::LogCapture log;
  auto game = w.build<ColourAsReference>(
      ColouringWorld::gameXML(kSquares, R"(<spines><item type="nothing" id="x" idle="idle"/></spines>)" + kStains));
  EXPECT_TRUE(game->pCharacter.empty());
  // From here on, choosing and painting have to work with no character to react and none to carry
  // the stains.
  game->startGame();
  game->selectColor(2);
  game->paintVectorialBackgroundArea(0);
  EXPECT_TRUE(log.contains("COLOURING CHARACTER"));
}

}  // namespace
}  // namespace zendra::testing
