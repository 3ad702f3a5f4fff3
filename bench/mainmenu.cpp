// One frame of the main menu headless at 1332x960: the runtime's step (the
// mascot's skeleton, the decorations' twinkles, the timers) and the drawing
// of what changed, waited for. Target: 4 ms or less on the OpenGL
// offscreen backend; "ms_per_frame" is the figure to read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/core/libs/displayextensions.h"
#include "bench/headlessapp.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
  bench::HeadlessApp app("zendra-bench-mainmenu", {});
  if (!app.open()) {
    state.SkipWithError("no headless renderer");
    return;
  }
  // The maker's splash leaves for the title splash by itself; the menu is
  // opened from there, as the play button does.
  app.steps(200);
  zendra::gotoScene(zendra::kMainMenuScene);
  // Past the fade and into the twinkles, with every texture cached.
  app.steps(120);
  app.draw();
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    app.frame();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ms_per_frame"] =
      totalMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  if (app.engine().scenes().currentSceneName() != zendra::kMainMenuScene) state.SkipWithError("the menu did not open");
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
