// Building the bundled book's largest scene from its XML: the scene text
// is parsed, its sounds preloaded, its layers and items built and its
// actions registered and announced, as on every visit. Target: 20 ms or
// less per build.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/scenes/bookscene.h"
#include "app/core/booksystem/scenes/loadingscene.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/itemregistry.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace {

// Walks the tree depth first and counts nested items as well: an item that holds two items gives
// 3.
std::size_t countItems(const zendra::XmlNode& node) {
  std::size_t count = node.name() == "item" ? 1 : 0;
  for (const auto& child : node.children()) count += countItems(*child);
  return count;
}

// The app's globals over a headless engine that draws nothing.
struct App {
  // The item types and scenes are registered last, when the engine and the globals exist; the
  // benchmark later reaches its scene by name, so this must come before the first gotoScene.
  App() {
    engine::EngineSettings settings;
    settings.render = false;
    settings.resourceFolder = ZENDRA_ASSETS_DIR;
    auto scratch = std::filesystem::temp_directory_path() / "zendra-bench-bookscene";
    settings.documentsFolder = (scratch / "documents").string();
    settings.temporaryFolder = (scratch / "tmp").string();
    engine = std::make_unique<engine::Engine>(settings);
    zendra::gEngine = engine.get();
    zendra::gConfig = std::make_unique<zendra::Config>("en");
    zendra::_ = std::make_unique<zendra::Localize>();
    zendra::gSoundManager = std::make_unique<zendra::SoundManager>();
    zendra::gSoundManager->init();
    zendra::gBookManager = std::make_unique<zendra::BookManager>();
    zendra::registerCoreItems(zendra::itemRegistry());
    zendra::registerBookScenes(engine->scenes());
  }
  // Hidden scenes are removed first, while the managers they may use still exist. The globals then
  // go in reverse order and the engine last.
  ~App() {
    engine->scenes().removeHidden();
    zendra::gBookManager.reset();
    zendra::gSoundManager.reset();
    zendra::_.reset();
    zendra::gConfig.reset();
    zendra::gEngine = nullptr;
    engine.reset();
  }
  std::unique_ptr<engine::Engine> engine;
};

void BM_BuildLargestBookScene(benchmark::State& state) {
  engine::log::setEnabled(false);
  App app;
  if (!zendra::gBookManager->loadFromFile("scenes.xml", "books/zendra/")) {
    state.SkipWithError("the bundled book cannot be read");
    return;
  }
  const zendra::SceneRecord* largest = nullptr;
  std::size_t items = 0;
  for (const auto& scene : zendra::gBookManager->pScenes) {
    std::size_t n = countItems(*scene.XML);
    // The strict comparison keeps the first of several equally large scenes. The pointer leads
    // into the book manager's own list, so that list must not change while it is in use.
    if (n > items) {
      items = n;
      largest = &scene;
    }
  }
  engine::SceneOptions options;
  // The scene's text is produced once, before the loop, so writing it out is not part of the
  // measured time.
  options.params = {{"sceneXML", zendra::LoadingScene::sceneText(*largest->XML)}};
  auto& scenes = app.engine->scenes();
  for (auto _ : state) {
    scenes.gotoScene(zendra::BookScene::kSceneName, options);
    // The removal is not timed, but it is needed: it takes away the scene just built, so the next
    // iteration builds it anew.
    state.PauseTiming();
    scenes.removeScene(zendra::BookScene::kSceneName);
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(items);
  state.SetLabel(largest->id);
  // The switch is shared by the whole process, so it is set back for whatever runs next.
  engine::log::setEnabled(true);
}
BENCHMARK(BM_BuildLargestBookScene)->Unit(benchmark::kMillisecond);

}  // namespace
