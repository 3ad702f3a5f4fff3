/*
 * Drags a dynamic body about with touch joints and reads the result from the display object bound
 * to it. Each test starts with a running world and a 30 x 30 piece at (100, 100), then advances
 * the virtual clock so that joint, gravity and body settle before positions are checked.
 */
#include "engine/physics/touchjoint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/stage.h"
#include "engine/physics/physicsworld.h"
#include "support/testbox.h"

namespace engine {
namespace {

using Box = testing::TestBox;

struct Joint : ::testing::Test {
  // Members are built in this order: the world needs the runtime, and the piece needs the stage.
  Runtime runtime;
  StagePtr stage = makeStage();
  PhysicsWorld physics{runtime};
  std::shared_ptr<Box> piece = make<Box>(stage.get(), 30, 30);
  BodyPtr body;

  Joint() {
    physics.start();
    piece->x = 100;
    piece->y = 100;
    body = physics.addBody(piece, BodyType::Dynamic);
  }
};

TEST_F(Joint, DragsTheBodyToTheTarget) {
  physics.setGravity(0, 0);
  auto joint = physics.newTouchJoint(body, {100, 100});
  ASSERT_TRUE(joint);
  joint->setTarget({300, 200});
  EXPECT_NEAR(joint->target().x, 300, 1e-3);
  runtime.advance(3000);
  EXPECT_NEAR(piece->x, 300, 1.0);
  EXPECT_NEAR(piece->y, 200, 1.0);
}

TEST_F(Joint, HoldsTheGrabbedPointAgainstGravityUntilRemoved) {
  // Grabbed off its centre, the piece hangs from the finger.
  auto joint = physics.newTouchJoint(body, {110, 100});
  EXPECT_NEAR(joint->maxForce(), 1000 * body->mass(), 1e-3);
  runtime.advance(3000);
  // The piece stood unturned at (100, 100) when grabbed at (110, 100), so that point is (10, 0) in
  // its own frame, however it has swung since.
  Point grabbed = piece->localToContent({10, 0});
  EXPECT_NEAR(grabbed.x, 110, 2.0);
  EXPECT_NEAR(grabbed.y, 100, 2.0);
  joint->remove();
  EXPECT_FALSE(joint->isValid());
  double y = piece->y;
  runtime.advance(500);
  EXPECT_GT(piece->y, y + 20);
}

TEST_F(Joint, AWeakJointCannotLiftTheBody) {
  physics.setGravity(0, 10);
  TouchJointOptions weak;
  // Half the weight: 5 N against 10 N on 1 kg leaves 5 m/s2 downwards, about 75 units in a second.
  weak.maxForce = 0.5 * body->mass() * 10;
  auto joint = physics.newTouchJoint(body, {100, 100}, weak);
  joint->setFrequency(2);
  joint->setDampingRatio(1);
  EXPECT_DOUBLE_EQ(joint->frequency(), 2);
  runtime.advance(1000);
  EXPECT_GT(piece->y, 150);
}

TEST_F(Joint, GoesWithItsBody) {
  auto joint = physics.newTouchJoint(body, {100, 100});
  piece->removeSelf();
  runtime.step();
  EXPECT_FALSE(joint->isValid());
  joint->setTarget({0, 0});  // harmless
  joint->remove();
  auto again = make<Box>(stage.get(), 30, 30);
  auto b = physics.addBody(again, BodyType::Dynamic);
  auto j2 = physics.newTouchJoint(b, {0, 0});
  physics.stop();
  EXPECT_FALSE(j2->isValid());
}

}  // namespace
}  // namespace engine
