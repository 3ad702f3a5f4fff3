// Listen and colour on skeletal items: an area speaks its colour while no
// colour is chosen; a touch with a colour is judged at once, colours the
// item's slot when right, and clears the choice either way.
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreferencewithsoundspines.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "listentraceworld.h"

namespace zendra::testing {
namespace {

// The tests write a game as XML, build it in a test world, play it through injected touches and
// then read the game's fields, the skeleton slots, the sounds played and the events counted. group
// and gameXML write the markup, and the fixture's helpers turn an item index and a colour number
// into touches. Positions tie these together: colour 1 is the red button at x 1100, colour 2 the
// blue one at 1250, and areas stand 360 apart from x 300. A colour has to be chosen again after
// each judged touch.
std::string group(int left, const std::string& bone = "paint") {
  return R"(<group>
      <item type="spineobject" id="balloon" path="books/zendra/paintandcolor/items/" skeletonfile="balloon.json"
            atlasfile="balloon.atlas" imagespath="" bone=")" +
         bone + R"(" idle="idle" finish="finish"/>
      <character type="spineobject" id="cat" path="books/zendra/paintandcolor/characters/" skeletonfile="cat.json"
            atlasfile="cat.atlas" imagespath="" left="0" top="300" idle="idle" finish="finish" wrong="wrong"/>
      <area left=")" +
         std::to_string(left) + R"(" top="300" width="220" height="250"/>
    </group>)";
}

std::string gameXML(const std::string& loop, const std::string& groups) {
  return R"(<item type="game" gamemodule="paintandcolor.colourasreferencewithsoundspines" iterations="1">
      <sound><file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file></sound>
      )" + spokenMenu() + R"(
      <paintable iscommonresource="1" loop=")" +
         loop + R"(">)" + groups + "</paintable></item>";
}

// The lefts must agree with areaX: 300 + 360 * i gives 300, 660 and 1020 for i = 0, 1 and 2.
const std::string kThreeGroups = group(300) + group(660) + group(1020);

class ListenAndColourItems : public ::testing::Test {
 protected:
  void start(const std::string& xml) {
    game = world.build<ColourAsReferenceWithSoundSpines>(xml);
    game->startGame();
  }
  static double areaX(std::size_t i) { return 300.0 + 360 * static_cast<double>(i); }
  int solution(std::size_t i) const { return game->pItems.at(i).solution; }
  // Any value other than 1 presses the blue button, so callers must pass 1 or 2.
  void choose(int colour) { world.touch(colour == 1 ? 1100 : 1250, 800); }
  void touchWith(std::size_t i, int colour) {
    choose(colour);
    world.touch(areaX(i), 300);
  }
  // Returns the colour by value, so a test can keep the one from before a touch and compare it
  // with the slot afterwards.
  engine::Color slot(std::size_t i) {
    const auto& paintable = game->pItems.at(i);
    return paintable.item.spine()->getSkeleton()->slots().at(paintable.bone).color;
  }
  std::string animation(const ColouringCharacter& c) { return c.spine()->getCurrentAnimation(0); }

  // Declared before game and so destroyed after it: the fixture lets go of the game while the
  // engine it was built on still exists.
  ListenTraceWorld world;
  std::shared_ptr<ColourAsReferenceWithSoundSpines> game;
};

TEST_F(ListenAndColourItems, ATouchWithNoColourChosenSpeaksTheColourAndColoursNothing) {
  start(gameXML("1", kThreeGroups));
  ASSERT_EQ(game->pSolutionsTotal(), 3u);
  const engine::Color before = slot(0);
  world.touch(areaX(0), 300);
  // The solution is read from the built game, so the test holds for either colour. The names are
  // the labels of the two buttons in spokenMenu.
  const std::string name = solution(0) == 1 ? "ES_08_04.mp3" : "ES_08_09.mp3";
  EXPECT_TRUE(world.playedFile("books/common/speech/en/" + name));
  EXPECT_EQ(slot(0).r, before.r);
  EXPECT_EQ(game->pSolutions, 0u);
}

