// Drawing a scene of groups nested 30 deep, each anchoring its children
// (as a game's board inside its panel inside its page does), with a few
// shapes on every level. The geometry is the figure: the drawing goes to a
// context that keeps nothing, so "ms_per_frame" is what placing the groups
// costs. Each level asks its subtree for its box once, so the cost grows
// with the number of objects, not with 2 to the power of the depth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"

namespace {

class DiscardingContext : public engine::RenderContext {
 public:
  std::size_t triangles = 0;
  void drawTriangles(const engine::Texture*, const std::vector<engine::Vertex>&, const std::vector<int>& indices,
                     engine::BlendMode) override {
    triangles += indices.size() / 3;
  }
  void pushClip(const engine::Bounds&) override {}
  void popClip() override {}
  std::shared_ptr<engine::Texture> texture(const std::string&) override { return nullptr; }
};

engine::StagePtr nestedScene(int depth) {
  auto stage = engine::makeStage();
  engine::Group* parent = stage.get();
  for (int level = 0; level < depth; ++level) {
    auto group = engine::make<engine::Group>(parent);
    group->anchorChildren = true;
    group->x = 20;
    group->y = 10;
    group->rotation = 2;
    for (int i = 0; i < 3; ++i) {
      auto rect = engine::make<engine::Rect>(group.get(), 0.0, 0.0, 40.0 + i * 10, 30.0);
      rect->x = i * 50.0;
      rect->y = level % 5 * 4.0;
    }
    parent = group.get();
  }
  return stage;
}

void BM_NestedAnchoredGroups(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  auto stage = nestedScene(depth);
  DiscardingContext ctx;
  double totalMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    stage->render(ctx, engine::Matrix{}, 1.0);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  benchmark::DoNotOptimize(ctx.triangles);
  state.counters["objects"] = depth * 4;
  state.counters["ms_per_frame"] =
      totalMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_NestedAnchoredGroups)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
