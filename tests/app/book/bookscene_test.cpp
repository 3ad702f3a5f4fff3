// The book scene: what it builds, the order in which it announces itself,
// the tilt parallax, and what it releases when it hides.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/core/booksystem/scenes/loadingscene.h"
#include "booktestsupport.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::testing {
namespace {

const Journal kEntry = {
    "reset:p_back",  // enterScene on the scene group
    "start:p_back",  // enterPage of page 1
    "stop:p_back",   // onLoad, first layer
    "pause:p_child", "stop:p_child", "stop:p_front",  // second layer: the group before its child
};

// Opens a scene given as XML text straight in the book scene.
BookScene* openXml(BookWorld& world, const std::string& sceneXml) {
  engine::SceneOptions options;
  options.params = {{"sceneXML", sceneXml}};
  world.env.engine().scenes().gotoScene(BookScene::kSceneName, options);
  world.env.advance(100);
  return world.bookScene();
}

void tilt(BookWorld& world, double xGravity, double yGravity) {
  engine::AccelerometerEvent reading;
  reading.xGravity = xGravity;
  reading.yGravity = yGravity;
  world.env.engine().runtime().events().accelerometer.dispatch(reading);
  world.env.advance(1000.0 / 30);
}

TEST(BookScene, AnnouncesSceneThenPageThenLayers) {
  BookWorld world;
  world.loadFixtureBook();
  ASSERT_NE(world.open("scene_one"), nullptr);
  EXPECT_EQ(*world.journal, kEntry);
}

TEST(BookScene, BuildsPagesLayersAndItems) {
  BookWorld world;
  world.loadFixtureBook();
  BookScene* scene = world.open("scene_one");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->pId, "scene_one");
  ASSERT_EQ(scene->pLayers.size(), 3u);
  EXPECT_EQ(scene->pDisplayGroup->numChildren(), 3u);
  EXPECT_EQ(scene->pDisplayGroup->child(2), scene->pLayers[2]->pDisplayGroup);
  EXPECT_EQ(scene->pPagesManager->pPages.size(), 2u);
  EXPECT_EQ(scene->pPagesManager->pCurrentPage->pId, "page1");
  // The scene is the first item of its actions manager.
  ActionsManager* actions = scene->getActionsManager();
  ASSERT_FALSE(actions->pItems.empty());
  EXPECT_EQ(actions->pItems.front()->id(), "scene_one");
  EXPECT_EQ(actions->pItems.front()->group(), scene->pDisplayGroup);
  EXPECT_TRUE(actions->getItemById("p_child"));
  EXPECT_EQ(actions->getSequencesId(), (std::vector<std::string>{"intro"}));
  // Files below the book's folder, a common one below "resource/common/".
  EXPECT_EQ(layerItem(*scene->pLayers[0], "sky")->pResourcePath, "books/fixture/");
  EXPECT_EQ(layerItem(*scene->pLayers[0], "star")->pResourcePath, "resource/common/");
  EXPECT_EQ(layerItem(*scene->pLayers[1], "ball")->pResourcePath, "books/fixture/images/");
  EXPECT_EQ(layerItem(*scene->pLayers[0], "sky")->pBasePath, engine::BaseFolder::Resource);
  EXPECT_EQ(layerItem(*scene->pLayers[1], "edge")->pDisplayGroup->y, 960 - 30);
  EXPECT_FALSE(layerItem(*scene->pLayers[1], "hidden")->pDisplayGroup->isVisible);
  // Flick paging is not armed: nothing listens to touches on the scene group.
  EXPECT_TRUE(scene->pDisplayGroup->touch().empty());
}

TEST(BookScene, PreloadsTheScenesSounds) {
  BookWorld world;
  world.loadFixtureBook();
  world.open("scene_one");
  EXPECT_TRUE(gSoundManager->getHandlerById("chime"));  // resource/common/sound/chime.mp3
  EXPECT_TRUE(gSoundManager->getHandlerById("hello"));  // books/fixture/speech/en/hello.mp3
}

