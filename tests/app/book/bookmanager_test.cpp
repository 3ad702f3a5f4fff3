// The book manager: reading the book file, finding and opening scenes, and
// moving between them.
#include <gtest/gtest.h>

#include <filesystem>

#include "booktestsupport.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::testing {
namespace {

TEST(BookManager, ReadsTheBookFile) {
  BookWorld world;
  ASSERT_TRUE(world.loadFixtureBook());
  EXPECT_EQ(gBookManager->pId, "fixturebook");
  EXPECT_EQ(gBookManager->pResourcesPath, "books/fixture/");
  EXPECT_EQ(gBookManager->pBasePath, engine::BaseFolder::Resource);
  // The fixture repeats scene_one on purpose: its first and third scenes share an id, and several
  // tests below rely on that.
  EXPECT_EQ(gBookManager->getScenesId(), (std::vector<std::string>{"scene_one", "scene_two", "scene_one"}));
  // pScenes counts from 0, so this is scene_two. The manager's own scene numbers, such as
  // pCurrentScene, count from 1 and use 0 for no scene.
  EXPECT_EQ(gBookManager->pScenes[1].type, "bookscene");
  EXPECT_EQ(gBookManager->getAuthor(), "Fixture Author");
  EXPECT_EQ(gBookManager->getTitle(), "The fixture book");
  EXPECT_EQ(gBookManager->getDescription(), "A book for the tests");
  EXPECT_EQ(gBookManager->getCollection(), "Tests");
  // The title is looked up in the current language when asked for, so it changes without loading
  // the book again.
  _->setLanguage("es");
  EXPECT_EQ(gBookManager->getTitle(), "El libro de prueba");
}

TEST(BookManager, AMissingBookFileLeavesNoScenes) {
  BookWorld world;
  ASSERT_TRUE(world.loadFixtureBook());
  engine::LogCapture log;
  // A failed load is not without effect: the scene list is emptied and the resources path already
  // points to the new folder, while the id keeps its old value.
  EXPECT_FALSE(gBookManager->loadFromFile("nosuchbook.xml", "books/other/"));
  EXPECT_TRUE(log.contains("[Book Manager] - Error: Book file doesn't exist: nosuchbook.xml")) << log.text();
  EXPECT_TRUE(gBookManager->pScenes.empty());
  EXPECT_EQ(gBookManager->pResourcesPath, "books/other/");
  // The earlier book's id stays; every opening now misses.
  EXPECT_EQ(gBookManager->pId, "fixturebook");
  gBookManager->gotoScene("scene_one");
  EXPECT_TRUE(log.contains("[Book Manager] - Error: Scene not found: scene_one"));
}

// Writes a book into the documents folder and reads it from there.
bool loadBookText(BookWorld& world, const std::string& text) {
  // Does nothing when the folder is already there, so a test can write the book several times in
  // one world.
  std::filesystem::create_directories(world.env.documents() / "books" / "written");
  if (!xmlparser::newParser().saveFile(text, "books/written/scenes.xml")) return false;
  // The file name and its folder go in separately, and the folder ends with a slash. The documents
  // folder must be named, since saveFile wrote there.
  return gBookManager->loadFromFile("scenes.xml", "books/written/", engine::BaseFolder::Documents);
}

// The book is kept while its file is unchanged; a changed file is read
// again, and so is one that was missing and has come back.
TEST(BookManager, TheBookIsParsedOnceWhileItsFileIsUnchanged) {
  BookWorld world;
  const std::string one = R"(<book id="w"><scenes><scene id="a" type="bookscene"/></scenes></book>)";
  ASSERT_TRUE(loadBookText(world, one));
  // Later counts are compared with this one rather than with fixed numbers, so loads made before
  // this point do not matter.
  const int first = gBookManager->parseCount();
  const XmlNodePtr kept = gBookManager->pBookXML;
  ASSERT_TRUE(gBookManager->loadFromFile("scenes.xml", "books/written/", engine::BaseFolder::Documents));
  EXPECT_EQ(gBookManager->parseCount(), first);
  // Comparing the pointers shows that the very same tree is kept, not an equal one parsed again.
  EXPECT_EQ(gBookManager->pBookXML, kept);
  EXPECT_EQ(gBookManager->getScenesId(), std::vector<std::string>{"a"});

  ASSERT_TRUE(loadBookText(world, R"(<book id="w"><scenes><scene id="a" type="bookscene"/>)"
                                  R"(<scene id="b" type="bookscene"/></scenes></book>)"));
  EXPECT_EQ(gBookManager->parseCount(), first + 1);
  EXPECT_EQ(gBookManager->getScenesId(), (std::vector<std::string>{"a", "b"}));

  // Another book in between: coming back reads the first again.
  ASSERT_TRUE(world.loadFixtureBook());
  ASSERT_TRUE(gBookManager->loadFromFile("scenes.xml", "books/written/", engine::BaseFolder::Documents));
  // One parse for the rewritten file, one for the fixture book and one for coming back make three.
  // Only the latest book is kept, so returning to an unchanged file still costs a parse.
  EXPECT_EQ(gBookManager->parseCount(), first + 3);
  EXPECT_EQ(gBookManager->getScenesId(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(gBookManager->pResourcesPath, "books/written/");
}

// The scene travels to the book scene as text; comments and stray text in
// its elements must not stand in for what they hold.
TEST(BookManager, ASceneReachesTheBookSceneWholeWhateverTextItHolds) {
  // All three hold the same layer with the same two probes. The first puts a comment before the
  // layers, the second adds loose text, a comment inside the layer and escaped text inside an
  // item, and the third is the plain form for comparison.
  const char* scenes[] = {
      R"(<scene id="s" type="bookscene"><!-- the first game --><layers><layer id="l">
           <item type="probe" id="p1"/><item type="probe" id="p2"/></layer></layers></scene>)",
      R"(<scene id="s" type="bookscene">stray<layers>
           <layer id="l"><!-- two probes --><item type="probe" id="p1"/>
           <item type="probe" id="p2">&lt;text&gt;</item></layer></layers> words </scene>)",
      R"(<scene id="s" type="bookscene"><layers><layer id="l"><item type="probe" id="p1"/>
           <item type="probe" id="p2"/></layer></layers></scene>)",
  };
  for (const char* scene : scenes) {
    // Adds the scene's text to any failure inside the loop, which would otherwise not tell which
    // of the three it was.
    SCOPED_TRACE(scene);
    BookWorld world;
    ASSERT_TRUE(loadBookText(world, std::string("<book id=\"w\"><scenes>") + scene + "</scenes></book>"));
    BookScene* opened = world.open("s");
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->pLayers.size(), 1u);
    EXPECT_TRUE(layerItem(*opened->pLayers[0], "p1"));
    EXPECT_TRUE(layerItem(*opened->pLayers[0], "p2"));
  }
}

