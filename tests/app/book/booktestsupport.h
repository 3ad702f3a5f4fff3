#pragma once
// What the book tests share: an app whose resource folder is the fixture
// folder tests/fixtures/books (one book, "books/fixture/", and a
// "resource/common/"), the globals a book scene uses, the core item types,
// and "probe" items that note in a journal the action callbacks that reach
// them and their own destruction.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "app/core/booksystem/scenes/bookscene.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/itemregistry.h"
#include "app/core/libs/xmlparser.h"
#include "support/appenvironment.h"

namespace zendra::testing {

using Journal = std::vector<std::string>;

inline std::string bookFixtures() { return std::string(ZENDRA_FIXTURES_DIR) + "/books"; }

class ProbeItem : public SceneItemAbstract {
 public:
  explicit ProbeItem(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) { pType = "probe"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override {
    baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
    afterBuild();
    return pDisplayGroup;
  }
  void destroy() override {
    note("destroy");
    baseClassDestroy();
  }
  void reset() override { note("reset"); }
  void start() override { note("start"); }
  void pause() override { note("pause"); }
  void stop() override { note("stop"); }

 private:
  void note(const std::string& what) { journal_->push_back(what + ":" + pId); }
  std::shared_ptr<Journal> journal_;
};

// The app as a book scene needs it.
class BookWorld {
 public:
  explicit BookWorld(engine::EngineSettings settings = withFixtures()) : env(settings) {
    gConfig = std::make_unique<Config>("en");
    _ = std::make_unique<Localize>();
    gSoundManager = std::make_unique<SoundManager>();
    gSoundManager->init();
    gBookManager = std::make_unique<BookManager>();
    registerCoreItems(itemRegistry());
    itemRegistry().addItemType("probe", [journal = journal] { return std::make_shared<ProbeItem>(journal); });
    registerBookScenes(env.engine().scenes());
  }
  ~BookWorld() { itemRegistry().remove(ItemRegistry::kItemsModule + "probe"); }

  static engine::EngineSettings withFixtures() {
    engine::EngineSettings settings;
    settings.resourceFolder = bookFixtures();
    return settings;
  }

  bool loadFixtureBook() { return gBookManager->loadFromFile("scenes.xml", "books/fixture/"); }

  // Opens a scene of the book and lets the loading scene and both fades run.
  BookScene* open(const std::string& sceneId) {
    gBookManager->gotoScene(sceneId);
    env.advance(1000);
    return bookScene();
  }
  BookScene* bookScene() {
    return dynamic_cast<BookScene*>(env.engine().scenes().getScene(BookScene::kSceneName));
  }
  std::string currentScene() { return env.engine().scenes().currentSceneName(); }

  AppEnvironment env;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

// Parses an XML text and gives its document element.
inline XmlNodePtr parseElement(const std::string& text) {
  XmlDocument document = xmlparser::newParser().ParseXmlText(text);
  if (!document.root || document.root->children().empty()) return nullptr;
  return document.root->children().front();
}

// The item of a layer with the id, or nullptr.
inline SceneItemPtr layerItem(const SceneLayer& layer, const std::string& id) {
  auto found = layer.getItemById(id);
  return found ? found->first : nullptr;
}

}  // namespace zendra::testing
