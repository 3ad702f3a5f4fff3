// Odd one out and the colour board: quick taps judged once, the groups in
// turn, boxes for every pair of colours, and checks that send home only the
// wrong objects.
#include "app/core/booksystem/sceneitems/games/sortandclassify/intruder.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/placeincoordinatesbycoloraddition.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/sorting/sortingworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// Drives two games in a test world: Intruder, where the picture from another group must be tapped,
// and PlaceInCoordinatesByColorAddition, where objects go onto a board whose boxes combine a row
// colour with a column colour. The XML builders set up groups, board and objects. The fixtures
// then find right and wrong targets from the game's own fields, so the tests need not know how a
// round was shuffled. Taps and drags aim at where the display groups stand at that moment, and
// results are read from the fields, the event names and the log.
std::string group(const std::string& kind) {
  std::string out = "<group>";
  const char* colours[] = {"pink", "purple", "orange"};
  for (int i = 0; i < 3; ++i) {
    out += "<item width=\"150\" height=\"150\" left=\"" + std::to_string(300 + 300 * i) +
           "\" top=\"400\">sorting/odd/" + kind + "_" + colours[i] + ".png</item>";
  }
  return out + "</group>";
}

// groups must not exceed 3, the number of kinds listed here.
std::string intruderXML(int groups) {
  std::string list;
  const char* kinds[] = {"flower", "fish", "house"};
  for (int g = 0; g < groups; ++g) list += group(kinds[g]);
  return "<item type=\"game\" iterations=\"5\">" + kSortingSounds + "<groups>" + list + "</groups></item>";
}

class IntruderTest : public ::testing::Test {
 protected:
  std::shared_ptr<Intruder> start(const std::string& xml) { return startOnStage<Intruder>(world, xml); }
  static engine::Point at(const ElasticButtonItem& b) { return {b.pDisplayGroup->x, b.pDisplayGroup->y}; }
  // pOddSlot counts from 1, so 3 means index 2.
  const ElasticButtonItem& odd(const Intruder& g) { return *g.pObjects[g.pOddSlot - 1]; }
  // Index 0 is a plain picture unless the odd one stands there, and then index 1 is taken.
  const ElasticButtonItem& other(const Intruder& g) { return *g.pObjects[g.pOddSlot == 1 ? 1 : 0]; }

  SortingWorld world;
};

TEST_F(IntruderTest, QuickTapsAreJudgedOnceByTheFirst) {
  auto g = start(intruderXML(3));
  // The list of events is compared whole below, so those from the start are dropped first.
  world.events.clear();
  world.tap(at(other(*g)));
  world.tap(at(odd(*g)));
  world.advance(400);
  EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"}) << "the odd tap came while locked";
  world.advance(600);
  EXPECT_FALSE(g->pGameFinished) << "the lock lasts 500 ms";
  world.tap(at(odd(*g)));
  world.advance(400);
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
}

TEST_F(IntruderTest, TheGroupsComeInTurnWithTheOddPictureFromAnother) {
  auto g = start(intruderXML(3));
  std::vector<std::string> firstPictures;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round + 1);
    ASSERT_EQ(g->pObjects.size(), 3u);
    const std::string oddFile = odd(*g).pMainImage->path();
    const std::string plain = other(*g).pMainImage->path();
    // The four letters after the last slash are enough to tell the kinds apart: flow, fish, hous.
    auto kindOf = [](const std::string& file) { return file.substr(file.rfind('/') + 1, 4); };
    EXPECT_NE(kindOf(oddFile), kindOf(plain));
    firstPictures.push_back(kindOf(plain));
    world.tap(at(odd(*g)));
    // The wait covers the end of the round and the next deal, after which odd and other read the
    // new pObjects. Five iterations keep the game going through all four rounds.
    world.advance(2900);
  }
  EXPECT_EQ(firstPictures[3], firstPictures[0]) << "the fourth round shows the first group again";
  EXPECT_EQ(std::set<std::string>(firstPictures.begin(), firstPictures.begin() + 3).size(), 3u);
}

