// The wood construction toy: pieces made from the menu and carried by the
// same touch, the check button at the fifth piece, knocks that sound, and a
// physics world left empty after the game.
#include "app/core/booksystem/sceneitems/games/sortandclassify/woodconstruction.h"

#include <gtest/gtest.h>

#include "app/sorting/sortingworld.h"
#include "engine/physics/physicsworld.h"

namespace zendra::testing {
namespace {

// The sounds are listed here instead of taken from kSortingSounds because the game needs wood1 to
// wood5 as well. Their common path is what knocks() looks for.
std::string constructionXML() {
  std::string sounds = R"(<sound>
      <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
      <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
      <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>)";
  for (int n = 1; n <= 5; ++n) {
    sounds += "<file id=\"wood" + std::to_string(n) + "\">sorting/build/sound/wood" + std::to_string(n) + ".mp3</file>";
  }
  return "<item type=\"game\" iterations=\"2\">" + sounds + R"(</sound>
      <checkbutton left="1200" top="120">checkbutton.png</checkbutton>
      <menubg width="280" height="860" anchorx="0.5" left="250" top="480">sorting/build/menu.png</menubg>
      <objects>
        <object width="110" height="110" left="0" top="-300">sorting/build/block.png</object>
        <object width="140" height="110" left="0" top="0" outline="1">sorting/build/roof.png</object>
        <object width="110" height="110" left="0" top="250" radius="55">sorting/build/wheel.png</object>
      </objects>
      <boundary><bound>410</bound><bound>20</bound><bound>40</bound></boundary>
      <spines><item type="spineobject" id="builder" left="480" top="400" xscale="0.4" yscale="0.4"
            path="books/common/characters/" skeletonfile="mibbet.json" atlasfile="mibbet.atlas" imagespath=""
            idle="idle" idle2="winidle"/></spines>
    </item>)";
}

class WoodConstructionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = startOnStage<WoodConstruction>(world, constructionXML());
    world.advance(100);
  }
  void TearDown() override {
    // The test of the physics world destroys and resets the game itself, so the pointer can be
    // null here.
    if (game) game->destroy();
  }
  // The picture's x and y count from its parent in the menu, so they are turned into stage
  // coordinates before a touch can press there.
  engine::Point shape(std::size_t k) const {
    const auto& picture = *game->pShapes[k].picture;
    return picture.parent()->localToContent({picture.x, picture.y});
  }
  void build(std::size_t k, engine::Point to) { world.drag(shape(k), to); }
  // A force acting for one step of 1/rate seconds gives an impulse of force/rate, so the impulse
  // is multiplied by the step rate to get the force the event carries. At 60 steps a second an
  // impulse of 500 would be a force of 30000.
  engine::CollisionEvent impact(double impulse) {
    engine::CollisionEvent event;
    event.force = impulse * world.engine().physics().stepRate();
    return event;
  }
  // Counts whichever of the five wood sounds was played, so the tests do not depend on which one
  // the game picks.
  int knocks() {
    int n = 0;
    for (const auto& f : world.played()) n += f.find("sound/wood") != std::string::npos ? 1 : 0;
    return n;
  }

  // Declared before the game, so it is destroyed after it and the engine outlives what was built
  // on it.
  SortingWorld world;
  std::shared_ptr<WoodConstruction> game;
};

TEST_F(WoodConstructionTest, AMenuTouchMakesAPieceThatTheSameTouchCarries) {
  build(0, {800, 300});
  ASSERT_EQ(game->pTrash.size(), 1u);
  const WoodenPiece& piece = game->pTrash.front();
  EXPECT_NEAR(piece.image->x, 800, 1);
  EXPECT_TRUE(piece.body && piece.body->isValid());
  EXPECT_FALSE(piece.body->isSleepingAllowed());
  EXPECT_FALSE(piece.joint && piece.joint->isValid()) << "let go: the joint is removed";
  world.advance(3000);
  // The limits come from the boundary in the XML: the last bound, 40, puts the floor at 960 - 40 =
  // 920, and the first, 410, is the left wall.
  EXPECT_LT(piece.image->y, 960 - 40) << "it rests on the floor";
  EXPECT_GT(piece.image->x, 410) << "inside the walls";
}

