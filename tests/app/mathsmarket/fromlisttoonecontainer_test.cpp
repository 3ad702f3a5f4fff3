// The market game: the list dealt, what the container accepts and refuses,
// the ticks, the end of an iteration, and items caught again or left under
// other fingers.
#include "app/core/booksystem/sceneitems/games/maths/fromlisttoonecontainer.h"

#include <gtest/gtest.h>

#include "app/memorygames/memorybasketworld.h"
#include "engine/display/shapes.h"

namespace zendra::testing {
namespace {

using maths::FromListToOneContainer;

// The middle of the drop area: the container is at (900, 400) and its drop area lies 20 further
// down.
const engine::Point kBasket{900, 420};

// Builds a market with four kinds whose creation areas stand at x 300, 500, 700 and 900 along y
// 800. puzzle is the raw attribute text, where the tests set listitems, the rows of the list, and
// maxnum, the largest count of a row.
std::string marketXML(const std::string& puzzle, int iterations = 2) {
  const char* kinds[] = {"apple", "star", "leaf", "flower"};
  std::string xml = "<item type=\"game\" gamemodule=\"maths.fromlisttoonecontainer\" iterations=\"" +
                    std::to_string(iterations) + "\">" + kGameSounds + "<objects>";
  for (int k = 0; k < 4; ++k) {
    xml += "<object><creationarea width=\"160\" height=\"150\" left=\"" + std::to_string(300 + 200 * k) +
           "\" top=\"800\">maths3/market/area.png</creationarea><image width=\"120\" height=\"130\">maths3/" +
           kinds[k] + ".png</image></object>";
  }
  return xml + R"(</objects>
      <container left="900" top="400">
        <backimage width="300" height="220">maths3/market/basketback.png</backimage>
        <frontimage width="300" height="220">maths3/market/basketfront.png</frontimage>
        <droparea width="260" height="140" left="0" top="20">maths3/market/area.png</droparea>
      </container>
      <list left="100" top="100" width="440" height="560" textx="60" texty="80" startx="150" starty="80"
            xoffset="90" yoffset="110" scale="0.6"><textstyle fontsize="72" width="100"/></list>
      <puzzles><puzzle )" + puzzle + "/></puzzles></item>";
}

// The helpers read the game's own counts to choose what to drag, so the tests hold for whatever
// list the seed deals. Kinds are numbered from 1, and 0 stands for no such kind.
class MarketTest : public ::testing::Test {
 protected:
  void start(const std::string& puzzle, std::uint64_t seed = 1) {
    world.engine().runtime().random().seed(seed);
    game = world.buildGame<FromListToOneContainer>(marketXML(puzzle));
    game->startGame();
  }
  // Kinds start at 1 and pAreas at 0, hence the minus 1. Kind 0 would wrap to a huge index, so a 0
  // from listed or unlisted must not be passed on.
  engine::Point areaOf(int kind) const {
    const auto& image = game->pAreas[static_cast<std::size_t>(kind - 1)].image;
    return {image->x, image->y};
  }
  void dropInBasket(int kind) { world.dragFromTo(areaOf(kind), kBasket); }
  // The first kind with items still to come. pItemsInContainer counts down with each accepted
  // item, so a kind drops out once its row is met, and 0 means that the list is done.
  int listed() const {
    for (const auto& area : game->pAreas) {
      if (area.pItemsInContainer > 0) return area.pId;
    }
    return 0;
  }
  int unlisted() const {
    for (const auto& area : game->pAreas) {
      // A count of 0 is not enough, because a listed kind reaches 0 too once it is met; pItems
      // still has its icons then, which tells the two apart.
      if (area.pItemsInContainer == 0 && !game->pItems.count(area.pId)) return area.pId;
    }
    return 0;
  }
  // The number of accepted drops still needed to end the iteration.
  int remaining() const {
    int sum = 0;
    for (const auto& area : game->pAreas) sum += area.pItemsInContainer;
    return sum;
  }

