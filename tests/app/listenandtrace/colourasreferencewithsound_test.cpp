// Listen and colour: the notes speak the colour of their area while no
// colour is chosen, every paint is judged at once, and each drawing draws
// its colours anew.
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreferencewithsound.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "listentraceworld.h"

namespace zendra::testing {
namespace {

const std::string kSounds = R"~(<sound>
      <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
      <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
      <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>
    </sound>)~";

// Each spot is 180 above the centre of its area and has the same x, so spot i and area i share an
// index in the helpers below.
const std::string kSpots = R"(<sound left="466" top="300" width="76" height="56"/>
      <sound left="666" top="300" width="76" height="56"/>
      <sound left="866" top="300" width="76" height="56"/>)";

// Three square areas centred at (466, 480), (666, 480) and (866, 480); two
// colours whose names are voices of the common speech folder.
std::string gameXML(const std::string& spots = kSpots, const std::string& serie = "3") {
  // By default there is one spot for each area and a series of three. A test of incomplete data
  // passes its own spots and series length.
  return R"(<item type="game" gamemodule="paintandcolor.colourasreferencewithsound" iterations="2">)" + kSounds +
         R"(<drawings path="drawings/" left="666" top="480"><drawing id="squares" serielength=")" + serie +
         R"("/></drawings>
         )" + spokenMenu("<sounds iscommonresource=\"1\">" + spots + "</sounds>") + R"(
         <spines><item type="spineobject" id="mibbet" left="-500" top="300" path="books/common/characters/"
             skeletonfile="mibbet.json" atlasfile="mibbet.atlas" imagespath="" idle="idle" wrong="outsidepose"
             finish="paintFinish"/></spines>
       </item>)";
}

// The helpers turn an area index or a colour number into touches, so tests say what is painted and
// not where. Colours are drawn at random, so tests ask for the solution and do not assume one.
class ListenAndColour : public ::testing::Test {
 protected:
  void start(const std::string& xml = gameXML()) {
    game = world.build<ColourAsReferenceWithSound>(xml);
    game->startGame();
  }
  // Centres are 200 apart starting at 466, so index 2 gives 866. They must match the drawing, or a
  // touch would land in the wrong area.
  static engine::Point area(std::size_t i) { return {466.0 + 200 * static_cast<double>(i), 480}; }
  static engine::Point spot(std::size_t i) { return {466.0 + 200 * static_cast<double>(i), 300}; }
  // Gives 0 for an area without a solution, a value that no colour has.
  int solution(std::size_t i) const { return game->pAreas.at(i).pSolutionColorId.value_or(0); }
  // Any number other than 1 touches the second colour, so only 1 and 2 make sense here.
  void choose(int colour) { world.touch(colour == 1 ? 1100 : 1250, 800); }
  void paint(std::size_t i, int colour) {
    // The colour has to be chosen before each paint, because painting clears the choice.
    choose(colour);
    world.touch(area(i).x, area(i).y);
  }
  void paintRight(std::size_t i) { paint(i, solution(i)); }
  // With colours 1 and 2, subtracting from 3 gives the other one: a solution of 1 is painted with
  // 2, and 2 with 1.
  void paintWrong(std::size_t i) { paint(i, 3 - solution(i)); }
  bool noteShown(std::size_t i) const { return game->pButtonsSound.at(i).noteImage->isVisible; }
  std::string spoken(int colour) const {
    return std::string("books/common/speech/en/") + (colour == 1 ? "ES_08_04.mp3" : "ES_08_09.mp3");
  }

  // Declared before the game so that the game, destroyed first, never outlives the world it was
  // built in.
  ListenTraceWorld world;
  std::shared_ptr<ColourAsReferenceWithSound> game;
};

TEST_F(ListenAndColour, ANoteSpeaksItsAreasColourOnlyWhileNoColourIsChosen) {
  start();
  ASSERT_EQ(game->pAreas.size(), 3u);
  EXPECT_EQ(game->pPalette.pSelectedColorId, 0) << "nothing is chosen at the start";
  world.touch(spot(1).x, spot(1).y);
  // The full list is compared, so the touch must play this voice and nothing else.
  EXPECT_EQ(world.played(), std::vector<std::string>{spoken(solution(1))});

  // Empties the record so that the voice heard before cannot be mistaken for a new one.
  world.clearPlayed();
  choose(solution(1));
  world.touch(spot(1).x, spot(1).y);
  // Only this one voice must be missing, so a sound made by choosing the colour would not disturb
  // the check.
  EXPECT_FALSE(world.playedFile(spoken(solution(1)))) << "a chosen colour silences it";

  world.touch(area(1).x, area(1).y);
  EXPECT_EQ(game->pPalette.pSelectedColorId, 0) << "painting clears the choice";
  world.clearPlayed();
  world.touch(spot(0).x, spot(0).y);
  EXPECT_TRUE(world.playedFile(spoken(solution(0))));
}

