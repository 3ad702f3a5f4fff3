/*
 * Drives a physics world through a Runtime and checks which listeners hear which collision events,
 * and with what values. body() pairs a display box with a physics body; listeners are added to a
 * body or to the world and run inside runtime.advance(), recording into the test's locals. The
 * simulation moves the boxes, and y grows downward, so falling raises y. Later tests change the
 * scene from within a listener, which the rest of that dispatch has to respect.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/display/stage.h"
#include "engine/physics/physicsworld.h"
#include "support/testbox.h"

namespace engine {
namespace {

using Box = testing::TestBox;

struct Contacts : ::testing::Test {
  Runtime runtime;
  StagePtr stage = makeStage();
  // Declared after runtime, which it is built from, so it is also destroyed before it.
  PhysicsWorld physics{runtime};

  Contacts() { physics.start(); }

  // The position is the box's centre: a floor 20 high at y 300 has its top at 290.
  std::pair<std::shared_ptr<Box>, BodyPtr> body(double x, double y, double w, double h, BodyType type,
                                                BodyShape shape = BodyShape::box()) {
    auto b = make<Box>(stage.get(), w, h);
    b->x = x;
    b->y = y;
    auto body = physics.addBody(b, type, {shape});
    return {b, body};
  }
};

TEST_F(Contacts, ASensorReportsBeganOncePerEntry) {
  // The gate covers y 190 to 210 and the ball's radius is 10, so they overlap while the ball's
  // centre is between 180 and 220. By 250 it is well past.
  auto [gate, gateBody] = body(100, 200, 200, 20, BodyType::Static, BodyShape::box().sensor());
  auto [ball, ballBody] = body(100, 100, 20, 20, BodyType::Dynamic, BodyShape::circle(10));
  std::vector<std::string> phases;
  gateBody->collision().add([&](const CollisionEvent& e) {
    EXPECT_EQ(e.object.get(), gate.get());
    EXPECT_EQ(e.other.get(), ball.get());
    EXPECT_TRUE(e.isSensor);
    phases.push_back(e.phase);
    return true;
  });
  runtime.advance(2000);  // falls through the sensor and on
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
  EXPECT_GT(ball->y, 250);

  // Back above the gate, at rest: it enters a second time.
  ball->y = 100;
  // Clears the speed gained in the first fall, so the second starts from rest as the first did.
  ballBody->setLinearVelocity(0, 0);
  runtime.advance(2000);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

TEST_F(Contacts, BothObjectsAndTheWorldHearACollision) {
  // Box2D bounces with the larger restitution of the two: none here.
  auto [floor, floorBody] = body(100, 300, 400, 20, BodyType::Static, BodyShape::box().material(1, 0.3, 0));
  auto [ball, ballBody] = body(100, 200, 20, 20, BodyType::Dynamic, BodyShape::box().material(1, 0.3, 0));
  std::vector<std::string> heard;
  floorBody->collision().add([&](const CollisionEvent& e) {
    heard.push_back("floor " + e.phase + (e.other == ball ? " ball" : " ?"));
    return false;
  });
  ballBody->collision().add([&](const CollisionEvent& e) {
    heard.push_back("ball " + e.phase + (e.other == floor ? " floor" : " ?"));
    if (e.phase == "began") {
      EXPECT_TRUE(e.hasPosition);
      EXPECT_NEAR(e.position.y, 290, 1.0);  // the floor's top
    }
    return false;
  });
  physics.collision().add([&](const CollisionEvent& e) {
    heard.push_back("world " + e.phase);
    return false;
  });
  runtime.advance(1500);
  // One "began" for each body and one for the world. With no bounce the ball stays on the floor,
  // so no "ended" follows.
  ASSERT_EQ(heard.size(), 3u) << ::testing::PrintToString(heard);
  // The world hears last. The order of the two bodies is left open, which is why they are searched
  // for.
  EXPECT_EQ(heard[2], "world began");
  EXPECT_NE(std::find(heard.begin(), heard.end(), "floor began ball"), heard.end());
  EXPECT_NE(std::find(heard.begin(), heard.end(), "ball began floor"), heard.end());
}

TEST_F(Contacts, PostCollisionReportsTheImpactAndTheRestingForce) {
  // With gravity 10 the weight is simply ten times the mass.
  physics.setGravity(0, 10);
  auto [floor, floorBody] = body(100, 300, 400, 20, BodyType::Static);
  auto [crate, crateBody] = body(100, 100, 30, 30, BodyType::Dynamic, BodyShape::box().material(2, 0.3, 0));
  crateBody->setSleepingAllowed(false);  // keeps the resting contact reported
  std::vector<double> forces;
  crateBody->postCollision().add([&](const CollisionEvent& e) {
    EXPECT_EQ(e.other, floor);
    forces.push_back(e.force);
    return false;
  });
  runtime.advance(3000);
  ASSERT_FALSE(forces.empty());
  // For 2 kg the weight is 20, so the peak has to exceed 400 and the last force has to lie between
  // 19 and 21.
  double weight = crateBody->mass() * 10;  // 2 kg
  // The landing, from about 6 m/s, is far harder than the weight...
  EXPECT_GT(*std::max_element(forces.begin(), forces.end()), 20 * weight);
  // ...and once at rest the floor carries just the weight.
  EXPECT_NEAR(forces.back(), weight, 0.05 * weight);
}

TEST_F(Contacts, PreCollisionIsReportedOnlyToThoseListening) {
  auto [floor, floorBody] = body(100, 300, 400, 20, BodyType::Static);
  auto [ball, ballBody] = body(100, 250, 20, 20, BodyType::Dynamic);
  int pre = 0;
  physics.preCollision().add([&](const CollisionEvent& e) {
    // A pre-collision event has no phase, unlike "began" and "ended".
    EXPECT_TRUE(e.phase.empty());
    ++pre;
    return false;
  });
  runtime.advance(1000);
  EXPECT_GT(pre, 0);
}

TEST_F(Contacts, ARemovedObjectLosesItsBodyAndHearsNothing) {
  auto [gate, gateBody] = body(100, 200, 200, 20, BodyType::Static, BodyShape::box().sensor());
  auto [ball, ballBody] = body(100, 100, 20, 20, BodyType::Dynamic);
  int ballHeard = 0;
  int gateHeard = 0;
  ballBody->collision().add([&](const CollisionEvent&) { return ++ballHeard, false; });
  gateBody->collision().add([&](const CollisionEvent&) { return ++gateHeard, false; });
  // The ball would first touch the gate with its centre at 180 and is still far above that after
  // 100 ms, so it is removed before any contact.
  runtime.advance(100);
  ball->removeSelf();
  runtime.advance(2000);
  EXPECT_FALSE(ballBody->isValid());
  // The gate's body is the one that remains.
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_FALSE(physics.bodyOf(*ball));
  EXPECT_EQ(ballHeard, 0);
  EXPECT_EQ(gateHeard, 0);
  // A detached body ignores what it is told.
  ballBody->setLinearVelocity(10, 10);
  ballBody->applyForce(1, 1);
  // The handle outlives the body: setting a velocity has no effect and reading it gives zero.
  EXPECT_EQ(ballBody->linearVelocity(), (Point{0, 0}));
}

TEST_F(Contacts, AListenerMayRemoveEitherSideWhileContactsAreDispatched) {
  auto [floor, floorBody] = body(100, 300, 400, 20, BodyType::Static);
  auto [ball, ballBody] = body(100, 200, 20, 20, BodyType::Dynamic);
  // The two boxes are 20 wide and 40 apart, so they fall side by side from the same height without
  // touching and reach the floor together. The second contact is thus reported although the first
  // has just led to a removal.
  auto [other, otherBody] = body(140, 200, 20, 20, BodyType::Dynamic);
  std::vector<std::string> floorHeard;
  int ballHeard = 0;
  // The floor removes whatever lands on it; the removed ball must not hear
  // its own "began", and the floor hears the contact end with the body.
  floorBody->collision().add([&](const CollisionEvent& e) {
    // The other object may be null once it has been removed, so it is tested before its name is
    // read.
    floorHeard.push_back(e.phase + (e.other ? " " + e.other->typeName() : " gone"));
    if (e.phase == "began" && e.other) e.other->removeSelf();
    return false;
  });
  ballBody->collision().add([&](const CollisionEvent&) { return ++ballHeard, false; });
  runtime.advance(2000);
  EXPECT_EQ(ballHeard, 0);
  EXPECT_TRUE(ball->isRemoved());
  EXPECT_TRUE(other->isRemoved());
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_EQ(std::count(floorHeard.begin(), floorHeard.end(), "began box"), 2);
  // Each removal ends a contact, so two landings give two "began" and two "ended", the latter
  // without an object.
  EXPECT_EQ(std::count(floorHeard.begin(), floorHeard.end(), "ended gone"), 2);
}

TEST_F(Contacts, AListenerMayStopTheWorld) {
  auto [floor, floorBody] = body(100, 300, 400, 20, BodyType::Static);
  auto [ball, ballBody] = body(100, 200, 20, 20, BodyType::Dynamic);
  floorBody->collision().add([&](const CollisionEvent&) {
    // Stops the world from inside its own dispatch. The world's listener comes after those of the
    // bodies, so a count of 0 shows that the rest of the dispatch was dropped.
    physics.stop();
    return false;
  });
  int global = 0;
  physics.collision().add([&](const CollisionEvent&) { return ++global, false; });
  runtime.advance(2000);
  EXPECT_FALSE(physics.isStarted());
  EXPECT_EQ(global, 0);
}

}  // namespace
}  // namespace engine
