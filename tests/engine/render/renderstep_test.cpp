/*
 * Checks that addRenderStep draws a stage once for each frame of a Runtime, after a particle step,
 * and stops once the renderer or the stage is gone. The renderer here only counts frames and
 * triangles, so no window is needed.
 */
#include "engine/render/renderstep.h"

#include <gtest/gtest.h>

#include "engine/display/shapes.h"
#include "engine/render/nullrenderer.h"

namespace engine {
namespace {

// Counts the frames it is asked to draw.
class CountingRenderer : public NullRenderer {
 public:
  int frames = 0;
  int triangles = 0;
  void drawTriangles(const Texture*, const std::vector<Vertex>&, const std::vector<int>& i, BlendMode) override {
    triangles += static_cast<int>(i.size() / 3);
  }

 protected:
  void present() override { ++frames; }
};

TEST(RenderStep, DrawsTheStageOnceAFrameAfterEveryOtherStep) {
  Runtime runtime;
  auto stage = makeStage();
  auto r = make<Rect>(stage.get(), 0, 0, 10, 10);
  CountingRenderer renderer;
  bool movedBeforeDrawing = false;
  runtime.addFrameStep(FramePhase::Particles, [&](const FrameEvent&) { movedBeforeDrawing = renderer.frames == 0; });
  addRenderStep(runtime, renderer, stage);
  runtime.step();
  // Checked before advance, since later frames set the flag to false.
  EXPECT_TRUE(movedBeforeDrawing);
  runtime.advance(1000);
  // One frame from step() and 30 from advancing by 1000.
  EXPECT_EQ(renderer.frames, 1 + 30);
  // A filled rectangle is two triangles.
  EXPECT_EQ(renderer.triangles, 2 * renderer.frames);
}

TEST(RenderStep, EndsWithTheRendererOrTheStage) {
  Runtime runtime;
  auto stage = makeStage();
  {
    auto gone = std::make_unique<CountingRenderer>();
    addRenderStep(runtime, *gone, stage);
    runtime.step();
    EXPECT_EQ(gone->frames, 1);
  }
  runtime.step();  // would reach a destroyed renderer

  CountingRenderer renderer;
  addRenderStep(runtime, renderer, stage);
  // Drops the test's own reference; no frame may follow, so the step must not keep the stage
  // alive.
  stage.reset();
  runtime.step();
  EXPECT_EQ(renderer.frames, 0);
}

}  // namespace
}  // namespace engine
