// Frames of the busiest bundled scenes headless at 1332x960, as a child
// plays them: the runtime's step and the drawing of what changed, waited
// for. Target: 4 ms a frame or less on the OpenGL offscreen backend
// ("ms_per_frame" beside "target_ms"; "screens_drawn", "regions" and
// "items_drawn" say how much a frame drew again).
//  - BM_TracingScene: the first tracing scene, traced as its scenario
//    script traces it (tests/scenarios/colouring/trace1_1.script).
//  - BM_GameCompletedOverGame: the celebration's confetti over a colouring
//    game, from its first frame until it leaves.
//  - BM_PhysicsGame: air hockey against the computer, struck as its
//    scenario script strikes (tests/scenarios/arcade/hockey.script).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/usersmanagement/progressmanager.h"
#include "bench/headlessapp.h"

namespace {

constexpr double kTargetMs = 4;

// What the finger does in one frame.
struct Finger {
  bool touching = false;
  engine::TouchPhase phase = engine::TouchPhase::Began;
  engine::Point at;
};

// The drags and waits of a scenario script, a frame at a time: a drag
// goes down at its start, moves once a frame and is lifted at its end.
std::vector<Finger> fingerOfScript(const std::string& file) {
  std::vector<Finger> frames;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "wait") {
      if (frames.empty()) continue;  // busy frames from the first touch on
      double ms = 0;
      words >> ms;
      frames.resize(frames.size() + static_cast<std::size_t>(ms / engine::Runtime::kFrameMs));
    } else if (verb == "drag") {
      double x0, y0, x1, y1, ms;
      if (!(words >> x0 >> y0 >> x1 >> y1 >> ms)) continue;
      const int steps = std::max(1, static_cast<int>(ms / engine::Runtime::kFrameMs));
      frames.push_back({true, engine::TouchPhase::Began, {x0, y0}});
      for (int k = 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        frames.push_back({true, engine::TouchPhase::Moved, {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t}});
      }
      frames.push_back({true, engine::TouchPhase::Ended, {x1, y1}});
    }
  }
  return frames;
}

// Opens the app headless on one scene of the bundled book; prepare runs
// once the scene is in, then every iteration is one frame with the finger
// where the script puts it.
void runScene(benchmark::State& state, const std::string& sceneId, const std::function<void()>& prepare,
              const std::vector<Finger>& finger) {
  zendra::StartupOptions options;
  options.firstBookScene = sceneId;
  bench::HeadlessApp app("zendra-bench-busyscenes", options);
  if (!app.open()) {
    state.SkipWithError("no headless renderer");
    return;
  }
  // Through the loading scene and the fade, every texture cached.
  app.steps(90);
  if (prepare) prepare();
  app.draw();
  double totalMs = 0;
  long long pixels = 0, regions = 0, items = 0;
  std::size_t frame = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!finger.empty()) {
      const Finger& f = finger[frame % finger.size()];
      if (f.touching) app.engine().input().injectTouch(f.phase, f.at.x, f.at.y);
    }
    app.frame();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    pixels += app.renderer().lastFrame().pixels;
    regions += app.renderer().lastFrame().regions;
    items += app.renderer().lastFrame().items;
    ++frame;
  }
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  const double screen = static_cast<double>(bench::HeadlessApp::kWidth) * bench::HeadlessApp::kHeight;
  state.counters["ms_per_frame"] = totalMs / frames;
  state.counters["target_ms"] = kTargetMs;
  state.counters["screens_drawn"] = static_cast<double>(pixels) / frames / screen;
  state.counters["regions"] = static_cast<double>(regions) / frames;
  state.counters["items_drawn"] = static_cast<double>(items) / frames;
  state.SetLabel(app.engine().scenes().currentSceneName());
}

const std::string kScenarios = ZENDRA_FIXTURES_DIR "/../scenarios/";

void BM_TracingScene(benchmark::State& state) {
  runScene(state, "zendra_trace1_1", nullptr, fingerOfScript(kScenarios + "colouring/trace1_1.script"));
}

void BM_GameCompletedOverGame(benchmark::State& state) {
  runScene(
      state, "zendra_paintarea1_1",
      [] {
        zendra::gProgressManager->gameCompleted(nullptr, std::nullopt);
        for (int frame = 0; frame < 5; ++frame) zendra::gEngine->runtime().step();
      },
      {});
}

void BM_PhysicsGame(benchmark::State& state) {
  runScene(state, "zendra_arcade1_1", nullptr, fingerOfScript(kScenarios + "arcade/hockey.script"));
}

// The celebration leaves after five seconds: its frames are counted within.
BENCHMARK(BM_TracingScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(240);
BENCHMARK(BM_GameCompletedOverGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);
BENCHMARK(BM_PhysicsGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(240);

}  // namespace
