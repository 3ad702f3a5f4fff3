// One frame's update of 2000 running transitions (target: 0.5 ms or less).
// The Time column is one frame, in microseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/transitions.h"

namespace {

class BenchBox : public engine::DisplayObject {
 public:
  std::string typeName() const override { return "box"; }
  engine::Bounds selfBounds() const override { return engine::Bounds::of(-anchorX * 10, -anchorY * 10, 10, 10); }

 protected:
  void drawSelf(engine::RenderContext&, const engine::Matrix&, double) override {}
};

void BM_TransitionsFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Runtime runtime;
  engine::Transitions transitions(runtime);
  std::vector<std::shared_ptr<BenchBox>> boxes;
  for (int i = 0; i < n; ++i) {
    auto box = std::make_shared<BenchBox>();
    engine::TransitionParams p;
    p.set("x", 500 + i).set("y", 300).set("alpha", 0.2).set("rotation", 90);
    p.time = 1000 + i % 7 * 100;
    p.iterations = 0;  // endless, so every frame has n running
    p.easing = i % 2 ? engine::easing::outQuad : engine::easing::inOutSine;
    transitions.to(box, p);
    boxes.push_back(std::move(box));
  }
  runtime.step();  // past the start of every transition
  for (auto _ : state) runtime.step();
  state.counters["transitions"] = static_cast<double>(transitions.count());
}
BENCHMARK(BM_TransitionsFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
