// One frame of the air hockey and of the slicing game as they are played:
// input, the games' frame step, physics, the slice effects and the trail,
// and the drawing of the whole stage on the headless renderer. Target: 2 ms
// or less per frame each; "ms_per_frame" is the figure to read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/games/arcade/airhockey.h"
#include "app/core/booksystem/sceneitems/games/arcade/fruitninja.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/system/engine.h"

namespace {

const char* kHockey = R"(<item type="game" gamemodule="arcade.airhockey">
  <computerpusher width="140" height="140" left="150" top="482">arcade/airhockey/computerpusher.png</computerpusher>
  <userpusher width="140" height="140" left="1180" top="482">arcade/airhockey/userpusher.png</userpusher>
  <puck width="80" height="80" left="900" top="482">arcade/airhockey/puck.png</puck>
  <computerscore fontsize="80" left="466" fromdevicetop="30"/>
  <userscore fontsize="80" left="866" fromdevicetop="30"/>
  <defeattext fontsize="70" left="720" top="480"/>
  <puzzles><puzzle minReactionTime="200" maxReactionTime="400" minforce="40" maxforce="70" serveforce="30"
    speed="9" scoretowin="1000"/></puzzles>
</item>)";

const char* kSlice = R"(<item type="game" gamemodule="arcade.fruitninja" iterations="1000">
  <objects>
    <item width="150" height="150" creationbox="250,1000,1080,1000" speed="-3,3,0,0" gravity="1300,1700">arcade/slice/apple.png</item>
    <item width="150" height="150" creationbox="250,1000,1080,1000" speed="-3,3,0,0" gravity="1300,1700">arcade/slice/pear.png</item>
    <item width="150" height="150" value="-10" creationbox="250,1000,1080,1000" speed="-3,3,0,0" gravity="1300,1700">arcade/slice/bomb.png</item>
  </objects>
  <puzzles><puzzle numitemstocomplete="1000000" groupminitems="4" groupmaxitems="6"/></puzzles>
</item>)";

// The app's globals over a headless engine that draws.
struct App {
  // The engine is created and published in gEngine before the config, texts, sound and book
  // managers are made. A failure to open is only recorded in opened, so the caller must test it
  // before building a game.
  App() {
    engine::EngineSettings settings;
    settings.resourceFolder = ZENDRA_ASSETS_DIR;
    // The documents and temporary files go to a folder of this benchmark's own under the system's
    // temporary folder.
    auto scratch = std::filesystem::temp_directory_path() / "zendra-bench-arcade";
    settings.documentsFolder = (scratch / "documents").string();
    settings.temporaryFolder = (scratch / "tmp").string();
    engine = std::make_unique<engine::Engine>(settings);
    opened = engine->open();
    zendra::gEngine = engine.get();
    zendra::gConfig = std::make_unique<zendra::Config>("en");
    zendra::_ = std::make_unique<zendra::Localize>();
    zendra::gSoundManager = std::make_unique<zendra::SoundManager>();
    zendra::gSoundManager->init();
    zendra::gBookManager = std::make_unique<zendra::BookManager>();
  }
  // Takes the globals down in the reverse of the order they were made. gEngine is cleared before
  // the engine itself goes, so code that tests the pointer during that destruction finds null.
  ~App() {
    zendra::gBookManager.reset();
    zendra::gSoundManager.reset();
    zendra::_.reset();
    zendra::gConfig.reset();
    zendra::gEngine = nullptr;
    engine.reset();
  }
  // Needs an opened engine and XML text with at least one element. The caller keeps the returned
  // game and must call its destroy() while this App still exists.
  template <class Game>
  std::shared_ptr<Game> build(const char* xml) {
    auto game = std::make_shared<Game>();
    // The parser's root holds the text's top element as its first child, and that <item> is what
    // the game is built from. The member keeps it alive after this call.
    element = zendra::xmlparser::newParser().ParseXmlText(xml).root->children().front();
    engine::GroupPtr group = game->build("game", element, "books/zendra/", engine::BaseFolder::Resource, nullptr);
    group->x = 666;
    group->y = 480;
    engine->stage().insert(group);
    game->startGame();
    return game;
  }
  // Runs one frame of the game with the finger at (x, y), drawn, and gives
  // its time.
  double frame(engine::TouchPhase phase, double x, double y) {
    auto start = std::chrono::steady_clock::now();
    // The touch goes in before the clock advances, so the step being timed already works with this
    // frame's finger position.
    engine->input().injectTouch(phase, x, y, 1);
    engine->runtime().advance(engine::Runtime::kFrameMs);
    // Without a renderer only the input and the game step are timed; playFrames then labels the
    // result "not drawn".
    if (engine::Renderer* renderer = engine->renderer()) {
      renderer->renderStage(engine->stage());
      renderer->finish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  std::unique_ptr<engine::Engine> engine;
  zendra::XmlNodePtr element;
  bool opened = false;
};

// Sets up a fresh app and game outside the measured loop, then plays one frame per iteration. The
// library may call it several times with different iteration counts, and each call starts from a
// new game.
template <class Game>
void playFrames(benchmark::State& state, const char* xml, double warmUpMs) {
  engine::log::setEnabled(false);
  App app;
  if (!app.opened) {
    state.SkipWithError("no headless renderer could be opened");
    return;
  }
  auto game = app.build<Game>(xml);
  // Game time passes here without being measured or drawn, so the first measured frame finds the
  // game already running.
  app.engine->runtime().advance(warmUpMs);
  // The finger sweeps to and fro across the child's end of the table and
  // through the thrown pieces, lifted and put down again every two seconds.
  double totalMs = 0;
  long frame = 0;
  for (auto _ : state) {
    // Frame numbers become seconds at 30 frames each, so frame 15 is 0.5. The position depends
    // only on the frame number, which repeats the same path in each run: x stays within 730 to
    // 1230 and y within 210 to 730.
    const double t = static_cast<double>(frame) / 30.0;
    const double x = 980 + 250 * std::sin(t * 2.1), y = 470 + 260 * std::sin(t * 1.3);
    // Of each 60 frames, number 0 begins the touch, 1 to 58 move it and 59 ends it, so one touch
    // is over before the next begins.
    const long inTouch = frame % 60;
    const engine::TouchPhase phase = inTouch == 0 ? engine::TouchPhase::Began
                                     : inTouch == 59 ? engine::TouchPhase::Ended
                                                     : engine::TouchPhase::Moved;
    totalMs += app.frame(phase, x, y);
    ++frame;
  }
  state.SetLabel(app.engine->renderer() ? "drawn" : "not drawn");
  // Averages only the time taken inside frame(), leaving out the sine and phase work of the loop.
  // The lower limit of 1 prevents a division by zero.
  state.counters["ms_per_frame"] = totalMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  // Runs while the app's engine and managers still exist; app is declared before game, so it is
  // also destroyed after it.
  game->destroy();
}

// Real time is used, so the wall clock and not the processor time of the thread decides how many
// iterations run.
void BM_AirHockeyFrame(benchmark::State& state) { playFrames<zendra::AirHockey>(state, kHockey, 1000); }
BENCHMARK(BM_AirHockeyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SlicingFrame(benchmark::State& state) { playFrames<zendra::FruitNinja>(state, kSlice, 1500); }
BENCHMARK(BM_SlicingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
