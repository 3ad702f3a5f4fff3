// Capturing a full-stage group (1332x960 design units at one pixel a unit)
// to a PNG file: the offscreen drawing, the read-back and the encoding and
// atomic write. The label names the backend; "ms_per_capture" is the figure
// to read.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/render/capture.h"
#include "engine/render/window.h"

namespace {

// A drawing like the app's canvas: the sheet, strokes of pattern-filled
// rectangles, and pictures.
std::shared_ptr<engine::Group> canvas(engine::Group* parent) {
  auto g = engine::make<engine::Group>(parent);
  auto sheet = engine::make<engine::Rect>(g.get(), 666, 480, 1332, 960);
  sheet->fill = engine::Color::fromHex("#ffffff");
  for (int i = 0; i < 200; ++i) {
    auto r = engine::make<engine::Rect>(g.get(), 40 + (i * 97) % 1260, 40 + (i * 53) % 880, 30, 30);
    r->setFillPattern(engine::ImagePattern{ZENDRA_FIXTURES_DIR "/compositing/quads.png", 1, 1, i * 7.0});
    r->alpha = 0.6;
  }
  for (int i = 0; i < 40; ++i) {
    auto img = engine::make<engine::Image>(g.get(), ZENDRA_FIXTURES_DIR "/render/sun.png", 80, 60);
    img->x = 60 + (i * 131) % 1200;
    img->y = 60 + (i * 71) % 840;
    img->rotation = i * 9;
  }
  return g;
}

void BM_CaptureFullStageGroupToPng(benchmark::State& state) {
  engine::WindowOptions o;
  o.headless = true;
  auto window = engine::Window::open(o);
  if (!window) {
    state.SkipWithError("no headless renderer could be opened");
    return;
  }
  auto stage = engine::makeStage();
  auto group = canvas(stage.get());
  auto& renderer = window->renderer();
  renderer.renderStage(*stage);  // textures into their caches
  auto folder = std::filesystem::temp_directory_path() / ("zendra_bench_capture_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  double totalMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto shot = engine::captureObject(renderer, *group, 1);
    bool saved = shot && engine::saveCapture(*shot, folder, "capture.png");
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!saved) {
      state.SkipWithError("the capture failed");
      break;
    }
  }
  std::filesystem::remove_all(folder);
  state.SetLabel(window->description());
  state.counters["ms_per_capture"] =
      totalMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_CaptureFullStageGroupToPng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