  MemoryBasketWorld world;
  std::shared_ptr<FromListToOneContainer> game;
};

TEST_F(MarketTest, EachRowListsADifferentKindWithItsCountOfIcons) {
  start(R"(listitems="3" maxnum="4")");
  // pItems is keyed by kind, so two rows of the same kind would share an entry and leave fewer
  // than three.
  ASSERT_EQ(game->pItems.size(), 3u) << "three rows, three different kinds";
  for (const auto& [kind, icons] : game->pItems) {
    // The icons drawn in a row and the count the container waits for have to agree, or the list
    // would ask for a different number than the game accepts.
    EXPECT_EQ(static_cast<int>(icons.size()), game->getAreaById(kind)->pItemsInContainer);
    EXPECT_GE(icons.size(), 1u);
    EXPECT_LE(icons.size(), 4u);
  }
  EXPECT_NE(unlisted(), 0) << "the fourth kind keeps a count of 0";
  // Transparent areas still have to take touches: the drags in the other tests start on them.
  EXPECT_DOUBLE_EQ(game->pAreas[0].image->alpha, 0) << "areas are drawn transparent";
}

TEST_F(MarketTest, AKindNotWantedOrAlreadyMetIsRefusedWithoutFailing) {
  start(R"(listitems="2" maxnum="1")");
  const int wanted = listed();
  const int other = unlisted();
  ASSERT_NE(other, 0);
  // Forgets the sounds of the start, so the counts below belong to the three drops alone.
  world.clearPlayed();
  // The order matters: with maxnum 1 the first wanted item fills its row, so the same kind is
  // refused the second time.
  for (int kind : {other, wanted, wanted}) dropInBasket(kind);
  // The unlisted kind and the second of the wanted one (its count of 1 met)
  // are refused; the one before is accepted.
  EXPECT_EQ(world.playsOf("gamewrong.mp3"), 2);
  EXPECT_EQ(world.playsOf("gameok.mp3"), 1);
  EXPECT_EQ(world.count("gameKO"), 0);
  EXPECT_EQ(world.count("gameIterationOK"), 0);
  EXPECT_FALSE(game->pGameFinished) << "refusals never close input";
  // Time for the flights home; the refused items stay in pObjects until they arrive.
  world.advance(300);
  EXPECT_TRUE(game->pObjects.empty()) << "refused items flew home and went";
  // Two rows of one item each, with one met: the refused drops changed no count.
  EXPECT_EQ(remaining(), 1);
}

TEST_F(MarketTest, TheLastCountEndsTheIterationAtOnceAndTicksFillRowsFromTheirStart) {
  start(R"(listitems="2" maxnum="3")");
  // Taken before the first drop, since the sum shrinks with each accepted item.
  int drops = remaining();
  const int kind = listed();
  dropInBasket(kind);
  --drops;
  auto tick = game->pList->findByName("tick_" + std::to_string(kind));
  ASSERT_TRUE(tick);
  // kind comes from the list, so its entry exists here; operator[] on a missing kind would add an
  // empty row, and front() on that is undefined.
  EXPECT_DOUBLE_EQ(tick->x, game->pItems[kind].front()->x) << "the first tick is on the first icon";
  EXPECT_FALSE(game->pDragInstructions) << "the hint goes at the first accepted drop";
  while (drops > 0) {
    // Asked again for each drop, because a kind is no longer wanted once its count reaches 0.
    dropInBasket(listed());
    --drops;
  }
  // Checked without advancing the clock after the last drop, so the iteration has to end within
  // that drop and not after a delay.
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_TRUE(game->pGameFinished);
  world.advance(2600);
  EXPECT_EQ(game->pIteration, 2);
  EXPECT_GT(remaining(), 0) << "a new list";
}

TEST_F(MarketTest, AnItemTouchedAgainWhileFlyingHomeIsCaught) {
  start(R"(listitems="2" maxnum="2")");
  const int kind = listed();
  const engine::Point home = areaOf(kind);
  world.dragFromTo(home, {home.x, home.y - 300});  // dropped on nothing: it flies home
  ASSERT_EQ(game->pObjects.size(), 1u);
  // Keeps the item itself, so it can still be read after the game takes it off its list.
  const auto item = game->pObjects.front();
  // Short enough to catch the item in flight. The check below stops the test if it is already
  // within 10 of home, as the touch would then prove nothing.
  world.advance(60);
  const engine::Point midway{item->image->x, item->image->y};
  ASSERT_LT(midway.y, home.y - 10) << "still on its way";
  world.touch(engine::TouchPhase::Began, midway);
  world.advance(300);
  // Compared exactly with the place of the touch: after 300 ms, a flight still running would have
  // carried the item on towards home.
  EXPECT_DOUBLE_EQ(item->image->y, midway.y) << "its flight stopped";
  EXPECT_DOUBLE_EQ(item->image->alpha, 1);
  world.touch(engine::TouchPhase::Moved, kBasket);
  world.touch(engine::TouchPhase::Ended, kBasket);
  EXPECT_TRUE(item->accepted) << "dragged on into the basket";
}

TEST_F(MarketTest, ItemsUnderOtherFingersGoWhenTheListIsMet) {
  start(R"(listitems="1" maxnum="1")");
  const int kind = listed();
  // A second finger holds an item of another kind.
  const engine::Point held = areaOf(unlisted());
  // The last argument is the touch id. Id 2 keeps this finger apart from the one that drops the
  // wanted item further down, so both are down at once.
  world.engine().input().injectTouch(engine::TouchPhase::Began, held.x, held.y, 2);
  world.advance(engine::Runtime::kFrameMs);
  world.engine().input().injectTouch(engine::TouchPhase::Moved, held.x, held.y - 100, 2);
  world.advance(engine::Runtime::kFrameMs);
  ASSERT_EQ(game->pObjects.size(), 1u);
  const auto stray = game->pObjects.front();
  // With one row of one item, this single drop meets the whole list while the other finger still
  // holds its item.
  dropInBasket(kind);
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_TRUE(stray->image->isRemoved()) << "removed with the rest of the iteration";
  // The finger lifts after its item has been removed, so the game gets the end of a touch whose
  // item is gone; this must not bring the item back into pObjects.
  world.engine().input().injectTouch(engine::TouchPhase::Ended, held.x, held.y - 100, 2);
  world.advance(2600);
  EXPECT_TRUE(game->pObjects.empty());
}

TEST_F(MarketTest, TheContainerPulsesWhileAnItemIsDraggedAndTheHintFollowsIt) {
  start(R"(listitems="2" maxnum="2")");
  const engine::Point from = areaOf(listed());
  world.touch(engine::TouchPhase::Began, from);
  world.touch(engine::TouchPhase::Moved, {from.x + 50, from.y - 200});
  // The finger stays down and still, so the pulse has time to grow past 1.05 while the drag goes
  // on.
  world.advance(400);
  EXPECT_GT(game->pContainer->xScale, 1.05);
  ASSERT_TRUE(game->pDragInstructions);
  // The item has been moved up 200, so the start of the hint must have moved with it and not
  // stayed at the area.
  EXPECT_DOUBLE_EQ(game->pDragInstructions->pFrom.y, game->pObjects.front()->image->y);
  world.touch(engine::TouchPhase::Ended, {from.x + 50, from.y - 200});
  // Dropped on nothing, the item flies home; by then the scale must be exactly 1 again, with
  // nothing left over from the pulse.
  world.advance(250);
  EXPECT_DOUBLE_EQ(game->pContainer->xScale, 1);
  EXPECT_DOUBLE_EQ(game->pDragInstructions->pFrom.x, game->pAreas[2].image->x) << "back to the third area";
}

}  // namespace
}  // namespace zendra::testing
