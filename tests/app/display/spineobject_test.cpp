/*
 * Exercises a skeletal character against fixture files, in an app environment whose clock moves
 * only when a test advances it. Each test builds a character from the shared parameters, sets an
 * animation on track 0 or leaves it still, lets frames run, then reads bones, bounds, the current
 * animation or the recorded events. Listeners have to be attached before time advances, since the
 * events are sent while frames run. The later tests cover the failing inputs: unknown names,
 * skeleton files that do not load, and a second removal.
 */
#include "app/core/libs/spineobject.h"

#include <gtest/gtest.h>

#include "app/core/libs/displayextensions.h"
#include "displaytestsupport.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

using testing::AppEnvironment;

// Leaves x and y at their defaults. With no parent the character is in no group, yet its animation
// still runs, as the pause test shows.
SpineParams mascot(engine::Group* parent = nullptr) {
  SpineParams p;
  p.skeletonFile = "characters/mascot.json";
  p.atlasFile = "characters/mascot.atlas";
  p.imagesPath = "characters/";
  p.parent = parent;
  return p;
}

// The "spine" events a character sends, in order.
struct SpineEvents {
  std::vector<nlohmann::json> seen;
  // The listener captures this, so the recorder must stay where it is and outlive the last event
  // the character sends.
  void listen(SpineObject& s) {
    s.events().addEventListener("spine", [this](const engine::AppEvent& e) {
      seen.push_back(e.params);
      return false;
    });
  }
  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (const auto& e : seen) out.push_back(e["phase"]);
    return out;
  }
};

// The bone is dereferenced unchecked, so this is for characters whose skeleton has loaded.
double bodyX(SpineObject& s) { return s.findBone("body")->x; }

TEST(SpineObject, IsAGroupOfTypeSpineobjectPlacedAndInserted) {
  AppEnvironment env(testing::fixtureResources());
  auto parent = std::make_shared<engine::Group>();
  SpineParams p = mascot(parent.get());
  p.x = 30;
  p.y = 40;
  auto s = newSpineObject(p);
  EXPECT_EQ(s->typeName(), "spineobject");
  EXPECT_EQ(s->parent(), parent.get());
  EXPECT_DOUBLE_EQ(s->x, 30);
  EXPECT_DOUBLE_EQ(s->y, 40);
  ASSERT_NE(s->getSkeleton(), nullptr);
  std::vector<double> leftTop, size;
  s->getBounds(leftTop, size);
  ASSERT_EQ(size.size(), 2u);
  // The bounds are in the character's own space: 20 by 10 around its origin gives a left top of
  // (-10, -5), untouched by the position (30, 40).
  EXPECT_DOUBLE_EQ(size[0], 20);
  EXPECT_DOUBLE_EQ(size[1], 10);
  EXPECT_DOUBLE_EQ(leftTop[0], -10);
  EXPECT_DOUBLE_EQ(leftTop[1], -5);
  EXPECT_EQ(s->getAttachment("body"), "body");
  // An empty attachment name clears the slot, and an empty string then reads back for it.
  EXPECT_TRUE(s->setAttachment("body", ""));
  EXPECT_EQ(s->getAttachment("body"), "");
}

TEST(SpineObject, AOneShotSetRightAwayPlaysFromItsStartAndReportsItsPhases) {
  AppEnvironment env(testing::fixtureResources());
  testing::makeSoundGlobals();
  auto s = newSpineObject(mascot(&env.engine().stage()));
  SpineEvents events;
  events.listen(*s);
  s->setAnimation(0, "wave", false);
  env.engine().runtime().step();
  EXPECT_DOUBLE_EQ(s->findBone("body")->y, 0) << "the first frame advances by 0";
  // The shot lasts 0.5 seconds, so 1000 ms is enough for both animation events and the completion.
  env.advance(1000);
  EXPECT_EQ(events.phases(),
            (std::vector<std::string>{"start", "animationEvent", "animationEvent", "complete"}));
  // Stops the test here if an event is missing, because the fixed indexes below would run past the
  // end.
  ASSERT_EQ(events.seen.size(), 4u);
  for (const auto& e : events.seen) {
    EXPECT_EQ(e["animationName"], "wave");
    EXPECT_EQ(e["trackIndex"], 0);
  }
  EXPECT_EQ(events.seen[1]["data"]["name"], "blink");
  EXPECT_EQ(events.seen[1]["data"]["intValue"], 2);
  EXPECT_EQ(events.seen[1]["data"]["stringValue"], "both");
  EXPECT_EQ(events.seen[2]["data"]["name"], "playFX");
  EXPECT_EQ(events.seen[3]["loopCount"], 1);
  auto played = testing::playedFiles(env.engine());
  // Two animation events arrive but just one file may be played, so an event does not by itself
  // mean a sound.
  ASSERT_EQ(played.size(), 1u);
  EXPECT_TRUE(testing::endsWith(played[0], "resource/common/sound/tap.mp3")) << played[0];
}