// A malformed book says so, and a book nested without end (20,000 groups
// in groups) is malformed rather than a crash.
TEST(BookManager, AMalformedBookSaysItIsMalformed) {
  std::string deep = R"(<book id="d"><scenes><scene id="s" type="bookscene"><layers><layer id="l">)";
  // Every item opened here is closed by the next loop, so the nesting depth is the only thing
  // wrong with this text. The other text in the list fails because its elements are never closed.
  for (int i = 0; i < 20000; ++i) deep += R"(<item type="group" id="g)" + std::to_string(i) + R"(">)";
  for (int i = 0; i < 20000; ++i) deep += "</item>";
  deep += "</layer></layers></scene></scenes></book>";
  for (const std::string& text : {std::string("<book id=\"b\"><scenes>"), deep}) {
    BookWorld world;
    engine::LogCapture log;
    EXPECT_FALSE(loadBookText(world, text));
    // The message carries the file name and then the parser's own report, which sets it apart from
    // the one for a missing file checked below.
    EXPECT_TRUE(log.contains("[Book Manager] - Error: Book file is malformed: scenes.xml: XmlParser:")) << log.text();
    EXPECT_FALSE(log.contains("doesn't exist")) << log.text();
    EXPECT_TRUE(gBookManager->pScenes.empty());
  }
}

