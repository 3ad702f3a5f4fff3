// 20 skeletons of 30 bones, each with a region per bone and a weighted mesh,
// animated (rotate with Bezier curves, translate, scale, a colour key) on
// the runtime's frames and drawn into a counting render context: one
// iteration is one 30 fps frame. Target: 2 ms or less per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/display/stage.h"
#include "engine/skeleton/skeletonjson.h"
#include "engine/skeleton/skeletonobject.h"
#include "tests/support/recordingcontext.h"

namespace {

// Needs to stay at 9 or more: the mesh below weights its vertices to bones up to index 8.
constexpr int kBones = 30;
constexpr int kSkeletons = 20;

std::string numbered(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

// A branching rig: every bone hangs off the one three places before it.
nlohmann::json rig() {
  using nlohmann::json;
  // b0 is the root and has no parent, so it is seeded here and the loop adds only b1 onwards.
  json bones = json::array({{{"name", "b0"}}});
  json slots = json::array();
  json skin = json::object();
  json timelines = json::object();
  for (int i = 0; i < kBones; ++i) {
    std::string name = numbered("b", i);
    // The clamp hangs b1, b2 and b3 from the root; after that b4 follows b1 and b29 follows b26. A
    // parent thus stands earlier in the array than its children.
    if (i > 0) bones.push_back({{"name", name}, {"parent", numbered("b", std::max(0, i - 3))}, {"x", 12}, {"rotation", 10}});
    slots.push_back({{"name", numbered("s", i)}, {"bone", name}, {"attachment", "part"}});
    skin[numbered("s", i)] = {{"part", {{"width", 12}, {"height", 6}}}};
    // The timelines end at time 1, as does the colour one below, so the looped animation repeats
    // every second.
    timelines[name] = {
        {"rotate", json::array({{{"time", 0}, {"value", 0}, {"curve", {0.2, 0, 0.8, 30}}},
                                {{"time", 0.5}, {"value", 30}, {"curve", {0.7, 30, 0.8, -20}}},
                                {{"time", 1}, {"value", -20}}})},
        {"translate", json::array({{{"time", 0}}, {{"time", 1}, {"x", 3}, {"y", -2}}})},
        {"scale", json::array({{{"time", 0}}, {{"time", 1}, {"x", 1.2}, {"y", 0.9}}})}};
  }
  slots.push_back({{"name", "skin"}, {"bone", "b0"}, {"attachment", "skin"}});
  json vertices = json::array();
  json uvs = json::array();
  for (int v = 0; v < 8; ++v) {
    // One weighted vertex: the bone count, then index, x, y and weight for each bone. For v = 3
    // that is bone 3 at (6, 1) with weight 0.6 and bone 4 at (0, -1) with 0.4; the weights add up
    // to 1.
    vertices.insert(vertices.end(), {2, v, v * 2.0, 1.0, 0.6, v + 1, 0.0, -1.0, 0.4});
    uvs.insert(uvs.end(), {v / 7.0, v % 2});
  }
  // A strip over the 8 vertices: each triangle after the first shares two vertices with the one
  // before, which gives 6 triangles.
  skin["skin"] = {{"skin", {{"type", "mesh"}, {"uvs", uvs}, {"vertices", vertices},
                            {"triangles", {0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6, 5, 6, 7}}, {"hull", 8}}}};
  json colors = {{"s0", {{"rgba", json::array({{{"time", 0}, {"color", "ffffffff"}}, {{"time", 1}, {"color", "ff8080c0"}}})}}}};
  return {{"skeleton", {{"spine", "4.1.20"}}},
          {"bones", bones},
          {"slots", slots},
          {"skins", json::array({{{"name", "default"}, {"attachments", skin}}})},
          {"animations", {{"idle", {{"bones", timelines}, {"slots", colors}}}}}};
}

void BM_SkeletonFrame20x30(benchmark::State& state) {
  auto atlas = engine::parseAtlas("page.png\nsize: 64, 64\npart\n  bounds: 0, 0, 12, 6\nskin\n  bounds: 0, 8, 32, 16\n");
  auto data = atlas ? engine::parseSkeletonJson(rig(), *atlas, "", "bench") : nullptr;
  if (!data) {
    // Without this, a rig that failed to parse would be passed on as null to the objects below.
    state.SkipWithError("the benchmark rig did not load");
    return;
  }
  engine::Runtime runtime;
  auto stage = engine::makeStage();
  for (int i = 0; i < kSkeletons; ++i) {
    // The rig is parsed once, outside the timing, and handed to every object.
    auto obj = std::make_shared<engine::SkeletonObject>(data, "/bench/");
    obj->x = 60.0 * i;
    obj->y = 480;
    stage->insert(obj);
    obj->attach(runtime);
    obj->setAnimation(0, "idle", true);
    // Comes after setAnimation, which provides the current entry. The offsets run from 0 to 0.95
    // s, spread over the one-second loop.
    obj->state().current(0)->trackTime = 0.05 * i;  // out of step with each other
  }
  engine::testing::RecordingContext ctx;
  ctx.keepCalls = false;
  runtime.step();
  for (auto _ : state) {
    runtime.step();
    stage->render(ctx, {}, 1);
  }
  state.counters["bones"] = kBones * kSkeletons;
  // The count adds up over the timed renders, as nothing is drawn before the loop, so it is
  // divided by the iterations. The rig holds 30 * 2 + 6 = 66 triangles a skeleton, 1320 for all
  // twenty.
  state.counters["triangles_per_frame"] =
      static_cast<double>(ctx.triangleCount) / static_cast<double>(state.iterations() + 0);
  state.counters["target_ms_per_frame"] = 2.0;
}
BENCHMARK(BM_SkeletonFrame20x30)->Unit(benchmark::kMillisecond);

}  // namespace
