// 3000 live particles updated and drawn every frame into a counting render
// context: one iteration is one 30 fps frame. Target: 2 ms or less per frame.
#include <benchmark/benchmark.h>

#include "engine/display/stage.h"
#include "engine/particles/emitter.h"
#include "tests/support/recordingcontext.h"

namespace {

void BM_ParticlesFrame3000(benchmark::State& state) {
  engine::Runtime runtime;
  auto stage = engine::makeStage();
  nlohmann::json description = {
      {"maxParticles", 3000},        {"particleLifespan", 1.0},     {"angle", 90},
      {"angleVariance", 180},        {"speed", 150},                {"speedVariance", 50},
      {"gravityy", -100},            {"radialAcceleration", 20},    {"tangentialAcceleration", 10},
      {"startParticleSize", 16},     {"finishParticleSize", 4},     {"rotationEnd", 360},
      {"startColorVarianceRed", 0.3}, {"finishColorAlpha", 0},      {"sourcePositionVariancex", 40},
      {"textureFileName", "spark.png"}};
  auto emitter = engine::Emitter::fromJson(runtime, description, "/fixtures");
  emitter->x = 666;
  emitter->y = 480;
  stage->insert(emitter);
  engine::testing::RecordingContext ctx;
  ctx.keepCalls = false;
  runtime.advance(1100);  // reach the steady count
  for (auto _ : state) {
    runtime.step();
    stage->render(ctx, {}, 1);
    ctx.calls.clear();
    ctx.requested.clear();
  }
  state.counters["particles"] = static_cast<double>(emitter->particleCount());
  state.counters["target_ms_per_frame"] = 2.0;
}
BENCHMARK(BM_ParticlesFrame3000)->Unit(benchmark::kMillisecond);

}  // namespace
