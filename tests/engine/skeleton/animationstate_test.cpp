/*
 * Plays the fixture animations through AnimationState and checks poses, queueing, mixing and the
 * order of notices. Rig ties the parts together: update moves the tracks on, apply writes the pose
 * into the Skeleton, and updateWorldTransform derives the world values from it. Notices are logged
 * as short texts, which lets a test compare a whole sequence at once. Expected poses follow from
 * the fixture: walk turns the arm from 0 to 90 degrees and moves the body from x 0 to 10 in 1 s,
 * and jump lasts 0.5 s.
 */
#include "engine/skeleton/animationstate.h"

#include <cmath>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeletonjson.h"
#include "engine/skeleton/textfile.h"
#include "fixtures.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 30;

// A skeleton with its state, and the notices as short texts.
struct Rig {
  explicit Rig(const std::string& fixture = "hero") : data(testing::loadFixture(fixture)), skeleton(data), state(data) {
    // The listener holds the Rig's address, so a Rig must not be copied or moved. Texts read
    // kind:name, then #loop for a completion, then @track for tracks other than 0, as in
    // "complete:walk#1" or "end:tick@1".
    state.notices().add([this](const AnimationNotice& n) {
      std::string s = noticeKindName(n.kind);
      s += ':';
      s += n.kind == AnimationNotice::Kind::Event ? n.event.name : n.animation;
      if (n.kind == AnimationNotice::Kind::Complete) (s += '#') += std::to_string(n.loopCount);
      if (n.track != 0) (s += '@') += std::to_string(n.track);
      log.push_back(s);
      if (n.kind == AnimationNotice::Kind::Event) events.push_back(n.event);
      return false;
    });
  }

  void step(double dt) {
    // The order matters: apply poses the bones for the track times update has just set, and the
    // world transforms are worked out from those bones.
    state.update(dt);
    elapsed += dt;
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  }
  // Steps in frames; returns the elapsed time when `notice` first appears.
  double runUntil(const std::string& notice, double limit) {
    while (elapsed < limit) {
      // Half frames keep the lateness of a sighting within 1/60 s. Callers that need the exact
      // start subtract the new entry's trackTime, which is the part of the step it has already
      // played.
      step(kFrame / 2);
      // The whole log is searched, so a notice from before the call matches after the first step.
      for (const std::string& s : log)
        if (s == notice) return elapsed;
    }
    // Below any real time, so a caller can tell that the limit passed without the notice.
    return -1;
  }
  Bone& bone(const std::string& name) { return *skeleton.findBone(name); }

  // Declared ahead of skeleton and state because members are initialised in this order and both
  // are built from it.
  std::shared_ptr<const SkeletonData> data;
  Skeleton skeleton;
  AnimationState state;
  std::vector<std::string> log;
  std::vector<SkeletonEvent> events;
  double elapsed = 0;
};

TEST(AnimationState, OneShotPlaysThenHoldsItsLastPose) {
  Rig rig;
  ASSERT_TRUE(rig.state.setAnimation(0, "walk", false));
  rig.step(0.5);
  EXPECT_NEAR(rig.bone("arm").rotation, 45, 1e-9);
  EXPECT_NEAR(rig.bone("body").x, 5, 1e-9);
  rig.step(1.0);
  EXPECT_NEAR(rig.bone("arm").rotation, 90, 1e-9);
  // The track time runs on past the end of a one-shot (0.5 + 1.0 = 1.5) while the pose stays at
  // the 1 s key.
  EXPECT_NEAR(rig.state.current(0)->trackTime, 1.5, 1e-12);
  EXPECT_EQ(rig.state.currentAnimation(0), "walk");
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "complete:walk#1"), 1);
}

