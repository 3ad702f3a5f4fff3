// The paint canvas: a 200-point stroke with each brush (the figure to read
// is "ms_per_point", the aim 1 ms or less), flattening a canvas that holds
// 1 or 50 strokes into one image ("ms_per_flatten", and "ms_per_removal" for
// the pieces going a frame later), and a bucket fill of an
// area that covers the whole canvas ("ms_per_fill": the tap's fill and the
// frame that shows it, the aim 5 ms or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/core/globals.h"
#include "app/specialgames/paint/paintcanvas.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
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

// Flattening a canvas that holds range(0) strokes; the app flattens after
// every stroke, so one stroke is the usual case and 50 the worst.
void BM_FlattenStrokes(benchmark::State& state) {
  const int strokes = static_cast<int>(state.range(0));
  Rig rig;
  if (!rig.ok || !rig.engine->renderer()) {
    state.SkipWithError("no headless renderer could be opened");
    return;
  }
  double totalMs = 0, removeMs = 0;
  std::size_t pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.canvas->eraseCanvas();
    const char* kinds[] = {"pencil", "brush", "marker", "rainbow", "neon"};
    for (int s = 0; s < strokes; ++s) {
      rig.canvas->setBrushType(kinds[s % 5]);
      rig.drawStroke(40, s);
    }
    rig.engine->renderer()->renderStage(rig.engine->stage());  // textures into their caches
    pieces = rig.canvas->lines().size();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    const bool done = rig.canvas->captureScreen();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!done) {
      state.SkipWithError("the flatten failed");
      break;
    }
    // The pieces go a frame later: a second cost of the same flatten.
    start = std::chrono::steady_clock::now();
    rig.canvas->destroyLines();
    removeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const auto n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ms_per_flatten"] = totalMs / n;
  state.counters["ms_per_removal"] = removeMs / n;
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_FlattenStrokes)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BucketFillOfTheWholeCanvas(benchmark::State& state) {
  Rig rig;
  if (!rig.ok || !rig.engine->renderer()) {
    state.SkipWithError("no headless renderer could be opened");
    return;
  }
  // An area as large as the canvas, lying where a vector background's do,
  // with a wavy edge of many points as the importer's Bezier outlines have.
  std::vector<engine::Point> outline;
  for (int i = 0; i <= 200; ++i) outline.push_back({-666 + i * 6.66, -480 + 4 * std::sin(i * 0.7)});
  for (int i = 0; i <= 200; ++i) outline.push_back({666 - i * 6.66, 480 - 4 * std::sin(i * 0.7)});
  auto area = std::make_shared<engine::Polygon>(0, 0, outline);
  area->alpha = 0;
  area->isHitTestable = true;
  rig.canvas->displayGroup()->insert(area);
  rig.canvas->setBrushType("bucket");
  auto& renderer = *rig.engine->renderer();
  renderer.renderStage(rig.engine->stage());
  double totalMs = 0;
  int n = 0;
  for (auto _ : state) {
    rig.canvas->setColor(n++ % 2 ? "#ff0000" : "#00ff00");
    auto start = std::chrono::steady_clock::now();
    rig.canvas->paintVectorialBackgroundArea(*area);
    renderer.renderStage(rig.engine->stage());
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ms_per_fill"] =
      totalMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_BucketFillOfTheWholeCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
