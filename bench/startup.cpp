// Start-up to the first frame of the maker's splash: the engine opened
// headless, every start-up step, and frames until the splash has been
// drawn once. Target: 200 ms or less.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/config.h"
#include "app/core/globals.h"
#include "app/desktopplatform.h"
#include "app/entryscript.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace {

void BM_StartupToMakerSplash(benchmark::State& state) {
  const auto scratch = std::filesystem::temp_directory_path() / "zendra-bench-startup";
  engine::log::setSink([](engine::LogLevel, const std::string&) {});
  for (auto _ : state) {
    engine::EngineSettings settings;
    settings.headless = true;
    settings.screenWidth = 1334;
    settings.screenHeight = 750;
    const zendra::ContentSize content = zendra::contentAreaFor(1334, 750);
    settings.contentWidth = content.width;
    settings.contentHeight = content.height;
    settings.resourceFolder = ZENDRA_ASSETS_DIR;
    settings.documentsFolder = (scratch / "documents").string();
    settings.temporaryFolder = (scratch / "tmp").string();
    auto engine = std::make_unique<engine::Engine>(settings);
    if (!engine->open()) {
      state.SkipWithError("no headless renderer");
      break;
    }
    zendra::gEngine = engine.get();
    {
      zendra::DesktopPlatform platform(*engine);
      zendra::AppServices services;
      zendra::runEntryScript(*engine, platform.services(), {}, services);
      // The first frame with the splash's view in it, drawn and waited for
      // (a headless run draws only when asked).
      while (engine->scenes().currentSceneName() != zendra::kMakerSplashScene) engine->runtime().step();
      engine->runtime().step();
      if (engine->renderer()) {
        engine->renderer()->renderStage(engine->stage());
        engine->renderer()->finish();
      }
      state.PauseTiming();
      zendra::shutdownApp(services);
    }
    zendra::gEngine = nullptr;
    engine.reset();
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
}
BENCHMARK(BM_StartupToMakerSplash)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