TEST(BookManager, BooksWithoutScenesGiveAnEmptyList) {
  // Three ways to have no scenes: no scenes element, an empty one, and a root that is not a book
  // at all.
  const char* books[] = {"<book id=\"a\"/>", "<book id=\"b\"><scenes/></book>", "<notabook/>"};
  for (const char* text : books) {
    BookWorld world;
    auto path = world.env.documents() / "books" / "empty";
    std::filesystem::create_directories(path);
    ASSERT_TRUE(xmlparser::newParser().saveFile(text, "books/empty/scenes.xml"));
    // The result is not checked, since this test is only about the empty list and the base folder,
    // which is recorded even when there is nothing to open.
    gBookManager->loadFromFile("scenes.xml", "books/empty/", engine::BaseFolder::Documents);
    EXPECT_TRUE(gBookManager->pScenes.empty()) << text;
    EXPECT_EQ(gBookManager->pBasePath, engine::BaseFolder::Documents);
  }
}

TEST(BookManager, AnUnknownSceneChangesNothing) {
  BookWorld world;
  world.loadFixtureBook();
  world.open("scene_two");
  engine::LogCapture log;
  gBookManager->gotoScene("no_such_scene");
  // Gives a scene change time to finish if one had been started by mistake. Without the wait, the
  // old scene could still be showing and the checks would pass too early.
  world.env.advance(1000);
  EXPECT_TRUE(log.contains("[Book Manager] - Error: Scene not found: no_such_scene"));
  EXPECT_EQ(gBookManager->getCurrentSceneName(), "scene_two");
  EXPECT_EQ(gBookManager->pCurrentScene, 2);
  ASSERT_NE(world.bookScene(), nullptr);
  EXPECT_EQ(world.bookScene()->pId, "scene_two");
}

TEST(BookManager, ADuplicateSceneIdOpensTheFirst) {
  BookWorld world;
  world.loadFixtureBook();
  auto found = gBookManager->getSceneById("scene_one");
  ASSERT_TRUE(found);
  // Scene numbers start at 1, so this is the first of the two scenes called scene_one, not the
  // third in the book.
  EXPECT_EQ(found->index, 1);
  BookScene* scene = world.open("scene_one");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(gBookManager->pCurrentScene, 1);
  EXPECT_EQ(gBookManager->pSceneId, "scene_one");
  EXPECT_EQ(gBookManager->pSceneType, "bookscene");
  ASSERT_EQ(scene->pLayers.size(), 3u);
  EXPECT_EQ(scene->pLayers[0]->pId, "background");
  // The layer count, the first layer's id and the absence of this item together tell which of the
  // two scenes was opened, as their ids cannot.
  EXPECT_FALSE(scene->getActionsManager()->getItemById("impostor"));
}

TEST(BookManager, OpeningGoesThroughTheLoadingScene) {
  BookWorld world;
  world.loadFixtureBook();
  world.open("scene_two");
  std::vector<std::string> seen{world.currentScene()};
  gBookManager->gotoScene("scene_one");
  // Recorded before any time passes, so the loading scene has to be current as soon as gotoScene
  // returns.
  seen.push_back(world.currentScene());
  for (int frame = 0; frame < 30; ++frame) {
    // Thirty frames make one second. Names are added only when they change, so the list shows the
    // order of the scenes and not how many frames each lasted.
    world.env.advance(1000.0 / 30);
    if (world.currentScene() != seen.back()) seen.push_back(world.currentScene());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{BookScene::kSceneName, BookManager::kLoadingScene, BookScene::kSceneName}));
  EXPECT_EQ(world.bookScene()->pId, "scene_one");
}