TEST_F(WoodConstructionTest, TheCheckButtonAppearsAtTheFifthPieceOnly) {
  engine::Group& check = *game->pCheckButton->pDisplayGroup;
  const double xs[] = {600, 720, 840, 960, 1080, 660};
  for (int n = 1; n <= 6; ++n) {
    world.clearPlayed();
    // n % 3 makes the shapes 1, 2, 0, 1, 2, 0, so the count is reached with mixed pieces. The
    // played sounds are cleared in each round, or the one of the fifth piece would still be found
    // at the sixth.
    build(static_cast<std::size_t>(n % 3), {xs[n - 1], 250});
    EXPECT_EQ(check.isVisible, n >= 5) << n << " pieces";
    if (n == 5) EXPECT_TRUE(world.playedFile("gameok.mp3"));
    if (n == 6) EXPECT_FALSE(world.playedFile("gameok.mp3")) << "not again at the sixth";
    world.advance(800);
  }
  EXPECT_DOUBLE_EQ(check.xScale, 1);
  game->checkResult();
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
  // The XML asks for two iterations, so after the pause a new one begins and the button has to
  // wait for five pieces again.
  world.advance(2600);
  EXPECT_TRUE(game->pTrash.empty()) << "the next iteration starts empty";
  EXPECT_FALSE(check.isVisible);
}

TEST_F(WoodConstructionTest, ACheckWithFewerThanFivePiecesIsWrongAndUnlocksAfter100Ms) {
  build(0, {700, 300});
  game->checkResult();
  EXPECT_EQ(world.eventNames().back(), "gameKO");
  // pGameFinished works as the lock here: a wrong check sets it too, and it is cleared again after
  // 100 ms, which the 150 ms below pass.
  EXPECT_TRUE(game->pGameFinished);
  world.advance(150);
  EXPECT_FALSE(game->pGameFinished);
}

TEST_F(WoodConstructionTest, KnocksAbove500SoundAtMostOnceIn50Ms) {
  world.clearPlayed();
  game->onCollision(impact(500));
  EXPECT_EQ(knocks(), 0) << "500 is silent";
  game->onCollision(impact(501));
  EXPECT_EQ(knocks(), 1);
  game->onCollision(impact(5000));
  EXPECT_EQ(knocks(), 1) << "within 50 ms";
  world.advance(40);
  game->onCollision(impact(5000));
  EXPECT_EQ(knocks(), 1) << "still within 50 ms";
  world.advance(40);
  // This is 80 ms after the knock that sounded but just 40 ms after the silent one before it. It
  // sounds, so the 50 ms count from the last knock heard and a silent one does not extend them.
  game->onCollision(impact(5000));
  EXPECT_EQ(knocks(), 2) << "re-armed";
}

TEST_F(WoodConstructionTest, APieceLyingOnTheFloorIsSilent) {
  build(2, {800, 700});
  // The first three seconds take in the fall and its knocks. The sounds are cleared only then, so
  // the two seconds that follow show the piece at rest.
  world.advance(3000);
  world.clearPlayed();
  world.advance(2000);
  EXPECT_EQ(knocks(), 0);
}

TEST_F(WoodConstructionTest, NothingOfTheGameStaysInThePhysicsWorldAfterDestroy) {
  build(0, {700, 300});
  build(1, {900, 300});
  EXPECT_EQ(world.engine().physics().bodyCount(), 5u) << "two pieces, three walls";
  game->destroy();
  // The fixture's own pointer has to go as well, or it would keep the game alive past the checks.
  game.reset();
  world.advance(100);
  EXPECT_EQ(world.engine().physics().bodyCount(), 0u);
  EXPECT_EQ(world.engine().timers().count(), 0u) << "no timer of the game left";
}

}  // namespace
}  // namespace zendra::testing
