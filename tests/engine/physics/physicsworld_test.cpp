#include "engine/physics/physicsworld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/display/group.h"
#include "engine/display/stage.h"
#include "support/testbox.h"

namespace engine {
namespace {

using Box = testing::TestBox;

struct World : ::testing::Test {
  Runtime runtime;
  StagePtr stage = makeStage();
  PhysicsWorld physics{runtime};

  std::shared_ptr<Box> box(double x, double y, double w = 20, double h = 20, Group* parent = nullptr) {
    auto b = make<Box>(parent ? parent : stage.get(), w, h);
    b->x = x;
    b->y = y;
    return b;
  }
};

// Box2D integrates semi-implicitly: after n steps of h the velocity is
// n g h and the distance g h^2 n (n + 1) / 2, a little more than g t^2 / 2.
double box2dFall(double g, double h, int n) { return g * h * h * n * (n + 1) / 2; }

TEST_F(World, ABodyFallsAsBox2DIntegratesGravity) {
  physics.start();
  auto ball = box(100, 100);
  auto body = physics.addBody(ball, BodyType::Dynamic);
  ASSERT_TRUE(body);
  runtime.advance(1000);  // 30 frames, 60 fixed steps
  double metres = (ball->y - 100) / PhysicsWorld::kDefaultScale;
  EXPECT_NEAR(metres, box2dFall(9.8, 1.0 / 60, 60), 1e-3);
  EXPECT_NEAR(metres, 0.5 * 9.8 * 1.0 * 1.0, 0.05 * 4.9);
  EXPECT_NEAR(ball->x, 100, 1e-4);  // Box2D keeps floats
  EXPECT_NEAR(body->linearVelocity().y, 9.8 * PhysicsWorld::kDefaultScale, 0.5);
}

TEST_F(World, RunsRepeatExactlyOnTheVirtualClock) {
  auto run = [] {
    Runtime rt;
    auto stage = makeStage();
    PhysicsWorld w(rt);
    w.start();
    auto floor = make<Box>(stage.get(), 400, 20);
    floor->x = 200;
    floor->y = 300;
    w.addBody(floor, BodyType::Static);
    std::vector<std::shared_ptr<Box>> boxes;
    for (int i = 0; i < 5; ++i) {
      auto b = make<Box>(stage.get(), 20, 20);
      b->x = 150 + i * 13;
      b->y = 100 - i * 25;
      b->rotation = i * 10;
      w.addBody(b, BodyType::Dynamic);
      boxes.push_back(b);
    }
    rt.advance(3000);
    std::vector<double> out;
    for (auto& b : boxes) out.insert(out.end(), {b->x, b->y, b->rotation});
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(World, GravityPauseAndStop) {
  auto ball = box(100, 100);
  physics.setGravity(9.8, 0);  // before start: kept for it
  physics.start();
  auto body = physics.addBody(ball, BodyType::Dynamic);
  runtime.advance(500);
  EXPECT_GT(ball->x, 110);
  EXPECT_NEAR(ball->y, 100, 1e-4);

  physics.pause();
  double x = ball->x;
  runtime.advance(500);
  EXPECT_DOUBLE_EQ(ball->x, x);
  EXPECT_TRUE(body->isValid());

  physics.setGravity(0, -9.8);  // while paused
  physics.start();
  runtime.advance(500);
  EXPECT_LT(ball->y, 100);

  physics.stop();
  EXPECT_FALSE(body->isValid());
  EXPECT_EQ(physics.bodyCount(), 0u);
  double y = ball->y;
  runtime.advance(500);
  EXPECT_DOUBLE_EQ(ball->y, y);
}

TEST_F(World, BodiesLiveInContentCoordinatesThroughTheirParents) {
  physics.start();
  physics.setGravity(0, 0);
  auto group = make<Group>(stage.get());
  group->x = 200;
  group->y = 50;
  group->rotation = 90;  // the group's x axis points down the screen
  auto ball = box(10, 0, 20, 20, group.get());
  auto body = physics.addBody(ball, BodyType::Dynamic);
  EXPECT_NEAR(body->position().x, 200, 1e-4);
  EXPECT_NEAR(body->position().y, 60, 1e-4);
  body->setLinearVelocity(60, 0);  // content units per second, to the right
  runtime.advance(1000);
  EXPECT_NEAR(body->position().x, 260, 0.1);
  // In the group's turned frame, moving right on screen is moving up.
  EXPECT_NEAR(ball->x, 10, 0.1);
  EXPECT_NEAR(ball->y, -60, 0.1);
  EXPECT_NEAR(ball->rotation, 0, 1e-3);
}

TEST_F(World, RotationFollowsTheBodyAndMovesOfTheObjectMoveTheBody) {
  physics.start();
  physics.setGravity(0, 0);
  auto b = box(100, 100);
  auto body = physics.addBody(b, BodyType::Dynamic);
  body->setAngularVelocity(90);
  runtime.advance(1000);
  EXPECT_NEAR(b->rotation, 90, 0.5);

  // The app moves the object itself: the body is taken there.
  b->x = 500;
  b->y = 40;
  runtime.step();
  EXPECT_NEAR(body->position().x, 500, 1e-3);
  EXPECT_NEAR(body->position().y, 40, 1e-3);
  EXPECT_NEAR(b->x, 500, 1e-3);
}

TEST_F(World, ShapesTakeTheirSizeInDesignUnitsAtTheDrawScale) {
  // Density 1 kg/m2 at 30 units a metre: the mass is the area in square
  // metres, which checks sizes, scales and the splitting of big polygons.
  std::vector<Point> sixteenGon;
  for (int i = 0; i < 16; ++i)
    sixteenGon.push_back({30 * std::cos(i * M_PI / 8), 30 * std::sin(i * M_PI / 8)});
  double sixteenGonArea = 0.5 * 16 * 1 * 1 * std::sin(M_PI / 8);  // radius 1 m
  struct Case {
    const char* name;
    double w, h, scale;
    BodyShape shape;
    double mass;
  } cases[] = {
      {"object's box", 60, 30, 1, BodyShape::box(), 2.0},
      {"scaled object's box", 60, 30, 2, BodyShape::box(), 8.0},
      {"given box", 60, 30, 1, BodyShape::box(30, 30, {15, 0}, 45), 1.0},
      {"circle", 60, 60, 1, BodyShape::circle(30), M_PI},
      {"circle of half the width", 60, 60, 1, BodyShape::circle(), M_PI},
      {"sixteen-gon", 60, 60, 1, BodyShape::polygon(sixteenGon), sixteenGonArea},
  };
  physics.start();
  for (const auto& c : cases) {
    auto b = box(100, 100, c.w, c.h);
    b->xScale = b->yScale = c.scale;
    auto body = physics.addBody(b, BodyType::Dynamic, {c.shape});
    ASSERT_TRUE(body) << c.name;
    EXPECT_NEAR(body->mass(), c.mass, c.mass * 1e-3) << c.name;
  }
}

TEST_F(World, FlagsAndVelocitiesReadBack) {
  physics.start();
  auto b = box(0, 0);
  auto body = physics.addBody(b, BodyType::Dynamic);
  body->setSensor(true);
  body->setSleepingAllowed(false);
  body->setFixedRotation(true);
  body->setBodyActive(false);
  body->setLinearVelocity(30, -60);
  EXPECT_TRUE(body->isSensor());
  EXPECT_FALSE(body->isSleepingAllowed());
  EXPECT_TRUE(body->isFixedRotation());
  EXPECT_FALSE(body->isBodyActive());
  EXPECT_NEAR(body->linearVelocity().x, 30, 1e-4);
  EXPECT_NEAR(body->linearVelocity().y, -60, 1e-4);
  // An inactive body stays where it is.
  runtime.advance(500);
  EXPECT_DOUBLE_EQ(b->y, 0);
  body->setBodyActive(true);
  runtime.advance(100);
  EXPECT_LT(b->y, 0);
}

TEST_F(World, ImpulsesAndForcesMoveTheBody) {
  physics.start();
  physics.setGravity(0, 0);
  auto b = box(0, 0, 30, 30);  // 1 kg
  auto body = physics.addBody(b, BodyType::Dynamic);
  body->applyLinearImpulse(2, 0);  // 2 N s on 1 kg: 2 m/s
  EXPECT_NEAR(body->linearVelocity().x, 60, 1e-3);
  body->applyForce(0, 60);  // 60 N for one step of 1/60 s: 1 m/s
  physics.step();
  EXPECT_NEAR(body->linearVelocity().y, 30, 1e-3);
  // Off-centre, a force also turns the body; so does an angular impulse.
  auto c = box(200, 0, 30, 30);
  auto spin = physics.addBody(c, BodyType::Dynamic);
  // Pushed to the right at its lower edge, it turns anticlockwise on screen.
  spin->applyLinearImpulse(1, 0, {200, 15});
  EXPECT_LT(spin->angularVelocity(), 0);
  spin->applyAngularImpulse(1);
  EXPECT_GT(spin->angularVelocity(), 0);
}

TEST_F(World, BadRequestsAreRefusedAndLogged) {
  LogCapture log;
  auto b = box(0, 0);
  EXPECT_FALSE(physics.addBody(b, BodyType::Dynamic));  // not started
  EXPECT_TRUE(log.contains("[Physics]"));
  physics.start();
  EXPECT_FALSE(physics.addBody(nullptr, BodyType::Dynamic));
  ASSERT_TRUE(physics.addBody(b, BodyType::Dynamic));
  EXPECT_FALSE(physics.addBody(b, BodyType::Static));
  EXPECT_FALSE(physics.setScale(60));  // bodies exist
  EXPECT_FALSE(physics.setScale(-1));
  log.clear();
  // Degenerate shapes are left out with an error; the body still exists.
  auto flat = box(50, 0);
  auto body = physics.addBody(flat, BodyType::Static,
                              {BodyShape::polygon({{0, 0}, {10, 0}, {20, 0}}), BodyShape::circle(0.0001)});
  ASSERT_TRUE(body);
  EXPECT_TRUE(log.contains("degenerate"));
  auto removed = box(0, 0);
  removed->removeSelf();
  EXPECT_FALSE(physics.addBody(removed, BodyType::Dynamic));
  EXPECT_FALSE(physics.newTouchJoint(nullptr, {}));
}

}  // namespace
}  // namespace engine