TEST(BookScene, SequencesAndTransitionsRun) {
  BookWorld world;
  world.loadFixtureBook();
  BookScene* scene = world.open("scene_one");
  auto mover = layerItem(*scene->pLayers[1], "mover")->pDisplayGroup;
  scene->getActionsManager()->playSequence("intro");
  world.env.advance(500);
  EXPECT_EQ(mover->x, 900);
  EXPECT_EQ(mover->alpha, 0);
}

TEST(BookScene, ReopeningGivesAFreshInstance) {
  BookWorld world;
  world.loadFixtureBook();
  BookScene* first = world.open("scene_one");
  ASSERT_NE(first, nullptr);
  std::weak_ptr<engine::Group> firstGroup = first->pDisplayGroup;
  auto hidden = layerItem(*first->pLayers[1], "hidden")->pDisplayGroup;
  // Tapping the hidden item's group shows it: state of this visit.
  hidden->tap().dispatchUntilHandled(engine::TapEvent{});
  world.env.advance(100);
  EXPECT_TRUE(hidden->isVisible);

  world.journal->clear();
  BookScene* second = world.open("scene_one");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(firstGroup.expired() || firstGroup.lock()->isRemoved());
  EXPECT_NE(second->pDisplayGroup, firstGroup.lock());
  EXPECT_FALSE(layerItem(*second->pLayers[1], "hidden")->pDisplayGroup->isVisible);
  // The old visit's layers went last first, then the new visit announced itself.
  Journal expected = {"destroy:p_front", "destroy:p_child", "destroy:p_back"};
  expected.insert(expected.end(), kEntry.begin(), kEntry.end());
  EXPECT_EQ(*world.journal, expected);
}

TEST(BookScene, HidingReleasesEverything) {
  BookWorld world;
  world.loadFixtureBook();
  BookScene* scene = world.open("scene_one");
  auto group = scene->pDisplayGroup;
  auto layerGroup = scene->pLayers[0]->pDisplayGroup;
  auto page = scene->pPagesManager->pPages[0]->pDisplayGroup;
  scene->getActionsManager()->playSequence("intro");
  world.journal->clear();
  world.open("scene_two");
  EXPECT_EQ(*world.journal, (Journal{"destroy:p_front", "destroy:p_child", "destroy:p_back"}));
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(layerGroup->isRemoved());
  EXPECT_TRUE(page->isRemoved());
  EXPECT_EQ(world.bookScene()->pId, "scene_two");
}

TEST(BookScene, UnknownItemsAreLeftOut) {
  BookWorld world;
  world.loadFixtureBook();
  engine::LogCapture log;
  BookScene* scene = world.open("scene_two");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->pLayers.size(), 1u);
  EXPECT_EQ(scene->pLayers[0]->pItems.size(), 1u);
  EXPECT_TRUE(log.contains("core.booksystem.sceneitems.nosuchthing"));
}

TEST(BookScene, TiltMovesLayersByTheirDeep) {
  BookWorld world;
  world.loadFixtureBook();
  BookScene* scene = world.open("scene_one");
  // P = 40: the scene group stands at (-P/2, -P/4).
  EXPECT_EQ(scene->pDisplayGroup->x, -20);
  EXPECT_EQ(scene->pDisplayGroup->y, -10);
  const auto& back = scene->pLayers[0]->pDisplayGroup;   // deep 1
  const auto& front = scene->pLayers[1]->pDisplayGroup;  // deep 0.5
  const auto& words = scene->pLayers[2]->pDisplayGroup;  // no deep
  struct Case {
    double xGravity, yGravity;
    double offsetX, offsetY;
  };
  const Case cases[] = {
      {0, 0.25, 10, 10},   // y gravity: left-right; at rest vertically the offset is P/4
      {-1, -3, -20, 0},    // clamped to [-P/2, P/2] and [0, P/2]
      {1, 3, 20, 20},
      {0.25, 0, 0, 15},
  };
  for (const Case& c : cases) {
    tilt(world, c.xGravity, c.yGravity);
    EXPECT_EQ(scene->pTilt.offsetX, c.offsetX) << c.yGravity;
    EXPECT_EQ(scene->pTilt.offsetY, c.offsetY) << c.xGravity;
    EXPECT_EQ(back->x, c.offsetX);
    EXPECT_EQ(back->y, c.offsetY);
    EXPECT_EQ(front->x, c.offsetX / 2);
    EXPECT_EQ(front->y, c.offsetY / 2);
    EXPECT_EQ(words->x, 0);
    EXPECT_EQ(words->y, 0);
  }
}