TEST(AnimationState, LoopCompletesEachLoopAndFiresItsEventsEveryTime) {
  Rig rig;
  rig.state.setAnimation(0, "walk", true);
  for (int i = 0; i < 75; ++i) rig.step(kFrame);  // 2.5 s
  std::vector<std::string> expected = {"start:walk", "event:step", "complete:walk#1", "event:step",
                                       "complete:walk#2", "event:step"};
  EXPECT_EQ(rig.log, expected);
  ASSERT_EQ(rig.events.size(), 3u);
  EXPECT_EQ(rig.events[0].intValue, 3);
  EXPECT_EQ(rig.events[0].stringValue, "left");
  EXPECT_NEAR(rig.bone("arm").rotation, 45, 1e-6);
}

TEST(AnimationState, OneLongStepStillReportsEveryLoop) {
  Rig rig;
  rig.state.setAnimation(0, "walk", true);
  // A single update has to walk through each loop it crosses. The event lies more than 0.25 s into
  // walk, so the fourth loop, 0.25 s old at 3.25 s, has not fired it yet.
  rig.step(3.25);
  std::vector<std::string> expected = {"start:walk",      "event:step", "complete:walk#1", "event:step",
                                       "complete:walk#2", "event:step", "complete:walk#3"};
  EXPECT_EQ(rig.log, expected);
}

// A loop whose length is no whole number of frames: the time of a loop's
// end, worked out again from the track time, lands a hair short of it.
TEST(AnimationState, ALoopOfAnyLengthCompletesOnceAndFiresItsEventsOnce) {
  auto text = skeletonio::readTextFile(testing::skeletonFixture("hero.json"));
  auto atlas = loadAtlas(testing::skeletonFixture("hero.atlas"));
  ASSERT_TRUE(text && atlas);
  auto root = nlohmann::json::parse(*text);
  for (double length : {0.3, 0.4, 0.7, 0.1, 1.0 / 3}) {
    SCOPED_TRACE(length);
    // Each pass replaces the animation in the parsed hero data, so only the length differs between
    // cases.
    root["animations"]["short"] = {
        {"bones", {{"arm", {{"rotate", {{{"time", 0}, {"angle", 0}}, {{"time", length}, {"angle", 30}}}}}}}},
        {"events", {{{"time", 0}, {"name", "step"}}}}};
    auto data = parseSkeletonJson(root, *atlas, testing::skeletonFixtureDir());
    ASSERT_TRUE(data);
    AnimationState state(data);
    int completes = 0, events = 0, lastLoop = 0;
    bool inOrder = true;
    state.notices().add([&](const AnimationNotice& n) {
      if (n.kind == AnimationNotice::Kind::Complete) {
        ++completes;
        // A loop reported twice or skipped breaks the count by one and clears the flag for good.
        inOrder = inOrder && n.loopCount == lastLoop + 1;
        lastLoop = n.loopCount;
      }
      if (n.kind == AnimationNotice::Kind::Event) ++events;
      return false;
    });
    ASSERT_TRUE(state.setAnimation(0, "short", true));
    const int frames = 300;  // 10 s
    // update alone raises the notices, so no skeleton is needed here.
    for (int i = 0; i < frames; ++i) state.update(kFrame);
    // 10 s of 0.3 s loops gives floor(33.33) = 33. The small addition keeps a quotient that should
    // be whole, such as 10 / 0.1, from dropping to 99 by rounding.
    const int loops = static_cast<int>(std::floor(frames * kFrame / length + 1e-9));
    // The tolerance of one is for a loop that ends right at 10 s, where summed frame times may
    // fall on either side.
    EXPECT_NEAR(completes, loops, 1);
    EXPECT_TRUE(inOrder) << "each loop completes once, in order";
    // One event more than completions, as the loop still running has already fired the one at its
    // start.
    EXPECT_NEAR(events, completes + 1, 1) << "the event at the start of each loop, once";
  }
}