TEST(BookManager, CurrentSceneAndBrowsing) {
  BookWorld world;
  world.loadFixtureBook();
  // Loading a book opens nothing: until a scene is opened there is no name, no scene and nothing
  // to browse.
  EXPECT_EQ(gBookManager->getCurrentSceneName(), std::nullopt);
  EXPECT_EQ(gBookManager->getCurrentScene(), nullptr);
  EXPECT_FALSE(gBookManager->isCurrentSceneBrowsable());
  world.open("scene_one");
  EXPECT_TRUE(gBookManager->isCurrentSceneBrowsable());
  world.open("scene_two");
  EXPECT_FALSE(gBookManager->isCurrentSceneBrowsable());
  // Reloading the same book keeps the current scene.
  world.loadFixtureBook();
  EXPECT_EQ(gBookManager->getCurrentSceneName(), "scene_two");
}

TEST(BookManager, NextAndPreviousStopAtTheEnds) {
  BookWorld world;
  world.loadFixtureBook();
  // No current scene: nothing before it.
  EXPECT_TRUE(gBookManager->gotoPreviousScene());
  EXPECT_EQ(gBookManager->pCurrentScene, 0);

  world.open("scene_one");
  EXPECT_TRUE(gBookManager->gotoPreviousScene());
  EXPECT_EQ(gBookManager->pCurrentScene, 1);

  EXPECT_FALSE(gBookManager->gotoNextScene());
  // The move has to finish before the next one is asked for, so each successful step is followed
  // by a second of time.
  world.env.advance(1000);
  EXPECT_EQ(gBookManager->pCurrentScene, 2);
  EXPECT_EQ(world.bookScene()->pId, "scene_two");

  EXPECT_FALSE(gBookManager->gotoNextScene());
  world.env.advance(1000);
  // Scene 3 has the same id as scene 1. It can be reached here because stepping goes by position,
  // while opening by id always ends at the first.
  EXPECT_EQ(gBookManager->pCurrentScene, 3);
  EXPECT_TRUE(gBookManager->gotoNextScene());
  EXPECT_EQ(gBookManager->pCurrentScene, 3);

  EXPECT_FALSE(gBookManager->gotoPreviousScene());
  world.env.advance(1000);
  EXPECT_EQ(gBookManager->pCurrentScene, 2);
  EXPECT_EQ(world.bookScene()->pId, "scene_two");
}

TEST(BookManager, StartReadingLeavesNoSceneCurrent) {
  BookWorld world;
  world.loadFixtureBook();
  world.open("scene_one");
  gBookManager->startReading();
  // The number goes back to 0, the value for no scene, and that is why the name below is empty
  // although the book is still loaded.
  EXPECT_EQ(gBookManager->pCurrentScene, 0);
  EXPECT_EQ(gBookManager->pSceneType, "");
  EXPECT_EQ(gBookManager->getCurrentSceneName(), std::nullopt);
}

TEST(BookManager, SavingIsForTheEditingModeOnly) {
  BookWorld world;
  world.loadFixtureBook();
  EXPECT_FALSE(gBookManager->saveBookToFile());
  // Checks the disk as well as the result: a refused save must not leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(world.env.documents() / "books/fixture/scenes.xml"));

  gConfig->pEditingMode = true;
  // The book was read from the resource folder, but the save goes to the same path under
  // documents. The first save finds nothing there to keep, so only the second makes a backup.
  ASSERT_TRUE(gBookManager->saveBookToFile());
  ASSERT_TRUE(gBookManager->saveBookToFile());
  // The second save kept the first as a dated backup.
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(world.env.documents() / "books/fixture")) {
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // test for the prefix.
    if (entry.path().filename().string().rfind("backup_", 0) == 0) ++backups;
  }
  EXPECT_EQ(backups, 1);
  // A separate manager has to take everything from the saved file, whereas gBookManager could
  // answer from the book it already holds.
  BookManager reread;
  ASSERT_TRUE(reread.loadFromFile("scenes.xml", "books/fixture/", engine::BaseFolder::Documents));
  // Compares the whole list in order, so the repeated id must survive the save too.
  EXPECT_EQ(reread.getScenesId(), gBookManager->getScenesId());
  EXPECT_EQ(reread.pId, "fixturebook");
}

}  // namespace
}  // namespace zendra::testing
