// 200 dynamic bodies in a walled box, kept awake, stepped at 60 Hz: one
// iteration is one 30 fps frame (two fixed steps, display sync and contact
// dispatch included). Target: 2 ms or less per frame.
#include <benchmark/benchmark.h>

#include "engine/display/stage.h"
#include "engine/physics/physicsworld.h"
#include "tests/support/testbox.h"

namespace {

using Piece = engine::testing::TestBox;

void wall(engine::PhysicsWorld& w, engine::Group& parent, double x, double y, double width, double height) {
  auto p = engine::make<Piece>(&parent, width, height);
  p->x = x;
  p->y = y;
  w.addBody(p, engine::BodyType::Static);
}

void BM_PhysicsFrame200Bodies(benchmark::State& state) {
  engine::Runtime runtime;
  auto stage = engine::makeStage();
  engine::PhysicsWorld world(runtime);
  world.start();
  world.setGravity(0, 9.8);
  wall(world, *stage, 666, 950, 1332, 20);
  wall(world, *stage, 10, 480, 20, 960);
  wall(world, *stage, 1322, 480, 20, 960);
  int contacts = 0;
  world.postCollision().add([&](const engine::CollisionEvent&) { return ++contacts, false; });
  for (int i = 0; i < 200; ++i) {
    auto p = engine::make<Piece>(stage.get(), 30, 30);
    p->x = 100 + (i % 20) * 55;
    p->y = 100 + (i / 20) * 45;
    auto shape = i % 2 ? engine::BodyShape::circle(15) : engine::BodyShape::box();
    auto body = world.addBody(p, engine::BodyType::Dynamic, {shape});
    body->setSleepingAllowed(false);
  }
  runtime.advance(2000);  // let the pile form
  for (auto _ : state) runtime.step();
  state.counters["bodies"] = static_cast<double>(world.bodyCount());
  state.counters["target_ms_per_frame"] = 2.0;
  state.counters["contact_reports_per_frame"] =
      benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsFrame200Bodies)->Unit(benchmark::kMillisecond);

}  // namespace