TEST(AnimationState, QueuedAnimationStartsAfterTheDelay) {
  // A positive delay counts from the start of the previous entry. Zero means its end less the mix
  // time, 0.5 - 0.1 = 0.4, and a negative delay counts back from its end, 0.5 - 0.15 = 0.35.
  struct Case {
    const char* label;
    double mix;
    double delay;
    double expectedStart;
  };
  // jump lasts 0.5 s.
  const Case cases[] = {
      {"at the end", 0, 0, 0.5},
      {"after a positive delay from the previous start", 0, 0.2, 0.2},
      {"early by the mix time", 0.1, 0, 0.4},
      {"early by a negative delay", 0, -0.15, 0.35},
      {"delay longer than the previous entry", 0, 0.8, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig rig;
    rig.state.mixes().setMix("jump", "walk", c.mix);
    rig.state.setAnimation(0, "jump", false);
    ASSERT_TRUE(rig.state.addAnimation(0, "walk", true, c.delay));
    double seen = rig.runUntil("start:walk", 2);
    ASSERT_GT(seen, 0);
    // Taking off the time walk has already played gives the moment it began, free of the step
    // size.
    EXPECT_NEAR(seen - rig.state.current(0)->trackTime, c.expectedStart, 1e-9);
  }
}

TEST(AnimationState, QueuedAfterALoopWaitsForTheEndOfTheCurrentLoop) {
  Rig rig;
  rig.state.setAnimation(0, "walk", true);
  rig.step(1.3);
  // At 1.3 s walk is in its second loop, so the end that jump waits for is at 2.0 s, not the 1.0 s
  // already passed.
  rig.state.addAnimation(0, "jump", false, 0);
  double seen = rig.runUntil("start:jump", 4);
  EXPECT_NEAR(seen - rig.state.current(0)->trackTime, 2.0, 1e-9);
}

TEST(AnimationState, AddOnAnEmptyTrackWaitsForItsDelay) {
  Rig rig;
  rig.state.addAnimation(0, "jump", false, 0.25);
  rig.step(0.2);
  EXPECT_NEAR(rig.bone("body").y, 10, 1e-9);  // not applied while waiting
  rig.step(0.3);
  EXPECT_NEAR(rig.bone("body").y, 10 + 10, 1e-9);  // 0.25 s into jump: half way to 20
  EXPECT_EQ(rig.log, (std::vector<std::string>{"start:jump", "event:takeoff"}));
}

TEST(AnimationState, NoticesComeInOrderWithLoopCounts) {
  Rig rig;
  rig.state.setAnimation(0, "jump", false);
  rig.state.addAnimation(0, "walk", true, 0);
  // 65 frames are about 2.17 s, and jump takes the first 0.5 s of them.
  for (int i = 0; i < 65; ++i) rig.step(kFrame);  // jump, then about 1.67 s of walk
  std::vector<std::string> expected = {"start:jump", "event:takeoff", "complete:jump#1", "end:jump",
                                       "start:walk", "event:step",    "complete:walk#1", "event:step"};
  EXPECT_EQ(rig.log, expected);
  ASSERT_FALSE(rig.events.empty());
  EXPECT_DOUBLE_EQ(rig.events[0].floatValue, 1.5);
}

TEST(AnimationState, MixBlendsSharedPropertiesAndEndsTheOldEntryAfterTheMix) {
  Rig rig;
  rig.state.mixes().setMix("jump", "walk", 0.5);
  rig.state.setAnimation(0, "jump", false);
  rig.step(0.5);  // body up by 20
  rig.state.setAnimation(0, "walk", false);
  rig.step(0.25);  // half way through the mix
  // Jump holds the body 20 above its setup height of 10, and half of that is left midway through
  // the mix.
  EXPECT_NEAR(rig.bone("body").y, 10 + 10, 1e-9);
  EXPECT_NEAR(rig.bone("body").x, 1.25, 1e-9);       // walk's 2.5 at half weight over jump's 0
  EXPECT_NEAR(rig.bone("arm").rotation, 11.25, 1e-9);  // only walk keys it: half of 22.5 over setup
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "end:jump"), 0);
  // The mix reaches its full 0.5 s here, so the old entry ends now and walk alone sets the pose,
  // at 0.5 s into its own time.
  rig.step(0.25);
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "end:jump"), 1);
  EXPECT_NEAR(rig.bone("body").y, 10, 1e-9);
  EXPECT_NEAR(rig.bone("body").x, 5, 1e-9);
}

