// Games built from scene XML: the registry makes the class that
// `@gamemodule` names, and the scene's actions wire the game's events to a
// progress bar.
#include <gtest/gtest.h>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/booksystem/sceneitems/progressbar.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "gametestsupport.h"

namespace zendra::testing {
namespace {

// Registers a small game and the progress bar item, builds them from XML and follows one right
// answer from the game's event to the fill of the bar. The constructor enters the game in the
// shared registry and the destructor takes it out, so the module name lasts for one test. The
// world member exists before the constructor's body runs, so the engine and the app's globals are
// ready when a scene is built.
class GameModuleTest : public ::testing::Test {
 protected:
  GameModuleTest() {
    registerGameModule<RoundsGame>(itemRegistry(), "test.rounds");
    registerProgressBarItem(itemRegistry());
  }
  ~GameModuleTest() override { itemRegistry().remove(ItemRegistry::kGamesModule + "test.rounds"); }

  GameWorld world;
};

TEST_F(GameModuleTest, TheSceneLayerBuildsTheNamedGameAndItsActionsReachTheBar) {
  ActionsManager manager;
  SceneLayer layer;
  XmlNodePtr xml = parseElement(R"~(<layer>
      <item type="game" gamemodule="test.rounds" id="game" left="666" top="480" iterations="4"
            actions="onLoad:(startGame);gameIterationOK:(update,[bar]);startgame:(reset,[bar])"/>
      <item type="progressbar" id="bar" left="100" top="480"/>
    </layer>)~");
  layer.build(xml, "scene1", &manager, "books/none/");
  manager.enableActions();
  auto game = std::dynamic_pointer_cast<RoundsGame>(layer.getItemById("game")->first);
  auto bar = std::dynamic_pointer_cast<ProgressBar>(layer.getItemById("bar")->first);
  ASSERT_TRUE(game && bar);
  EXPECT_EQ(game->pId, "game");
  EXPECT_EQ(game->pIterations, 4);

  // The load event runs startGame, which opens the first round; the startgame event then empties
  // the bar, which is full when new.
  layer.dispatchOnLoadEvent();
  EXPECT_EQ(game->rounds.size(), 1u);
  EXPECT_EQ(bar->pBar->yScale, 0.0001) << "the start empties the bar";
  // One right answer out of four iterations moves the bar to 1 / 4 = 0.25, and 400 ms give the
  // move time to finish.
  game->goodAnswer();
  world.advance(400);
  EXPECT_DOUBLE_EQ(bar->pBar->yScale, 0.25);
  EXPECT_EQ(game->gameLevel(), 1);

  // Keeps the group alive past the layer's destroy so that its removal can still be read.
  auto group = game->pDisplayGroup;
  layer.destroy();
  EXPECT_TRUE(group->isRemoved());
}

TEST_F(GameModuleTest, NewObjectFromXMLBuildsTheGameToo) {
  XmlNodePtr xml = parseElement(R"(<item type="game" gamemodule="test.rounds" id="g" left="0" top="0"/>)");
  ObjectFromXML built = newObjectFromXML(xml, "books/none/", &world.engine().stage());
  ASSERT_TRUE(built);
  EXPECT_NE(std::dynamic_pointer_cast<RoundsGame>(built.item), nullptr);
  built.destroy();
}

TEST_F(GameModuleTest, AnUnknownOrMissingModuleBuildsNothing) {
  for (const char* item : {R"(<item type="game" gamemodule="test.nothing" id="g"/>)", R"(<item type="game" id="g"/>)"}) {
    // A fresh log for each element, so the message of the first cannot satisfy the check of the
    // second.
    engine::LogCapture capture;
    SceneLayer layer;
    layer.build(parseElement(std::string("<layer>") + item + "</layer>"), "scene1", nullptr, "books/none/");
    EXPECT_TRUE(layer.pItems.empty()) << item;
    EXPECT_TRUE(capture.contains("ITEM REGISTRY")) << item;
  }
}

}  // namespace
}  // namespace zendra::testing