TEST(SpineObject, APausedCharacterGoesOnWhereItStood) {
  AppEnvironment env(testing::fixtureResources());
  auto s = newSpineObject(mascot());
  s->setAnimation(0, "walk", true);  // 10 units a second
  env.advance(1000);
  double before = bodyX(*s);
  EXPECT_NEAR(before, 10, 0.5);
  s->pause();
  // Ten seconds at 10 units a second would shift the body by 100, so any time leaking into the
  // pause is plain to see.
  env.advance(10000);
  EXPECT_DOUBLE_EQ(bodyX(*s), before);
  s->resume();
  // One step alone separates resuming from the check: the pause must not be counted as elapsed
  // time in the first frame after it.
  env.engine().runtime().step();
  EXPECT_DOUBLE_EQ(bodyX(*s), before) << "no jump after the pause";
  env.advance(1000);
  EXPECT_NEAR(bodyX(*s), before + 10, 0.5);
}

TEST(SpineObject, UnknownAndMissingAnimationNamesLeaveTheTrack) {
  AppEnvironment env(testing::fixtureResources());
  auto s = newSpineObject(mascot());
  s->setAnimation(0, "walk", true);
  // Capturing starts after the valid call, so the log holds what the bad names cause and nothing
  // earlier.
  engine::LogCapture log;
  s->setAnimation(0, "fly", true);
  EXPECT_TRUE(log.contains("No existing animation: fly")) << log.text();
  EXPECT_EQ(s->getCurrentAnimation(), "walk");
  log.clear();
  s->setAnimation(0, "", true);
  EXPECT_EQ(log.text(), "") << "a missing name does nothing";
  EXPECT_EQ(s->getCurrentAnimation(0), "walk");
  EXPECT_EQ(s->getAnimationDuration("wave"), 0.5);
  // An unknown name gives a result that tests as false, where a known one gives its length in
  // seconds.
  EXPECT_FALSE(s->getAnimationDuration("fly"));
  s->addAnimation(0, "wave", false, 0);
  s->setMix("walk", "wave", 0.2);
  // No frame has run since the queueing, so the looping walk must still be the current animation.
  EXPECT_EQ(s->getCurrentAnimation(0), "walk") << "queued after the current one";
}

TEST(SpineObject, AMalformedSkeletonIsLoggedAndTheAppGoesOn) {
  AppEnvironment env(testing::fixtureResources());
  engine::LogCapture log;
  SpineParams p = mascot(&env.engine().stage());
  p.skeletonFile = "characters/broken.json";
  auto s = newSpineObject(p);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(log.contains("[Skeleton] - Error")) << log.text();
  EXPECT_EQ(s->getSkeleton(), nullptr);
  // Without a skeleton the calls below have nothing to work on; they must return empty or zero
  // results instead of failing.
  s->setAnimation(0, "idle", true);
  EXPECT_EQ(s->getCurrentAnimation(), "");
  std::vector<double> leftTop, size;
  s->getBounds(leftTop, size);
  EXPECT_EQ(size, (std::vector<double>{0, 0}));
  // Runs frames with the broken character on the stage, so its per-frame work has to cope with the
  // missing skeleton too.
  env.advance(500);
  p.skeletonFile = "characters/none.json";
  auto missing = newSpineObject(p);
  EXPECT_EQ(missing->getSkeleton(), nullptr);
  env.advance(500);
  EXPECT_FALSE(s->isRemoved());
}

TEST(SpineObject, RemovingEndsTheEventsAndASecondRemovalDoesNothing) {
  AppEnvironment env(testing::fixtureResources());
  auto s = newSpineObject(mascot(&env.engine().stage()));
  SpineEvents events;
  events.listen(*s);
  s->setAnimation(0, "walk", true);
  env.advance(100);
  // Counted before the removal, so whatever the 20 seconds afterwards add can only come from a
  // character that is still sending.
  std::size_t seen = events.seen.size();
  s->removeSelf();
  s->removeSelf();
  env.advance(20000);
  EXPECT_EQ(events.seen.size(), seen);
  EXPECT_TRUE(s->isRemoved());
}

}  // namespace
}  // namespace zendra
