// The wood construction toy's frame with 30 pieces stacked in its play
// area: one iteration is one 30 fps frame of the game (physics steps, the
// pieces' knocks, the character and the display sync) and the drawing of
// the whole stage on the headless renderer, waited for. Target: 2 ms or
// less per frame for physics and drawing together; the two halves are
// also measured alone, to tell which one a slow frame owes its time to.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/woodconstruction.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/itemregistry.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace {

const char* kGame = R"(<item type="game" iterations="2">
  <sound><file id="wood1">sorting/build/sound/wood1.mp3</file><file id="wood2">sorting/build/sound/wood2.mp3</file></sound>
  <checkbutton left="1200" top="120">checkbutton.png</checkbutton>
  <menubg width="280" height="860" anchorx="0.5" left="250" top="480">sorting/build/menu.png</menubg>
  <objects>
    <object width="110" height="110" left="0" top="-300">sorting/build/block.png</object>
    <object width="240" height="50" left="0" top="-150">sorting/build/plank.png</object>
    <object width="140" height="110" left="0" top="0" outline="1">sorting/build/roof.png</object>
    <object width="110" height="110" left="0" top="150" radius="55">sorting/build/wheel.png</object>
    <object width="60" height="170" left="0" top="300">sorting/build/pillar.png</object>
  </objects>
  <boundary><bound>410</bound><bound>20</bound><bound>40</bound></boundary>
  <spines><item type="spineobject" id="builder" left="480" top="400" xscale="0.4" yscale="0.4"
        path="books/common/characters/" skeletonfile="mibbet.json" atlasfile="mibbet.atlas" imagespath=""
        idle="idle" idle2="winidle"/></spines>
</item>)";

// The app's globals over a headless engine that draws.
struct App {
  App() {
    engine::EngineSettings settings;
    settings.resourceFolder = ZENDRA_ASSETS_DIR;
    auto scratch = std::filesystem::temp_directory_path() / "zendra-bench-construction";
    settings.documentsFolder = (scratch / "documents").string();
    settings.temporaryFolder = (scratch / "tmp").string();
    engine = std::make_unique<engine::Engine>(settings);
    engine->open();
    zendra::gEngine = engine.get();
    zendra::gConfig = std::make_unique<zendra::Config>("en");
    zendra::gSoundManager = std::make_unique<zendra::SoundManager>();
    zendra::gSoundManager->init();
    zendra::gBookManager = std::make_unique<zendra::BookManager>();
    zendra::registerCoreItems(zendra::itemRegistry());
  }
  ~App() {
    zendra::gBookManager.reset();
    zendra::gSoundManager.reset();
    zendra::gConfig.reset();
    zendra::gEngine = nullptr;
    engine.reset();
  }
  std::unique_ptr<engine::Engine> engine;
};

// A touch on a menu shape carried to a point of the play area and let go.
void dropPiece(engine::Engine& e, const zendra::WoodConstruction& game, std::size_t shape, engine::Point to) {
  const auto& picture = *game.pShapes[shape].picture;
  const engine::Point from = picture.parent()->localToContent({picture.x, picture.y});
  e.input().injectTouch(engine::TouchPhase::Began, from.x, from.y, 1);
  e.runtime().advance(engine::Runtime::kFrameMs);
  e.input().injectTouch(engine::TouchPhase::Moved, to.x, to.y, 1);
  e.runtime().advance(engine::Runtime::kFrameMs);
  e.input().injectTouch(engine::TouchPhase::Ended, to.x, to.y, 1);
  e.runtime().advance(engine::Runtime::kFrameMs);
}

// What one iteration of a benchmark runs: the game's frame, the drawing, or both.
enum class Part { Frame, Drawing, Both };

void runConstruction(benchmark::State& state, Part part) {
  engine::log::setEnabled(false);
  App app;
  engine::Renderer* renderer = app.engine->renderer();
  if (!renderer) {
    state.SkipWithError("no headless renderer could be opened");
    return;
  }
  auto game = std::make_shared<zendra::WoodConstruction>();
  auto document = zendra::xmlparser::newParser().ParseXmlText(kGame);
  engine::GroupPtr group =
      game->build("game", document.root->children().front(), "books/zendra/", engine::BaseFolder::Resource, nullptr);
  group->x = 666;
  group->y = 480;
  app.engine->stage().insert(group);
  game->startGame();
  // Three stacks of ten, each piece dropped when the last has settled a bit.
  for (int i = 0; i < 30; ++i) {
    dropPiece(*app.engine, *game, static_cast<std::size_t>(i % 5), {560.0 + (i % 3) * 260, 200});
    app.engine->runtime().advance(300);
  }
  app.engine->runtime().advance(3000);
  renderer->renderStage(app.engine->stage());  // textures into their caches
  renderer->finish();
  for (auto _ : state) {
    if (part != Part::Drawing) app.engine->runtime().step();
    if (part != Part::Frame) {
      renderer->renderStage(app.engine->stage());
      renderer->finish();
    }
  }
  state.counters["pieces"] = static_cast<double>(game->pTrash.size());
  state.counters["bodies"] = static_cast<double>(app.engine->physics().bodyCount());
  if (part == Part::Both) state.counters["target_ms_per_frame"] = 2.0;
  state.SetLabel(engine::rendererKindName(renderer->kind()));
  game->destroy();
  engine::log::setEnabled(true);
}

void BM_ConstructionFrame30Pieces(benchmark::State& state) { runConstruction(state, Part::Both); }
void BM_ConstructionPhysicsOnly(benchmark::State& state) { runConstruction(state, Part::Frame); }
void BM_ConstructionDrawingOnly(benchmark::State& state) { runConstruction(state, Part::Drawing); }
BENCHMARK(BM_ConstructionFrame30Pieces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructionPhysicsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructionDrawingOnly)->Unit(benchmark::kMillisecond);

}  // namespace