TEST_F(IntruderTest, ASingleGroupIsLoggedAndStillEnds) {
  // The capture must exist before start, because the message is logged while the game is set up.
  engine::LogCapture log;
  auto g = start(intruderXML(1));
  EXPECT_TRUE(log.contains("two groups or more"));
  world.tap(at(odd(*g)));
  world.advance(400);
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
}

// The values match the default colours of boardXML, so objects made from these letters can find
// boxes on its board.
const std::map<std::string, std::string> kColours = {{"r", "#ed1b2f"}, {"b", "#11a0db"}, {"y", "#fbdf06"}};

std::string colourObject(const std::string& a, const std::string& b) {
  return "<item width=\"80\" height=\"80\" colora=\"" + kColours.at(a) + "\" colorb=\"" + kColours.at(b) +
         "\">sorting/colours/red_blue.png</item>";
}

std::string boardXML(const std::string& objects, int numobjects, const std::string& colours = "#ed1b2f,#11a0db,#fbdf06",
                     int rows = 3, int columns = 3) {
  std::string positions;
  for (int i = 0; i < 6; ++i) positions += "<position x=\"1100\" y=\"" + std::to_string(120 + 140 * i) + "\"/>";
  return "<item type=\"game\" iterations=\"2\">" + kSortingSounds +
         "<checkbutton left=\"1250\" top=\"880\">checkbutton.png</checkbutton><puzzles><puzzle rows=\"" +
         std::to_string(rows) + "\" columns=\"" + std::to_string(columns) + "\" numobjects=\"" +
         std::to_string(numobjects) + "\"/></puzzles><board width=\"100\" height=\"100\" maxwidth=\"400\" "
         "maxheight=\"400\" left=\"450\" top=\"480\" colors=\"" + colours +
         "\">sorting/colours/box.png</board><objects>" + objects + "</objects><initialpositions>" + positions +
         "</initialpositions></item>";
}

class ColourBoardTest : public ::testing::Test {
 protected:
  std::shared_ptr<PlaceInCoordinatesByColorAddition> start(const std::string& xml) {
    return startOnStage<PlaceInCoordinatesByColorAddition>(world, xml);
  }
  static engine::Point at(const ColourObject& o) { return {o.group->x, o.group->y}; }
  // The first free box fitting the object.
  static std::size_t boxFor(const PlaceInCoordinatesByColorAddition& g, const ColourObject& o) {
    // 0 also comes back when nothing fits, so callers must know that a free box for the object
    // exists.
    for (std::size_t k = 0; k < g.pBoxes.size(); ++k) {
      if (g.pBoxes[k].pEmpty && PlaceInCoordinatesByColorAddition::fitsBox(o.pColorA, o.pColorB, g.pBoxes[k])) return k;
    }
    return 0;
  }
  static std::size_t wrongBoxFor(const PlaceInCoordinatesByColorAddition& g, const ColourObject& o) {
    // Taken boxes are skipped here too, so the drop is accepted and the colours are left for the
    // check to judge.
    for (std::size_t k = 0; k < g.pBoxes.size(); ++k) {
      if (g.pBoxes[k].pEmpty && !PlaceInCoordinatesByColorAddition::fitsBox(o.pColorA, o.pColorB, g.pBoxes[k])) return k;
    }
    return 0;
  }

  SortingWorld world;
};

TEST_F(ColourBoardTest, ThreeByThreeWithThreeColoursHoldsEveryPair) {
  auto g = start(boardXML(colourObject("r", "b"), 1));
  ASSERT_EQ(g->pBoxes.size(), 9u);
  std::map<std::set<std::string>, int> pairs;
  // The set ignores which colour is the row's and has one element when both are the same. Three
  // equal pairs once and three mixed pairs twice make 3 + 6 = 9 boxes.
  for (const ColourBox& box : g->pBoxes) ++pairs[{box.pRowValue, box.pColumnValue}];
  EXPECT_EQ(pairs.size(), 6u);
  for (const auto& [pair, count] : pairs) EXPECT_EQ(count, pair.size() == 1 ? 1 : 2);
}