TEST_F(ListenAndColourItems, AWrongColourShowsTheWrongReactionAndTheAreaCanBeTriedAgain) {
  start(gameXML("1", kThreeGroups));
  const engine::Color before = slot(0);
  // With colours 1 and 2, subtracting from 3 gives the other one: 3 - 1 = 2 and 3 - 2 = 1.
  touchWith(0, 3 - solution(0));
  EXPECT_EQ(animation(game->pItems[0].character), "wrong");
  EXPECT_TRUE(world.playedFile("resource/common/sound/gamewrong.mp3"));
  EXPECT_EQ(game->pButtons.pSelectedColorId, 0) << "the choice is cleared";
  EXPECT_EQ(world.count("gameKO"), 0) << "no wrong answer of the game";
  EXPECT_FALSE(game->pGameFinished);
  EXPECT_EQ(slot(0).r, before.r);
  EXPECT_EQ(slot(0).b, before.b);

  // The wrong touch cleared the choice, so the colour button has to be pressed again first; the
  // area alone would just speak its colour.
  touchWith(0, solution(0));
  EXPECT_TRUE(game->pItems[0].solved);
  EXPECT_EQ(game->pSolutions, 1u);
}

TEST(ListenAndColourItemsRun, RightTouchesColourTheSlotsAndTheLastGivesTheRightAnswer) {
  for (const char* loop : {"0", "1"}) {
    // A fresh world for each loop value keeps the event counts of the two runs apart.
    ListenTraceWorld local;
    auto g = local.build<ColourAsReferenceWithSoundSpines>(gameXML(loop, kThreeGroups));
    g->startGame();
    for (std::size_t i = 0; i < 3; ++i) {
      // Emptying the sound log here ties the sound check to this item's touch. Nothing clears it
      // after the third item, so gamecompleted can still be found below the loop.
      local.clearPlayed();
      const int colour = g->pItems[i].solution;
      const double alpha = g->pItems[i].item.spine()->getSkeleton()->slots().at(g->pItems[i].bone).color.a;
      local.touch(colour == 1 ? 1100 : 1250, 800);
      local.touch(300.0 + 360 * static_cast<double>(i), 300);
      const engine::Color c = g->pItems[i].item.spine()->getSkeleton()->slots().at(g->pItems[i].bone).color;
      EXPECT_EQ(c.r, colour == 1 ? 1 : 0) << loop << " " << i;
      EXPECT_EQ(c.b, colour == 2 ? 1 : 0) << loop << " " << i;
      EXPECT_EQ(c.a, alpha) << "the slot keeps its alpha";
      // Items 0 and 1 answer with gameok; the third right touch ends the game and brings
      // gamecompleted instead.
      EXPECT_EQ(local.playedFile("resource/common/sound/gameok.mp3"), i < 2) << loop << " " << i;
      EXPECT_EQ(g->pItems[i].character.spine()->getCurrentAnimation(0), "finish");
    }
    EXPECT_EQ(local.count("gameIterationOK"), 1) << loop;
    EXPECT_TRUE(local.playedFile("resource/common/sound/gamecompleted.mp3"));
    local.advance(2500);
    EXPECT_EQ(local.count("gameCompleted"), 1) << loop;
    EXPECT_EQ(g->pItems[0].item.spine()->getCurrentAnimation(0), std::string(loop) == "1" ? "idle" : "finish")
        << "with @loop a coloured item idles again, without it rests on its finish";
  }
}

TEST_F(ListenAndColourItems, AGroupWhoseBoneNamesNoSlotIsLoggedAndLeftOut) {
  engine::LogCapture capture;
  // Four groups go in and two are kept: the one at 660 names an unknown bone and the empty one has
  // no parts. The kept ones close up, so pItems[1] is the group at x 1020.
  start(gameXML("1", group(300) + group(660, "nosuchslot") + "<group/>" + group(1020)));
  EXPECT_TRUE(capture.contains("LISTEN AND COLOUR"));
  ASSERT_EQ(game->pSolutionsTotal(), 2u);
  world.touch(660, 300);
  touchWith(0, solution(0));
  // touchWith(1, ...) would touch areaX(1) = 660, the place of the dropped group, so the second
  // kept item is reached by its own x.
  choose(solution(1));
  world.touch(1020, 300);
  EXPECT_EQ(world.count("gameIterationOK"), 1) << "the game ends with the groups it could build";
}

TEST_F(ListenAndColourItems, AGameEndedByItsRightAnswerIsLeftAlone) {
  start(gameXML("0", group(300)));
  // The listener destroys the game from inside the event sent by its last right touch, so control
  // returns to the game with pItems already empty. The fixture's shared pointer keeps the object
  // itself alive for the checks.
  game->pDisplayGroup->events().addEventListener("gameIterationOK", [this](const engine::AppEvent&) {
    game->destroy();
    return false;
  });
  touchWith(0, solution(0));
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_TRUE(game->pItems.empty());
}

}  // namespace
}  // namespace zendra::testing