TEST_F(ListenAndColour, EveryPaintIsJudgedAtOnce) {
  start();
  world.touch(area(0).x, area(0).y);
  EXPECT_FALSE(game->pAreas[0].pCurrentColorId) << "no colour chosen: nothing painted";
  EXPECT_EQ(world.count("gameKO"), 0) << "and nothing judged";

  paintRight(0);
  EXPECT_EQ(game->pAreas[0].pCurrentColorId, solution(0));
  EXPECT_FALSE(noteShown(0)) << "a right area's note goes";
  EXPECT_EQ(world.count("gameKO"), 0);
  // pSolutions counts the areas that are right at the moment, so it rises to 2 when the second
  // area is corrected below.
  EXPECT_EQ(game->pSolutions, 1u);

  paintWrong(1);
  EXPECT_FALSE(game->pAreas[1].pCurrentColorId) << "a wrong paint whitens the area";
  EXPECT_TRUE(noteShown(1));
  EXPECT_EQ(world.count("gameKO"), 1);
  // Gives the game time to get over the wrong answer before the next touch is expected to count.
  world.advance(400);
  paintRight(1);
  EXPECT_EQ(world.count("gameKO"), 1) << "painted right afterwards it counts as right";
  EXPECT_EQ(game->pSolutions, 2u);

  // The area already holds this colour. Repainting it must neither count as a mistake nor empty
  // it.
  paintRight(0);
  EXPECT_EQ(world.count("gameKO"), 1) << "repainting a right area in its own colour stays right";
  EXPECT_EQ(game->pAreas[0].pCurrentColorId, solution(0));

  // Loses an area that was already right, so it must be painted again. Only then does the paint of
  // area 2 make all three right and end the drawing.
  paintWrong(0);
  EXPECT_EQ(world.count("gameKO"), 2) << "painting a right area in another colour is wrong";
  EXPECT_FALSE(game->pAreas[0].pCurrentColorId);
  EXPECT_TRUE(noteShown(0));
  world.advance(400);
  paintRight(0);
  EXPECT_EQ(world.count("gameKO"), 2);

  paintRight(2);
  EXPECT_EQ(world.count("gameIterationOK"), 1) << "the last right paint gives the right answer";
  EXPECT_TRUE(game->pGameFinished);
  EXPECT_EQ(game->pCharacter.front().spine()->getCurrentAnimation(0), "paintFinish");
}

TEST_F(ListenAndColour, TheNextDrawingShowsEveryNoteAndSpeaksItsOwnColours) {
  start();
  // The solutions are read afresh for each paint, so this works for whatever colours were drawn.
  for (std::size_t i = 0; i < 3; ++i) paintRight(i);
  ASSERT_EQ(world.count("gameIterationOK"), 1);
  // Waits until the game has moved on to its second drawing by itself; the check on pIteration
  // stops the test if it has not.
  world.advance(2600);
  ASSERT_EQ(game->pIteration, 2);
  EXPECT_FALSE(game->pGameFinished);
  EXPECT_EQ(game->pSolutions, 0u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(noteShown(i)) << i;
    EXPECT_FALSE(game->pAreas[i].pCurrentColorId) << i;
    // Cleared for each note, because two areas may share a colour and an earlier touch would then
    // pass for this one.
    world.clearPlayed();
    world.touch(spot(i).x, spot(i).y);
    EXPECT_TRUE(world.playedFile(spoken(solution(i)))) << i;
  }
}

TEST_F(ListenAndColour, TooFewSpotsOrColoursAreLoggedAndTheDrawingCanStillBeFinished) {
  engine::LogCapture capture;
  // One spot and a series of one face three areas. Capturing began before the game was built, so
  // messages from the description count too.
  start(gameXML(R"(<sound left="466" top="300" width="76" height="56"/>)", "1"));
  EXPECT_TRUE(capture.contains("LISTEN AND COLOUR"));
  ASSERT_EQ(game->pAreas.size(), 3u);
  // A series shorter than the number of areas must not leave one without a solution, as that area
  // could not be painted right and the drawing would never end.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(solution(i), 0) << "every area gets a colour: " << i;
  for (std::size_t i = 0; i < 3; ++i) paintRight(i);
  EXPECT_EQ(world.count("gameIterationOK"), 1);
}

}  // namespace
}  // namespace zendra::testing