TEST(AnimationState, WhatOnlyTheOldEntryKeysFadesBackToTheSetupPose) {
  Rig rig;
  // No mix is set for walk to jump, so this default applies to the pair.
  rig.state.mixes().setDefaultMix(0.5);
  rig.state.setAnimation(0, "walk", false);
  rig.step(1);  // arm at 90, body x 10
  rig.state.setAnimation(0, "jump", false);
  rig.step(0.25);
  EXPECT_NEAR(rig.bone("arm").rotation, 45, 1e-9);
  EXPECT_NEAR(rig.bone("body").x, 5, 1e-9);
  // 0.55 s in all is past the mix, so the old pose must be gone entirely and not merely faint.
  rig.step(0.3);
  EXPECT_NEAR(rig.bone("arm").rotation, 0, 1e-9);
  EXPECT_NEAR(rig.bone("body").x, 0, 1e-9);
}

TEST(AnimationState, ReplacingWithoutMixLeavesNoTraceOfTheOldPose) {
  Rig rig;
  rig.state.setAnimation(0, "walk", false);
  rig.step(1);
  rig.state.setAnimation(0, "blink", false);
  rig.step(kFrame);
  // The test does not reset the skeleton itself. What the old entry had keyed must be put back to
  // the setup pose when the new one is applied, or the arm would stay at 90.
  EXPECT_NEAR(rig.bone("arm").rotation, 0, 1e-12);
  EXPECT_NEAR(rig.bone("body").x, 0, 1e-12);
  EXPECT_EQ(rig.log.back(), "start:blink");
}

TEST(AnimationState, HigherTracksOverrideWhatTheyKey) {
  Rig rig;
  rig.state.setAnimation(0, "walk", true);
  rig.state.setAnimation(1, "tick", true);
  rig.step(0.5);
  EXPECT_NEAR(rig.bone("arm").rotation, 0, 1e-9);  // tick holds 0 until its second key
  EXPECT_NEAR(rig.bone("body").x, 5, 1e-9);
  rig.state.clearTrack(1);
  EXPECT_EQ(rig.log.back(), "end:tick@1");
  // A step of no time applies the pose again without moving walk on, so the arm takes track 0's 45
  // degrees at the same 0.5 s.
  rig.step(0);
  EXPECT_NEAR(rig.bone("arm").rotation, 45, 1e-9);
}

TEST(AnimationState, SteppedAndFractionalBezierCurvesOfTheOlderLayout) {
  Rig rig;
  rig.state.setAnimation(0, "tick", false);
  rig.step(0.99);
  EXPECT_NEAR(rig.bone("arm").rotation, 0, 1e-12);
  // Now at 1.01 s, just past the second key: a stepped curve jumps to 60 at once with nothing in
  // between.
  rig.step(0.02);
  EXPECT_NEAR(rig.bone("arm").rotation, 60, 1e-9);
  rig.state.setAnimation(0, "ease", false);
  rig.step(0.5);
  double eased = rig.bone("arm").rotation;
  EXPECT_GT(eased, 1);
  EXPECT_LT(eased, 30);  // linear would be 40
}

TEST(AnimationState, SlotTimelinesChangeAttachmentsAndColours) {
  Rig rig;
  rig.state.setAnimation(0, "blink", false);
  rig.step(0.1);
  EXPECT_EQ(rig.skeleton.getAttachment("eyes"), "eyes-closed");
  const Color& c = rig.skeleton.findSlot("body")->color;
  EXPECT_NEAR(c.r, 1, 1e-9);
  EXPECT_NEAR(c.g, 0.75, 1e-9);
  // 0.1 s is a quarter of blink's 0.4 s, so alpha has gone a quarter of the way from 1 to 128/255,
  // to about 0.875.
  EXPECT_NEAR(c.a, 1 - 0.25 * (1 - 128 / 255.0), 1e-9);
  rig.step(0.2);
  EXPECT_EQ(rig.skeleton.getAttachment("eyes"), "eyes-open");
}

