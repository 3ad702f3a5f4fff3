// Tidy-up: the container an object lands in, wrong drops that keep play
// going, and the objects a round deals.
#include "app/core/booksystem/sceneitems/games/sortandclassify/tidyup.h"

#include <gtest/gtest.h>

#include "app/sorting/sortingworld.h"
#include "app/core/libs/instructions/drag.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// One point serves as the centre and as the place of both pictures, so a test can drop at the very
// numbers it passes in. std::to_string writes a double with six decimals, so 300 goes into the XML
// as 300.000000.
std::string container(int id, double x, double y) {
  const std::string at = " width=\"300\" height=\"260\" left=\"" + std::to_string(x) + "\" top=\"" + std::to_string(y) + "\"";
  return "<container id=\"" + std::to_string(id) + "\" centerx=\"" + std::to_string(x) + "\" centery=\"" +
         std::to_string(y) + "\"><open" + at + ">sorting/tidy/box" + std::to_string(id) + "_open.png</open><closed" +
         at + ">sorting/tidy/box" + std::to_string(id) + "_closed.png</closed></container>";
}

// The id goes into the attribute and the file name alike: object(1, "ball") uses ball1.png. Two
// objects may share an id, and then both belong in the container of that id.
std::string object(int id, const std::string& toy) {
  return "<item id=\"" + std::to_string(id) + "\" width=\"140\" height=\"140\">sorting/tidy/" + toy +
         std::to_string(id) + ".png</item>";
}

// numobjects is what the puzzle asks for, not what is dealt: a shorter list of objects or
// positions cuts it down.
std::string tidyXML(const std::string& containers, const std::string& objects, int numobjects,
                    const std::string& positions) {
  return "<item type=\"game\" iterations=\"2\">" + kSortingSounds + "<puzzles><puzzle numobjects=\"" +
         std::to_string(numobjects) + "\"/></puzzles><containers>" + containers + "</containers><objects>" + objects +
         "</objects><initialpositions>" + positions + "</initialpositions></item>";
}

// The places are 250 units apart and the objects 140 wide, so none overlap at the start and a drag
// picks up just the one it aims at.
const std::string kPositions =
    R"(<position x="200" y="200"/><position x="450" y="200"/><position x="700" y="200"/><position x="950" y="200"/>)";

class TidyUpTest : public ::testing::Test {
 protected:
  std::shared_ptr<TidyUp> start(const std::string& xml) {
    auto g = startOnStage<TidyUp>(world, xml);
    world.advance(1400);  // the objects have popped in
    return g;
  }
  // Returns a copy of the present place: taken before a drag it is home, taken after one it is
  // where the object came to rest.
  static engine::Point at(const TidyObject& o) { return {o.group->x, o.group->y}; }

  // Each test gets its own world, but the cases of a table inside one test share it. That is why
  // those loops clear the events and destroy the game before the next case.
  SortingWorld world;
};

