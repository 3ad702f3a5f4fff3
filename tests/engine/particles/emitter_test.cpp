/*
 * Runs emitters on a real stage and Runtime, with drawing recorded instead of shown. load() reads
 * a description and puts the emitter on the stage, runtime.advance() moves its clock, and draw()
 * renders the stage into ctx for the test to inspect. Many expected numbers rest on the fixture
 * descriptions as well as on the code, so changing either can break a test.
 */
#include "engine/particles/emitter.h"

#include <gtest/gtest.h>

#include "support/recordingcontext.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"

namespace engine {
namespace {

const std::string kDir = std::string(ZENDRA_FIXTURES_DIR) + "/particles";

// The test framework builds a new fixture for each test, so clock, stage and recorded calls start
// afresh.
struct Emitters : ::testing::Test {
  Runtime runtime;
  StagePtr stage = makeStage();
  testing::RecordingContext ctx;

  EmitterPtr load(const std::string& name, const EmitterOptions& options = {}) {
    auto e = Emitter::fromFile(runtime, kDir + "/" + name, options);
    stage->insert(e);
    return e;
  }
  void draw() { stage->render(ctx, {}, 1); }
};

TEST_F(Emitters, ADescriptionFileRunsOnTheRuntimeClock) {
  auto e = load("sparks.json");
  EXPECT_EQ(e->state(), Emitter::State::Playing);
  EXPECT_EQ(e->config().maxParticles, 10);
  EXPECT_DOUBLE_EQ(e->config().finishSizeVariance, 2);  // the capitalised key
  EXPECT_EQ(e->blendMode, BlendMode::Add);              // 770 / 1
  EXPECT_EQ(e->texturePath(), kDir + "/spark.png");     // beside the description
  // Ten births a second, at 0, 0.1 and so on to 0.5 s, make six particles after 16 frames of a
  // thirtieth of a second, or 0.533 s.
  runtime.advance(16 * Runtime::kFrameMs);
  EXPECT_EQ(e->particleCount(), 6u);
  runtime.advance(5000);
  EXPECT_EQ(e->particleCount(), 10u);
  for (const auto& p : e->particles()) EXPECT_LT(p.age, 1.0);
}

TEST_F(Emitters, DrawsAllParticlesAsTexturedQuadsInOneBatch) {
  auto e = load("sparks.json");
  e->x = 300;
  e->y = 200;
  runtime.advance(2000);
  draw();
  ASSERT_EQ(ctx.calls.size(), 1u);
  EXPECT_TRUE(ctx.calls[0].texture != nullptr);
  // A quad has four vertices and two triangles of three indices, so ten particles give 40 and 60.
  EXPECT_EQ(ctx.calls[0].vertices.size(), 4 * e->particleCount());
  EXPECT_EQ(ctx.calls[0].indices.size(), 6 * e->particleCount());
  EXPECT_EQ(ctx.calls[0].blend, BlendMode::Add);
  EXPECT_EQ(ctx.requested.back(), kDir + "/spark.png");
  // Quads lie around the emitter, in content coordinates.
  Bounds b;
  for (const auto& v : ctx.calls.back().vertices) b.add(v.pos);
  // The y axis points down, so a yMax below 200 means that the whole batch lies above the emitter.
  EXPECT_TRUE(b.contains({300, 200}) || b.yMax < 200);  // sparks fly up
  EXPECT_GT(b.xMin, 300 - 400);
  EXPECT_LT(b.xMax, 300 + 400);
  // Alpha of the tree multiplies the particles' own.
  e->alpha = 0.5;
  draw();
  // A particle's alpha is at most 1, so the product cannot pass 0.5; the small margin is for
  // rounding.
  for (const auto& v : ctx.calls.back().vertices) EXPECT_LE(v.color.a, 0.5 + 1e-9);
}

TEST_F(Emitters, PauseFreezesStopLetsLiveOutStartBeginsAgain) {
  auto e = load("sparks.json");
  runtime.advance(500);
  e->pause();
  EXPECT_EQ(e->state(), Emitter::State::Paused);
  std::vector<double> ages;
  for (const auto& p : e->particles()) ages.push_back(p.age);
  // Longer than a particle lives, so a pause that let time through would change the list.
  runtime.advance(3000);
  std::vector<double> after;
  for (const auto& p : e->particles()) after.push_back(p.age);
  EXPECT_EQ(ages, after);
  e->start();
  EXPECT_EQ(e->state(), Emitter::State::Playing);
  runtime.advance(500);
  e->stop();
  EXPECT_EQ(e->state(), Emitter::State::Stopped);
  // Stopping ends births at once but not lives, so the list is empty only after a full lifespan.
  runtime.advance(1100);
  EXPECT_EQ(e->particleCount(), 0u);
  e->start();
  runtime.advance(Runtime::kFrameMs);
  // The first particle is born at the start itself, so a single frame is enough to see it.
  EXPECT_EQ(e->particleCount(), 1u);
}

TEST_F(Emitters, AColourGivenReplacesStartAndFinishButNotTheirAlphas) {
  EmitterOptions green;
  green.color = Color{0, 1, 0, 1};
  auto e = load("sparks.json", green);
  EXPECT_EQ(e->config().startColor, (Color{0, 1, 0, 1}));
  // The finish alpha stays 0 although the given colour has 1, so the particles still fade out.
  EXPECT_EQ(e->config().finishColor, (Color{0, 1, 0, 0}));
  EmitterOptions folder;
  folder.textureFolder = "/somewhere/else";
  EXPECT_EQ(load("sparks.json", folder)->texturePath(), "/somewhere/else/spark.png");
}

TEST_F(Emitters, ARemovedEmitterStopsUpdating) {
  auto e = load("sparks.json");
  runtime.advance(300);
  std::size_t n = e->particleCount();
  double age = e->particles().at(0).age;
  e->removeSelf();
  runtime.advance(3000);
  EXPECT_EQ(e->particleCount(), n);
  EXPECT_DOUBLE_EQ(e->particles().at(0).age, age);
}

TEST_F(Emitters, ATrailStaysWhereItWasEmitted) {
  // Thirty particles over one second is one birth per frame, so two frames give one particle at
  // each emitter position.
  nlohmann::json j = {{"maxParticles", 30}, {"particleLifespan", 1.0}, {"startParticleSize", 4}, {"finishParticleSize", -1},
                      {"absolutePosition", true}};
  auto e = Emitter::fromJson(runtime, j, kDir);
  stage->insert(e);
  runtime.advance(Runtime::kFrameMs);
  e->x = 500;  // the emitter moves on; the first particle stays at 0
  runtime.advance(Runtime::kFrameMs);
  draw();
  ASSERT_EQ(ctx.calls.size(), 1u);
  Bounds b;
  for (const auto& v : ctx.calls.back().vertices) b.add(v.pos);
  // A size of 4 reaches 2 to either side of a centre: 0 - 2 = -2 for the first particle and 500 +
  // 2 = 502 for the second. The finish size of -1 keeps the start size.
  EXPECT_NEAR(b.xMin, -2, 1e-6);
  EXPECT_NEAR(b.xMax, 502, 1e-6);
}

TEST_F(Emitters, BadFilesGiveAnEmptyEmitterAndAnError) {
  struct Case {
    const char* file;
    const char* error;
  } cases[] = {
      {"missing.json", "cannot read emitter description"},
      {"truncated.json", "malformed emitter description"},
      {"array.json", "malformed emitter description"},
      {"badtypes.json", "\"maxParticles\" is not a number"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, made before the load, so a message from an earlier file cannot
    // satisfy this one.
    LogCapture log;
    auto e = load(c.file);
    ASSERT_TRUE(e) << c.file;
    EXPECT_TRUE(log.contains("[Particles] - Error")) << c.file;
    EXPECT_TRUE(log.contains(c.error)) << c.file << ": " << log.text();
    // An emitter whose description failed to load must still accept these calls and emit nothing.
    e->start();
    e->pause();
    e->start();
    runtime.advance(1000);
    EXPECT_EQ(e->particleCount(), 0u) << c.file;
  }
  // The emitters of all four cases are still on the stage, so one draw covers them together.
  ctx.calls.clear();
  draw();
  EXPECT_TRUE(ctx.calls.empty());
}

TEST(EmitterBlend, GLFunctionPairsMapToBlendModes) {
  struct Case {
    int src, dst;
    BlendMode mode;
  } cases[] = {
      {770, 771, BlendMode::Normal}, {1, 771, BlendMode::Normal},  {770, 1, BlendMode::Add},
      {1, 1, BlendMode::Add},        {774, 771, BlendMode::Multiply}, {0, 768, BlendMode::Multiply},
      {1, 769, BlendMode::Screen},   {12345, 6, BlendMode::Normal},
  };
  // The last row matches no known pair and falls back to Normal.
  for (const auto& c : cases) EXPECT_EQ(blendModeFromGL(c.src, c.dst), c.mode) << c.src << "/" << c.dst;
}

}  // namespace
}  // namespace engine