TEST_F(ColourBoardTest, AFailedCheckSendsHomeOnlyTheWrongObjects) {
  auto g = start(boardXML(colourObject("r", "b") + colourObject("y", "y") + colourObject("b", "y"), 3));
  ASSERT_EQ(g->pObjects.size(), 3u);
  // The roles go by place in pObjects. The box helpers read each object's own colours, so it does
  // not matter which item was dealt where.
  ColourObject& right = g->pObjects[0];
  ColourObject& wrong = g->pObjects[1];
  const ColourObject& left = g->pObjects[2];
  world.drag(at(right), g->boxPosition(boxFor(*g, right)));
  world.advance(200);
  // wrongBoxFor runs after the first drop, so the box just filled is no longer empty and is passed
  // over.
  world.drag(at(wrong), g->boxPosition(wrongBoxFor(*g, wrong)));
  world.advance(200);
  ASSERT_TRUE(right.pPlacedInto && wrong.pPlacedInto);
  EXPECT_FALSE(right.pCoordinates[0]->isVisible) << "a placed object hides its discs";
  const engine::Point onBox = at(right);
  world.events.clear();
  g->checkResult();
  world.advance(500);
  EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"});
  EXPECT_EQ(at(right), onBox) << "the right object stays";
  EXPECT_TRUE(right.pPlacedInto);
  EXPECT_FALSE(wrong.pPlacedInto);
  EXPECT_EQ(at(wrong), (engine::Point{wrong.pOriginalX, wrong.pOriginalY}));
  EXPECT_TRUE(wrong.pCoordinates[0]->isVisible);
  EXPECT_EQ(at(left), (engine::Point{left.pOriginalX, left.pOriginalY}));
  EXPECT_FALSE(g->pGameFinished) << "unlocked after 200 ms";
}

TEST_F(ColourBoardTest, ADropFarFromEveryBoxOrOnATakenOneFliesHome) {
  auto g = start(boardXML(colourObject("r", "b") + colourObject("r", "b"), 2));
  ColourObject& first = g->pObjects[0];
  ColourObject& second = g->pObjects[1];
  const std::size_t box = boxFor(*g, first);
  world.drag(at(first), g->boxPosition(box));
  world.advance(200);
  // This board has two boxes for the pair r and b, yet the second object is not passed on to the
  // other one.
  world.drag(at(second), g->boxPosition(box));
  world.advance(500);
  EXPECT_FALSE(second.pPlacedInto) << "the nearest box is taken";
  EXPECT_EQ(at(second), (engine::Point{second.pOriginalX, second.pOriginalY}));
  world.drag(at(second), {900, 900});
  world.advance(500);
  EXPECT_FALSE(second.pPlacedInto);
  EXPECT_TRUE(second.pCoordinates[1]->isVisible);
}

TEST_F(ColourBoardTest, ObjectsWithoutABoxOnTheBoardAreLoggedAndNotDealt) {
  // Three colours on a 2 x 2 board: one colour of each shuffle is left off.
  const std::string objects = colourObject("r", "r") + colourObject("b", "b") + colourObject("y", "y") +
                              colourObject("r", "b") + colourObject("r", "y") + colourObject("b", "y");
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    world.engine().runtime().random().seed(seed);
    engine::LogCapture log;
    auto g = start(boardXML(objects, 6, "#ed1b2f,#11a0db,#fbdf06", 2, 2));
    // If the rows show r and b and the columns r and y, the boxes are r-r, r-y, b-r and b-y, so
    // b-b and y-y find none. Four boxes cannot take six objects, so the message is due with each
    // seed.
    EXPECT_TRUE(log.contains("no free box"));
    EXPECT_LE(g->pObjects.size(), 4u);
    EXPECT_FALSE(g->pObjects.empty());
    // The round can be won: every dealt object onto a box of its own.
    for (ColourObject& o : g->pObjects) {
      world.drag(at(o), g->boxPosition(boxFor(*g, o)));
      world.advance(200);
    }
    g->checkResult();
    EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
    g->destroy();
  }
}

// numobjects is an upper limit: 5 asked of 3 items gives 3.
TEST_F(ColourBoardTest, NumObjectsAboveTheItemsDealsTheItems) {
  auto g = start(boardXML(colourObject("r", "b") + colourObject("y", "y") + colourObject("b", "b"), 5));
  EXPECT_EQ(g->pObjects.size(), 3u);
}

}  // namespace
}  // namespace zendra::testing
