// The paint canvas: a 200-point stroke with each brush (the figure to read
// is "ms_per_point", the aim 1 ms or less), and flattening a canvas that
// holds 50 strokes into one image ("ms_per_flatten").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/core/globals.h"
#include "app/specialgames/paint/paintcanvas.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace {

const char* const kBrushes[] = {"pencil", "brush", "marker", "eraser", "neon",    "fur",
                                "sparkle", "star", "flowers", "hearts", "rainbow", "bucket"};

struct Rig {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<zendra::PaintCanvas> canvas;
  bool ok = false;

  Rig() {
    engine::log::setEnabled(false);
    engine::EngineSettings s;
    s.headless = true;
    s.render = true;
    s.resourceFolder = ZENDRA_ASSETS_DIR;
    engine = std::make_unique<engine::Engine>(s);
    zendra::gEngine = engine.get();
    ok = engine->open();
    canvas = std::make_unique<zendra::PaintCanvas>("specialgames/paint/images/", "specialgames/paint/");
    canvas->displayGroup()->x = 666;
    canvas->displayGroup()->y = 480;
    engine->stage().insert(canvas->displayGroup());
  }
  ~Rig() {
    canvas.reset();
    zendra::gEngine = nullptr;
    engine.reset();
    engine::log::setEnabled(true);
  }
  // A wavy stroke of n points whose segments speed up and slow down.
  engine::Point point(int i, int stroke = 0) const {
    const double t = i / 200.0;
    return {-600 + 1200 * t, -300 + stroke * 12 % 600 + 120 * std::sin(t * 12)};
  }
  void drawStroke(int points, int stroke = 0) {
    canvas->beginStroke(point(0, stroke));
    for (int i = 1; i < points; ++i) canvas->drawLine(point(i - 1, stroke), point(i, stroke));
    canvas->drawEnd(point(points - 1, stroke));
  }
};

void BM_StrokeOf200Points(benchmark::State& state) {
  Rig rig;
  const std::string brush = kBrushes[state.range(0)];
  rig.canvas->setBrushType(brush);
  constexpr int kPoints = 200;
  double totalMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    rig.drawStroke(kPoints);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    rig.canvas->eraseCanvas();
    state.ResumeTiming();
  }
  state.SetLabel(brush);
  state.counters["ms_per_point"] =
      totalMs / kPoints / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_StrokeOf200Points)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlattenFiftyStrokes(benchmark::State& state) {
  Rig rig;
  if (!rig.ok || !rig.engine->renderer()) {
    state.SkipWithError("no headless renderer could be opened");
    return;
  }
  double totalMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.canvas->eraseCanvas();
    const char* kinds[] = {"pencil", "brush", "marker", "rainbow", "neon"};
    for (int s = 0; s < 50; ++s) {
      rig.canvas->setBrushType(kinds[s % 5]);
      rig.drawStroke(40, s);
    }
    rig.engine->renderer()->renderStage(rig.engine->stage());  // textures into their caches
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    const bool done = rig.canvas->captureScreen();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!done) {
      state.SkipWithError("the flatten failed");
      break;
    }
    state.PauseTiming();
    rig.canvas->destroyLines();
    state.ResumeTiming();
  }
  state.counters["ms_per_flatten"] =
      totalMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_FlattenFiftyStrokes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
