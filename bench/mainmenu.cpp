// One frame of the main menu headless at 1332x960: the runtime's step (the
// mascot's skeleton, the decorations' twinkles, the timers) and the drawing
// of the whole stage, waited for. Target: 4 ms or less on the OpenGL
// offscreen backend; "ms_per_frame" is the figure to read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/desktopplatform.h"
#include "app/entryscript.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
  const auto scratch = std::filesystem::temp_directory_path() / "zendra-bench-mainmenu";
  engine::log::setSink([](engine::LogLevel, const std::string&) {});
  engine::EngineSettings settings;
  settings.headless = true;
  settings.screenWidth = 1332;
  settings.screenHeight = 960;
  settings.resourceFolder = ZENDRA_ASSETS_DIR;
  settings.documentsFolder = (scratch / "documents").string();
  settings.temporaryFolder = (scratch / "tmp").string();
  auto engine = std::make_unique<engine::Engine>(settings);
  if (!engine->open() || !engine->renderer()) {
    state.SkipWithError("no headless renderer");
    return;
  }
  zendra::gEngine = engine.get();
  {
    zendra::DesktopPlatform platform(*engine);
    zendra::AppServices services;
    zendra::runEntryScript(*engine, platform.services(), {}, services);
    // The maker's splash leaves for the title splash by itself; the menu is
    // opened from there, as the play button does.
    for (int frame = 0; frame < 200; ++frame) engine->runtime().step();
    zendra::gotoScene(zendra::kMainMenuScene);
    // Past the fade and into the twinkles, with every texture cached.
    for (int frame = 0; frame < 120; ++frame) engine->runtime().step();
    engine->renderer()->renderStage(engine->stage());
    engine->renderer()->finish();
    double totalMs = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      engine->runtime().step();
      engine->renderer()->renderStage(engine->stage());
      engine->renderer()->finish();
      totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_per_frame"] =
        totalMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    if (engine->scenes().currentSceneName() != zendra::kMainMenuScene) state.SkipWithError("the menu did not open");
    zendra::shutdownApp(services);
  }
  zendra::gEngine = nullptr;
  engine.reset();
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