// The window's arrow keys reach the scene as the engine's device tilt: a
// press leans a quarter g, a held key leans up to 1 g, and release levels.
TEST(BookScene, WindowArrowKeysTiltThroughTheDevice) {
  BookWorld world;
  world.loadFixtureBook();
  BookScene* scene = world.open("scene_one");
  engine::InputSystem& input = world.env.engine().input();
  const auto arrow = [&](SDL_Scancode code, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.scancode = code;
    input.handleSdlEvent(ev);
  };
  const auto& back = scene->pLayers[0]->pDisplayGroup;  // deep 1, P = 40
  arrow(SDL_SCANCODE_LEFT, true);
  world.env.advance(1000.0 / 30);
  // A quarter g and one frame of leaning: 2 * 0.3 g * P/2.
  EXPECT_NEAR(back->x, 12, 1e-9);
  world.env.advance(1000);
  EXPECT_EQ(back->x, 20) << "held up to 1 g, the full offset";
  arrow(SDL_SCANCODE_DOWN, true);
  world.env.advance(1000);
  EXPECT_EQ(back->y, 0);
  arrow(SDL_SCANCODE_LEFT, false);
  arrow(SDL_SCANCODE_DOWN, false);
  world.env.advance(1000.0 / 30);
  EXPECT_EQ(back->x, 0);
  EXPECT_EQ(back->y, 10);
  // A key event alone, as a script sends it, is no tilt.
  world.env.engine().runtime().events().key.dispatch(engine::KeyEvent{"left", "down"});
  world.env.advance(1000.0 / 30);
  EXPECT_EQ(back->x, 0);
}

TEST(BookScene, NoTiltWithoutPaddingOrAccelerometer) {
  const char* scenes[] = {
      R"~(<scene id="s" accelerometer="1"><layers><layer deep="1"/></layers></scene>)~",
      R"~(<scene id="s" padding="40"><layers><layer deep="1"/></layers></scene>)~",
      R"~(<scene id="s" accelerometer="yes" padding="40"><layers><layer deep="1"/></layers></scene>)~",
  };
  for (const char* xml : scenes) {
    BookWorld world;
    BookScene* scene = openXml(world, xml);
    ASSERT_NE(scene, nullptr) << xml;
    const auto& layer = scene->pLayers.at(0)->pDisplayGroup;
    tilt(world, 1, 1);
    EXPECT_EQ(layer->x, 0) << xml;
    EXPECT_EQ(layer->y, 0) << xml;
  }
}

TEST(BookScene, ATextLayerFollowsTheTextOptionAtEntry) {
  BookWorld world;
  world.loadFixtureBook();
  gConfig->pTextOn = false;
  BookScene* scene = world.open("scene_one");
  const auto& words = scene->pLayers[2];
  EXPECT_FALSE(words->pDisplayGroup->isVisible);
  EXPECT_EQ(words->pItems.size(), 1u);
  gConfig->pTextOn = true;
  world.env.advance(100);
  EXPECT_FALSE(words->pDisplayGroup->isVisible);

  scene = world.open("scene_one");
  EXPECT_TRUE(scene->pLayers[2]->pDisplayGroup->isVisible);
}

TEST(BookScene, EmptyScenesBuildNothing) {
  const char* scenes[] = {
      R"~(<scene id="s"/>)~",
      R"~(<scene id="s"><layers/><preloading/><pages/></scene>)~",
  };
  for (const char* xml : scenes) {
    BookWorld world;
    BookScene* scene = openXml(world, xml);
    ASSERT_NE(scene, nullptr) << xml;
    EXPECT_TRUE(scene->pLayers.empty());
    EXPECT_EQ(scene->pPagesManager->pCurrentPage, nullptr);
    EXPECT_EQ(scene->pDisplayGroup->x, 0);
  }
  BookWorld world;
  engine::LogCapture log;
  BookScene* scene = openXml(world, "not xml at all <");
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->pLayers.empty());
  EXPECT_TRUE(log.contains("[Book Scene] - Error:")) << log.text();
}

