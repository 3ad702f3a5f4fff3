// Start-up to the first frame of the maker's splash: the engine opened
// headless, every start-up step, and frames until the splash has been
// drawn once. Target: at most 1.2 times what a bare SDL program takes to
// open the same offscreen OpenGL output and clear it once ("bare_ms",
// measured here first; "target_ms" is 1.2 times it).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/config.h"
#include "app/core/globals.h"
#include "app/desktopplatform.h"
#include "app/entryscript.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace {

// Opening SDL's offscreen OpenGL output, one clear, waited for, and closing.
double bareSdlMs() {
  const auto start = std::chrono::steady_clock::now();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1334, 750, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (r) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    SDL_DestroyRenderer(r);
  }
  if (w) SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartupToMakerSplash(benchmark::State& state) {
  std::vector<double> bare;
  for (int i = 0; i < 9; ++i) bare.push_back(bareSdlMs());
  std::sort(bare.begin(), bare.end());
  state.counters["bare_ms"] = bare[bare.size() / 2];
  state.counters["target_ms"] = 1.2 * bare[bare.size() / 2];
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
