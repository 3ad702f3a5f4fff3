// One headless frame at 1332x960: 300 rotated, scaled, alpha-blended images
// and 30 texts, of which 10 images move every frame. Target: 4 ms or less on
// the OpenGL offscreen backend, drawing what changed (BM_HeadlessFrame);
// BM_HeadlessFrameFullRedraw draws the whole stage every frame, as frames
// were drawn before change was followed. The label names the backend;
// "ms_per_frame" is the figure to read, beside "target_ms"; "screens_drawn",
// "regions" and "items_drawn" say how much a frame drew again. Each frame is
// waited for, so the time is the drawing's and not just its queueing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/render/window.h"

namespace {

const char* kImages[] = {ZENDRA_FIXTURES_DIR "/render/sun.png", ZENDRA_ASSETS_DIR "/resource/parentalgate/button2.png",
                         ZENDRA_ASSETS_DIR "/resource/parentalgate/button5.png"};

engine::StagePtr benchScene(const std::shared_ptr<engine::FontRegistry>& fonts) {
  auto stage = engine::makeStage();
  for (int i = 0; i < 300; ++i) {
    auto img = engine::make<engine::Image>(stage.get(), kImages[i % 3], 120, 90);
    img->x = 40 + (i * 97) % 1260;
    img->y = 40 + (i * 53) % 880;
    img->rotation = i * 7 % 360;
    img->xScale = img->yScale = 0.6 + (i % 5) * 0.2;
    img->alpha = 0.4 + (i % 6) * 0.1;
  }
  for (int i = 0; i < 30; ++i) {
    engine::TextOptions t;
    t.text = "Text number " + std::to_string(i) + " of the frame";
    t.x = 200 + (i % 3) * 400;
    t.y = 40 + i * 30;
    t.fontSize = 22;
    engine::make<engine::Text>(stage.get(), fonts, t);
  }
  return stage;
}

void runFrames(benchmark::State& state, bool fullRedraw) {
  engine::WindowOptions o;
  o.headless = true;
  o.width = 1332;
  o.height = 960;
  auto window = engine::Window::open(o);
  if (!window) {
    state.SkipWithError("no headless renderer could be opened");
    return;
  }
  auto fonts = std::make_shared<engine::FontRegistry>();
  auto stage = benchScene(fonts);
  auto& renderer = window->renderer();
  renderer.setFullRedraw(fullRedraw);
  renderer.renderStage(*stage);  // textures and text lines into their caches
  renderer.finish();
  double totalMs = 0;
  long long pixels = 0, regions = 0, items = 0;
  int frame = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ++frame;
    for (int i = 0; i < 10; ++i) {
      auto& moving = *stage->child(static_cast<std::size_t>(i * 29));
      moving.x = 40 + (i * 97 + frame * 3) % 1260;
      moving.rotation = (i * 7 + frame * 5) % 360;
    }
    renderer.renderStage(*stage);
    renderer.finish();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    pixels += renderer.lastFrame().pixels;
    regions += renderer.lastFrame().regions;
    items += renderer.lastFrame().items;
  }
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.SetLabel(window->description());
  state.counters["ms_per_frame"] = totalMs / frames;
  state.counters["target_ms"] = 4;
  state.counters["screens_drawn"] = static_cast<double>(pixels) / frames / (o.width * o.height);
  state.counters["regions"] = static_cast<double>(regions) / frames;
  state.counters["items_drawn"] = static_cast<double>(items) / frames;
}

void BM_HeadlessFrame(benchmark::State& state) { runFrames(state, false); }
void BM_HeadlessFrameFullRedraw(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlessFrameFullRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
