#include "engine/particles/particlesystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 30;

EmitterConfig steady(int max, double life, double duration = -1) {
  EmitterConfig c;
  c.maxParticles = max;
  c.lifespan = life;
  c.duration = duration;
  c.startSize = 10;
  return c;
}

void run(ParticleSystem& ps, Random& r, int frames) {
  for (int i = 0; i < frames; ++i) ps.update(kFrame, r);
}

TEST(ParticleSystem, CountFollowsTheRateAndTheLifespan) {
  // Ten a second (10 over 1 s), born at 0, 0.1, 0.2 ...; frame counts are
  // picked away from births and deaths.
  struct Case {
    double duration;
    int frames;
    std::size_t alive;
  } cases[] = {
      {-1, 1, 1},      // the first is born at the start
      {-1, 16, 6},     // 0.533 s: born at 0 ... 0.5
      {-1, 40, 10},    // 1.333 s: 14 born, the first 4 have died
      {-1, 301, 10},   // steady: each death makes room for a birth
      {0.55, 16, 6},   // emission ends after the sixth
      {0.55, 40, 2},   // ... whose lives end by 1.5 s
      {0.55, 50, 0},
      {0, 1, 10},      // a burst: all at once
      {0, 29, 10},
      {0, 31, 0},
  };
  for (const auto& c : cases) {
    Random r(7);
    ParticleSystem ps(steady(10, 1.0, c.duration));
    run(ps, r, c.frames);
    EXPECT_EQ(ps.particles().size(), c.alive) << "duration " << c.duration << ", frames " << c.frames;
  }
}

TEST(ParticleSystem, ParticlesLiveTheirLifespanWhateverTheFrames) {
  // One particle at a time, each living half a second: its age is the time
  // since its birth, to the sub-frame.
  Random r(1);
  ParticleSystem ps(steady(1, 0.5));
  for (int frame = 1; frame <= 60; ++frame) {
    ps.update(kFrame, r);
    ASSERT_EQ(ps.particles().size(), 1u) << frame;
    double t = frame * kFrame;
    double expected = std::fmod(t + 1e-9, 0.5);
    EXPECT_NEAR(ps.particles()[0].age, expected, 1e-6) << frame;
    EXPECT_LT(ps.particles()[0].age, 0.5);
  }
}

TEST(ParticleSystem, StopLetsParticlesLiveOutAndStartBeginsAgain) {
  Random r(1);
  ParticleSystem ps(steady(10, 1.0));
  run(ps, r, 16);
  ps.stop();
  EXPECT_FALSE(ps.isEmitting());
  run(ps, r, 10);
  EXPECT_EQ(ps.particles().size(), 6u);  // no new ones, none dead yet
  run(ps, r, 20);
  EXPECT_EQ(ps.particles().size(), 0u);
  ps.start();
  ps.update(kFrame, r);
  EXPECT_EQ(ps.particles().size(), 1u);
}

TEST(ParticleSystem, MotionFollowsTheDescriptionsYUpDirections) {
  struct Case {
    const char* name;
    double angle, speed, gx, gy;
    double x, y;  // where a particle is after 1 s, screen frame (y down)
    double tolerance;
  } cases[] = {
      {"angle 0 goes right", 0, 60, 0, 0, 60, 0, 1e-6},
      {"angle 90 goes up", 90, 60, 0, 0, 0, -60, 1e-6},
      {"negative gravityy pulls down", 0, 0, 0, -100, 0, 50, 2.0},
      {"gravityx pulls right", 0, 0, 100, 0, 50, 0, 2.0},
  };
  for (const auto& c : cases) {
    EmitterConfig cfg = steady(1, 5.0);
    cfg.angle = c.angle;
    cfg.speed = c.speed;
    cfg.gravity = {c.gx, c.gy};
    Random r(1);
    ParticleSystem ps(cfg);
    run(ps, r, 30);
    ASSERT_EQ(ps.particles().size(), 1u) << c.name;
    EXPECT_NEAR(ps.particles()[0].position.x, c.x, c.tolerance) << c.name;
    EXPECT_NEAR(ps.particles()[0].position.y, c.y, c.tolerance) << c.name;
  }
}

TEST(ParticleSystem, RadialEmittersCircleFromMaxToMinRadius) {
  EmitterConfig cfg = steady(1, 2.0);
  cfg.type = EmitterConfig::Type::Radial;
  cfg.angle = 0;
  cfg.maxRadius = 100;
  cfg.minRadius = 20;
  cfg.rotatePerSecond = 90;  // anticlockwise on screen
  Random r(1);
  ParticleSystem ps(cfg);
  run(ps, r, 30);
  const Particle& p = ps.particles().at(0);
  EXPECT_NEAR(p.radius, 60, 1e-6);
  EXPECT_NEAR(p.position.x, 0, 1e-6);
  EXPECT_NEAR(p.position.y, -60, 1e-6);  // a quarter turn up from the right
}

TEST(ParticleSystem, ColourSizeAndRotationMoveFromStartToFinish) {
  EmitterConfig cfg = steady(1, 2.0);
  cfg.startColor = {1, 0, 0, 1};
  cfg.finishColor = {0, 0, 1, 0};
  cfg.startSize = 40;
  cfg.finishSize = 10;
  cfg.rotationStart = 0;
  cfg.rotationEnd = 90;
  Random r(1);
  ParticleSystem ps(cfg);
  run(ps, r, 30);  // half its life
  const Particle& p = ps.particles().at(0);
  EXPECT_NEAR(p.color.r, 0.5, 1e-6);
  EXPECT_NEAR(p.color.b, 0.5, 1e-6);
  EXPECT_NEAR(p.color.a, 0.5, 1e-6);
  EXPECT_NEAR(p.size, 25, 1e-6);
  EXPECT_NEAR(p.rotation, 45, 1e-6);

  cfg.finishSize = -1;  // keeps the start size
  ParticleSystem same(cfg);
  run(same, r, 30);
  EXPECT_NEAR(same.particles().at(0).size, 40, 1e-6);
}

TEST(ParticleSystem, VariancesAreDrawnFromTheSeededGenerator) {
  EmitterConfig cfg = steady(50, 1.0);
  cfg.speed = 100;
  cfg.speedVariance = 50;
  cfg.angleVariance = 180;
  cfg.sourcePositionVariance = {20, 10};
  auto positions = [&](std::uint64_t seed) {
    Random r(seed);
    ParticleSystem ps(cfg);
    run(ps, r, 20);
    std::vector<double> out;
    for (const auto& p : ps.particles()) out.insert(out.end(), {p.position.x, p.position.y});
    return out;
  };
  EXPECT_EQ(positions(3), positions(3));
  EXPECT_NE(positions(3), positions(4));
}

TEST(ParticleSystem, NothingToEmitEmitsNothing) {
  for (EmitterConfig cfg : {steady(0, 1.0), steady(10, 0), steady(10, -1)}) {
    Random r(1);
    ParticleSystem ps(cfg);
    run(ps, r, 60);
    EXPECT_TRUE(ps.particles().empty());
  }
}

}  // namespace
}  // namespace engine