TEST_F(TidyUpTest, OverTwoOverlappingContainersTheFirstInTheListIsTheOne) {
  // Centred on its point, a box 300 wide at 620 reaches to 770 and one at 780 starts at 630, so a
  // drop at 700 lies in both. The first in the list is the left one in both cases and just the ids
  // swap; the object has id 1, so it is right only where container 1 leads.
  struct Case {
    const char* what;
    std::string containers;
    bool right;
  };
  // The containers overlap around x = 700; an object of id 1 goes in there.
  const Case cases[] = {
      {"its own first", container(1, 620, 700) + container(2, 780, 700), true},
      {"another first", container(2, 620, 700) + container(1, 780, 700), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = start(tidyXML(c.containers, object(1, "ball"), 1, kPositions));
    // The list of events is compared as a whole below, so whatever the start reported has to go
    // first.
    world.events.clear();
    ASSERT_EQ(g->pObjects.size(), 1u);
    // The reference is read again after the drop, which relies on a swallowed object staying in
    // pObjects with its flag set.
    TidyObject& ball = g->pObjects.front();
    const engine::Point home = at(ball);
    world.drag(home, {700, 700});
    world.advance(400);
    if (c.right) {
      EXPECT_TRUE(ball.swallowed);
      EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameIterationOK"});
    } else {
      EXPECT_FALSE(ball.swallowed);
      EXPECT_EQ(at(ball), home);
      EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"});
    }
    g->destroy();
  }
}

TEST_F(TidyUpTest, AWrongContainerIsAWrongAnswerAndPlayGoesOnAtOnce) {
  auto g = start(tidyXML(container(1, 300, 700) + container(2, 900, 700), object(1, "ball") + object(2, "block"), 2,
                         kPositions));
  TidyObject* red = &g->pObjects[0];
  // The deal need not follow the order of the XML, so the object is chosen by its id. With two
  // objects, if it is not the first it is the second.
  if (red->id != 1) red = &g->pObjects[1];
  world.clearPlayed();
  world.drag(at(*red), {900, 700});
  // No time passes between the letting go and these checks, so they see the state at the drop
  // itself. Just the last event is looked at, because those of the start were not cleared.
  EXPECT_EQ(world.eventNames().back(), "gameKO");
  EXPECT_TRUE(world.playedFile("gamewrong.mp3"));
  EXPECT_FALSE(g->pGameFinished) << "no lock after a wrong container";
  EXPECT_TRUE(g->pContainers[1].close->isVisible) << "the containers close again";
  // The object flies home first; otherwise the next drag would press at a point it is only passing
  // through.
  world.advance(400);
  world.drag(at(*red), {300, 700});
  world.advance(400);
  EXPECT_TRUE(red->swallowed) << "the next drag is taken at once";
}

TEST_F(TidyUpTest, AnObjectWithALetterShowsItInTheTextStyle) {
  std::string xml = tidyXML(container(1, 300, 700),
                            R"(<item id="1" letter="b" width="140" height="140">sorting/tidy/ball1.png</item>)", 1,
                            kPositions);
  // rfind finds the last closing tag, which is the game's own. The first one closes the object,
  // and the text style would end up inside it.
  xml.insert(xml.rfind("</item>"), R"(<textstyle fontsize="40" width="120"><translation>x</translation></textstyle>)");
  auto g = start(xml);
  auto text = g->pObjects.front().group->findByName("text1");
  ASSERT_TRUE(text) << "the letter's text item";
  EXPECT_DOUBLE_EQ(text->y, TidyUp::kTextOffsetY);
}

TEST_F(TidyUpTest, ATouchOnOverlappingObjectsMovesTheTopmostOnly) {
  const std::string samePlace = R"(<position x="500" y="300"/><position x="500" y="300"/>)";
  auto g = start(tidyXML(container(1, 300, 700), object(1, "ball") + object(1, "block"), 2, samePlace));
  world.drag({500, 300}, {900, 300});
  int moved = 0;
  // The places are read right at the release, before a flight home could bring the moved object
  // back to 500.
  for (const TidyObject& o : g->pObjects) moved += o.group->x != 500 ? 1 : 0;
  EXPECT_EQ(moved, 1);
}

TEST_F(TidyUpTest, ADropBesideEveryContainerFliesHomeSilently) {
  auto g = start(tidyXML(container(1, 300, 700), object(1, "ball"), 1, kPositions));
  world.events.clear();
  world.clearPlayed();
  const engine::Point home = at(g->pObjects.front());
  world.drag(home, {1000, 500});
  world.advance(400);
  EXPECT_EQ(at(g->pObjects.front()), home);
  EXPECT_TRUE(world.events.empty());
  EXPECT_FALSE(world.playedFile("gamewrong.mp3"));
}

TEST_F(TidyUpTest, TheRoundDealsNoMoreThanItemsAndPositions) {
  struct Case {
    const char* what;
    int numobjects;
    int items;
    std::string positions;
    // The smallest of the three numbers wins: 6 asked, 4 items and 4 positions give 4, while 3
    // asked, 4 items and 2 positions give 2.
    std::size_t dealt;
    bool logged;
  };
  const std::string two = R"(<position x="200" y="200"/><position x="450" y="200"/>)";
  const Case cases[] = {
      {"six asked, four items", 6, 4, kPositions, 4, false},
      {"three asked, two positions", 3, 4, two, 2, true},
      {"one of each, lists of one", 1, 1, R"(<position x="200" y="200"/>)", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string objects;
    for (int i = 0; i < c.items; ++i) objects += object(1 + i % 3, "ball");
    // The capture has to exist before the start, since the round is dealt while the game is being
    // built.
    engine::LogCapture log;
    auto g = start(tidyXML(container(1, 300, 700), objects, c.numobjects, c.positions));
    EXPECT_EQ(g->pObjects.size(), c.dealt);
    EXPECT_EQ(g->pNumObjects, static_cast<int>(c.dealt));
    EXPECT_EQ(log.contains("start positions"), c.logged);
    g->destroy();
  }
}

TEST_F(TidyUpTest, TheHintRunsFromTheFirstObjectToItsContainerUntilTheFirstRightDrop) {
  // Both objects have id 1, so one container takes both and the first right drop does not yet end
  // the round.
  auto g = start(tidyXML(container(1, 300, 700), object(1, "ball") + object(1, "block"), 2, kPositions));
  auto* hint = dynamic_cast<instructions::Drag*>(g->pInstructions.get());
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->pFrom, at(g->pObjects.front()));
  EXPECT_EQ(hint->pTo, (engine::Point{300, 700}));
  world.drag(at(g->pObjects.front()), {300, 700});
  EXPECT_FALSE(g->pInstructions);
  world.advance(400);
  world.drag(at(g->pObjects[1]), {300, 700});
  world.advance(400);
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
  EXPECT_EQ(g->pCollectedObjects, 2);
}

}  // namespace
}  // namespace zendra::testing