TEST(AnimationState, UnkeyedSlotColoursStayAsTheOwnerSetThem) {
  Rig rig;
  // A tint set by the owner must survive apply when no animation keys it, unlike bone values that
  // an ended entry had changed.
  rig.skeleton.findSlot("arm")->color = {0, 1, 0, 1};
  rig.state.setAnimation(0, "walk", true);
  rig.step(0.4);
  EXPECT_EQ(rig.skeleton.findSlot("arm")->color, (Color{0, 1, 0, 1}));
}

TEST(AnimationState, DrawOrderKeysMoveSlotsAndReturnToSetup) {
  Rig rig;
  rig.state.setAnimation(0, "swap", false);
  rig.step(0.1);
  // The list holds slot indices in drawing order, so slot 2 has moved in front of 0 and 1 in the
  // list.
  EXPECT_EQ(rig.skeleton.drawOrder(), (std::vector<int>{2, 0, 1}));
  rig.step(0.5);
  EXPECT_EQ(rig.skeleton.drawOrder(), (std::vector<int>{0, 1, 2}));
}

TEST(AnimationState, ListenersMayChangeTheStateFromANotice) {
  Rig rig;
  // Rig's own listener was added first, so the completion is in the log before this one swaps the
  // track in the middle of an update.
  rig.state.notices().add([&](const AnimationNotice& n) {
    if (n.kind == AnimationNotice::Kind::Complete && n.animation == "jump") rig.state.setAnimation(0, "walk", false);
    return false;
  });
  rig.state.setAnimation(0, "jump", false);
  for (int i = 0; i < 20; ++i) rig.step(kFrame);
  std::vector<std::string> expected = {"start:jump", "event:takeoff", "complete:jump#1", "end:jump", "start:walk"};
  EXPECT_EQ(rig.log, expected);
  EXPECT_EQ(rig.state.currentAnimation(0), "walk");
}

TEST(AnimationState, SetAnimationDropsTheQueueAndClearEndsTheEntry) {
  Rig rig;
  rig.state.setAnimation(0, "jump", false);
  rig.state.addAnimation(0, "walk", false, 0);
  rig.state.setAnimation(0, "blink", true);
  // Longer than jump's 0.5 s, so a queue that had survived would have started walk by now.
  rig.step(2);
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "start:walk"), 0);
  EXPECT_EQ(rig.state.currentAnimation(0), "blink");
  rig.state.clearTracks();
  // Clearing reports the end at once, without waiting for an update.
  EXPECT_EQ(rig.log.back(), "end:blink");
  EXPECT_EQ(rig.state.current(0), nullptr);
}

TEST(AnimationState, BadRequestsLeaveTheTrackAsItWas) {
  Rig rig;
  rig.state.setAnimation(0, "walk", true);
  LogCapture log;
  EXPECT_EQ(rig.state.setAnimation(0, "fly", false), nullptr);
  EXPECT_EQ(rig.state.addAnimation(0, "fly", false, 0), nullptr);
  EXPECT_EQ(rig.state.setAnimation(-1, "walk", false), nullptr);
  // kMaxTracks is the first index refused; the last usable track is one below it.
  EXPECT_EQ(rig.state.setAnimation(AnimationState::kMaxTracks, "walk", false), nullptr);
  EXPECT_TRUE(log.contains("no animation named fly"));
  EXPECT_TRUE(log.contains("out of range"));
  EXPECT_EQ(rig.state.currentAnimation(0), "walk");
  // Neither a time that is not a number nor a negative one may reach the track: one NaN added to
  // trackTime would stay there for good.
  rig.step(std::nan(""));
  rig.step(-1);
  EXPECT_DOUBLE_EQ(rig.state.current(0)->trackTime, 0);
}

}  // namespace
}  // namespace engine