TEST(BookScene, TheLastPageParamScrollsThere) {
  BookWorld world;
  engine::SceneOptions options;
  options.params = {{"sceneXML", R"~(<scene id="s"><pages><page id="a" bound1="0"/><page id="b" bound1="1332"/></pages>
      <layers><layer deep="1"/></layers></scene>)~"},
                    {"lastpage", true}};
  world.env.engine().scenes().gotoScene(BookScene::kSceneName, options);
  world.env.advance(100);
  BookScene* scene = world.bookScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->pPagesManager->pCurrentPage->pId, "b");
  EXPECT_EQ(scene->pPaging.totalScroll, 1332);
  EXPECT_EQ(scene->pLayers[0]->pDisplayGroup->x, -1332);
}

TEST(BookScene, AFlickGlidesToTheNextPage) {
  BookWorld world;
  BookScene* scene = openXml(world, R"~(<scene id="s"><pages>
      <page id="a" bound1="0" actions="leavePage:(stopEmitter,[p])"/>
      <page id="b" bound1="1332" actions="enterPage:(startEmitter,[p])"/></pages>
      <layers><layer deep="1"><item type="probe" id="p"/></layer></layers></scene>)~");
  ASSERT_NE(scene, nullptr);
  world.journal->clear();
  scene->changePage(1400, false);
  EXPECT_EQ(*world.journal, (Journal{"stop:p", "start:p"}));
  EXPECT_EQ(scene->pPagesManager->pCurrentPage->pId, "b");
  world.env.advance(3000);
  EXPECT_EQ(scene->pPaging.acceleration, 0);
  EXPECT_EQ(scene->pPaging.totalScroll, 1332);
  EXPECT_EQ(scene->pLayers[0]->pDisplayGroup->x, -1332);
  // No page beyond: nothing moves and no scene changes without the flag.
  scene->changePage(1400, false);
  world.env.advance(100);
  EXPECT_EQ(scene->pPaging.totalScroll, 1332);
  EXPECT_EQ(world.bookScene(), scene);
}

TEST(BookScene, SlowFlicksChangeNothingFastOnesTurnThePage) {
  struct Case {
    double stepPerFrame;  // finger movement each frame (negative: to the left)
    const char* page;
    double startSpeed;
  };
  const Case cases[] = {
      {-5, "a", 0},       // 5 units a frame: too slow
      {-11, "b", 1400},   // fast enough: at least 1400
      {-100, "b", 2000},  // 20 times the mean step
      {30, "a", 0},       // to the right from the first page: no page there
  };
  for (const Case& c : cases) {
    BookWorld world;
    BookScene* scene = openXml(world, R"~(<scene id="s"><pages>
        <page id="a" bound1="0"/><page id="b" bound1="1332"/></pages>
        <layers><layer deep="1"/></layers></scene>)~");
    ASSERT_NE(scene, nullptr);
    engine::TouchEvent touch;
    touch.id = 1;
    touch.x = 600;
    scene->onTouchScene(touch);
    touch.isFocused = true;
    touch.phase = engine::TouchPhase::Moved;
    for (int frame = 0; frame < 5; ++frame) {
      touch.x += c.stepPerFrame;
      scene->onTouchScene(touch);
      world.env.advance(1000.0 / 30);
    }
    touch.phase = engine::TouchPhase::Ended;
    scene->onTouchScene(touch);
    EXPECT_EQ(scene->pPagesManager->pCurrentPage->pId, std::string(c.page)) << c.stepPerFrame;
    if (c.startSpeed != 0) {
      EXPECT_EQ(scene->pPaging.startSpeed, c.startSpeed) << c.stepPerFrame;
    }
  }
}

}  // namespace
}  // namespace zendra::testing
