/*
 * Checks a skeletal display object from loading to drawing: bad files, bounds, batches, slot and
 * skin edits, and its clock. Tests build a fresh object through hero() or heroOptions(), so edits
 * to slots or skins do not carry over from one test to the next. Time is driven in two ways:
 * update() takes seconds directly, while an attached Runtime moves in milliseconds through step()
 * and advance(). The expected numbers follow from the hero fixture, so a change to that data
 * changes them too. Drawing is judged by the calls, vertices and texture requests that a
 * RecordingContext keeps.
 */
#include "engine/skeleton/skeletonobject.h"

#include <gtest/gtest.h>

#include "support/recordingcontext.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/display/stage.h"
#include "fixtures.h"

namespace engine {
namespace {

using testing::RecordingContext;
using testing::skeletonFixture;
using testing::skeletonFixtureDir;

SkeletonObject::Options heroOptions(const std::string& skin = "") {
  SkeletonObject::Options o;
  o.skeletonFile = skeletonFixture("hero.json");
  o.atlasFile = skeletonFixture("hero.atlas");
  o.imagesPath = skeletonFixtureDir();
  o.skin = skin;
  return o;
}

std::shared_ptr<SkeletonObject> hero(const std::string& skin = "") { return SkeletonObject::create(heroOptions(skin)); }

// Needs an animation on track 0, because the result of current(0) is dereferenced unchecked; call
// setAnimation first.
double trackTime(SkeletonObject& obj) { return obj.state().current(0)->trackTime; }

// A hero looping "walk" on the runtime's frames.
std::shared_ptr<SkeletonObject> walkingHero(Runtime& rt) {
  auto obj = hero();
  obj->attach(rt);
  obj->setAnimation(0, "walk", true);
  return obj;
}

TEST(SkeletonObject, BadFilesGiveAnEmptyObjectThatIgnoresEverything) {
  struct Case {
    const char* skeleton;
    const char* atlas;
  };
  // In each row just one name differs from the hero pair, so a failure can be put down to that
  // file.
  const Case cases[] = {
      {"absent.json", "hero.atlas"},
      {"hero.json", "absent.atlas"},
      {"broken.json", "hero.atlas"},
      {"hero.json", "broken.atlas"},
      {"missing-region.json", "hero.atlas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skeleton + std::string(" / ") + c.atlas);
    LogCapture log;
    // Asking for a skin as well makes creation cope with a skin name when there is no data to find
    // it in.
    SkeletonObject::Options o = heroOptions("red");
    o.skeletonFile = skeletonFixture(c.skeleton);
    o.atlasFile = skeletonFixture(c.atlas);
    auto obj = SkeletonObject::create(o);
    // A failed load still gives an object, not null. This has to be an ASSERT, since the lines
    // below dereference it.
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->empty());
    EXPECT_TRUE(log.contains("[Skeleton] - Error:"));
    EXPECT_EQ(obj->setAnimation(0, "walk", true), nullptr);
    EXPECT_EQ(obj->addAnimation(0, "walk", true, 0), nullptr);
    EXPECT_FALSE(obj->animationDuration("walk"));
    EXPECT_FALSE(obj->setAttachment("arm", "arm"));
    EXPECT_FALSE(obj->setSkin("red"));
    EXPECT_FALSE(obj->slotColor("arm"));
    EXPECT_EQ(obj->findBone("root"), nullptr);
    EXPECT_TRUE(obj->poseBounds().empty());
    obj->setToSetupPose();
    obj->update(1);
    // Declared after obj, so it is destroyed first while obj is still held here: the object's end
    // must not depend on a living runtime.
    Runtime rt;
    obj->attach(rt);
    rt.advance(200);
    RecordingContext ctx;
    obj->render(ctx, {}, 1);
    EXPECT_EQ(ctx.drawCount, 0u);
  }
}

TEST(SkeletonObject, PoseBoundsAreInTheDisplaysDownwardFrame) {
  auto stage = makeStage();
  auto obj = hero();
  ASSERT_FALSE(obj->empty());
  stage->insert(obj);
  obj->x = 100;
  obj->y = 50;
  // Local bounds leave out x and y. The negative y values lie above the origin, because y grows
  // downward on the display.
  Bounds local = obj->poseBounds();
  EXPECT_DOUBLE_EQ(local.xMin, -10);
  EXPECT_DOUBLE_EQ(local.yMin, -15);
  EXPECT_DOUBLE_EQ(local.xMax, 20);
  EXPECT_DOUBLE_EQ(local.yMax, -5);
  Bounds content = obj->contentBounds();
  // The object's position is now added: -10 + 100 = 90, and -15 + 50 = 35.
  EXPECT_DOUBLE_EQ(content.xMin, 90);
  EXPECT_DOUBLE_EQ(content.yMin, 35);
  // After "walk" the arm points up and the body has moved right by 10.
  obj->setAnimation(0, "walk", false);
  // One second is the full length of "walk", so this is its final pose; without looping it holds
  // there and does not wrap to the start.
  obj->update(1);
  Bounds posed = obj->poseBounds();
  // The posed values are compared with a tolerance, since a rotated corner can carry rounding
  // error.
  EXPECT_NEAR(posed.xMin, 0, 1e-9);
  EXPECT_NEAR(posed.xMax, 22, 1e-9);
  EXPECT_NEAR(posed.yMin, -20, 1e-9);
  EXPECT_NEAR(posed.yMax, -5, 1e-9);
}

TEST(SkeletonObject, DrawsAttachmentsInBatchesWithSlotColourAndBlend) {
  auto obj = hero();
  obj->x = 100;
  obj->y = 50;
  obj->alpha = 0.5;
  RecordingContext ctx;
  obj->render(ctx, {}, 1);
  // Three attachments give two calls, because neighbours with the same page and blend are merged
  // into one batch.
  ASSERT_EQ(ctx.calls.size(), 2u);
  EXPECT_EQ(ctx.requested.front(), skeletonFixtureDir() + "hero.png");
  // Body and eyes share page and blend; the arm adds.
  const auto& normal = ctx.calls[0];
  EXPECT_EQ(normal.blend, BlendMode::Normal);
  // Two quads: 2 x 6 indices over 2 x 4 vertices.
  EXPECT_EQ(normal.indices.size(), 12u);
  ASSERT_EQ(normal.vertices.size(), 8u);
  EXPECT_NEAR(normal.vertices[0].pos.x, 90, 1e-9);  // body's bottom-left, y flipped
  // The lower edge of the pose is at local y -5, so 50 - 5 = 45.
  EXPECT_NEAR(normal.vertices[0].pos.y, 45, 1e-9);
  EXPECT_NEAR(normal.vertices[0].uv.x, 0, 1e-12);
  EXPECT_NEAR(normal.vertices[0].uv.y, 10 / 32.0, 1e-12);
  EXPECT_NEAR(normal.vertices[0].color.a, 0.5, 1e-12);
  const auto& add = ctx.calls[1];
  EXPECT_EQ(add.blend, BlendMode::Add);
  // The arm's slot alpha of 128/255 is multiplied by the object's 0.5, giving about 0.251. The
  // body's slot is opaque and stays at 0.5.
  EXPECT_NEAR(add.vertices[0].color.a, 0.5 * 128 / 255.0, 1e-12);
  // Both batches use the same page, so the blend mode alone is what splits them.
  EXPECT_EQ(add.texture, normal.texture);
  EXPECT_NE(add.texture, nullptr);
}

TEST(SkeletonObject, NothingIsDrawnWithoutThePageImageOrWhenHidden) {
  auto obj = hero();
  RecordingContext missing;
  // The key must equal the requested path exactly, directory included, or the context would supply
  // the texture.
  missing.missing.insert(skeletonFixtureDir() + "hero.png");
  obj->render(missing, {}, 1);
  EXPECT_EQ(missing.drawCount, 0u);
  // A second context with nothing missing, so only isVisible can explain the lack of drawing.
  RecordingContext ctx;
  obj->isVisible = false;
  obj->render(ctx, {}, 1);
  EXPECT_EQ(ctx.drawCount, 0u);
}

TEST(SkeletonObject, SlotColoursAreReadSetAndDrawn) {
  auto obj = hero();
  EXPECT_EQ(*obj->slotColor("body"), (Color{1, 1, 1, 1}));
  ASSERT_TRUE(obj->setSlotColor("body", {1, 0, 0, 1}));
  EXPECT_EQ(*obj->slotColor("body"), (Color{1, 0, 0, 1}));
  RecordingContext ctx;
  obj->render(ctx, {}, 1);
  // Object alpha is untouched here, so the slot colour reaches the vertices unchanged.
  EXPECT_EQ(ctx.calls[0].vertices[0].color, (Color{1, 0, 0, 1}));
  LogCapture log;
  EXPECT_FALSE(obj->setSlotColor("tail", {1, 0, 0, 1}));
  EXPECT_FALSE(obj->slotColor("tail"));
  EXPECT_TRUE(log.contains("no slot named tail"));
}

TEST(SkeletonObject, AttachmentsAreReadAndChanged) {
  auto obj = hero();
  EXPECT_EQ(obj->getAttachment("eyes"), "eyes-open");
  EXPECT_TRUE(obj->setAttachment("eyes", "eyes-closed"));
  EXPECT_EQ(obj->getAttachment("eyes"), "eyes-closed");
  EXPECT_TRUE(obj->setAttachment("eyes", ""));
  EXPECT_EQ(obj->getAttachment("eyes"), "");
  RecordingContext ctx;
  obj->render(ctx, {}, 1);
  // Six indices are one quad, where the full normal batch has twelve.
  EXPECT_EQ(ctx.calls[0].indices.size(), 6u);  // body only
  LogCapture log;
  EXPECT_FALSE(obj->setAttachment("eyes", "monocle"));
  EXPECT_FALSE(obj->setAttachment("hat", "eyes-open"));
  // Both refused calls left the slot as it was.
  EXPECT_EQ(obj->getAttachment("eyes"), "");
  EXPECT_TRUE(log.contains("no attachment monocle for slot eyes"));
  EXPECT_TRUE(log.contains("no slot named hat"));
}

TEST(SkeletonObject, SkinsSwapAttachmentsAndResetSlots) {
  auto obj = hero();
  // Colour and attachment are both changed first, so that the reset done by setSkin can be seen.
  obj->setSlotColor("body", {0, 0, 1, 1});
  obj->setAttachment("eyes", "");
  ASSERT_TRUE(obj->setSkin("red"));
  EXPECT_EQ(*obj->slotColor("body"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(obj->getAttachment("eyes"), "eyes-open");  // the default skin fills in
  const Attachment* body = obj->findSlot("body")->attachment;
  ASSERT_TRUE(body);
  EXPECT_EQ(body->path, "body-red");
  LogCapture log;
  EXPECT_FALSE(obj->setSkin("blue"));
  // An unknown skin is refused as a whole: the red one stays in place.
  EXPECT_EQ(obj->findSlot("body")->attachment->path, "body-red");
  EXPECT_TRUE(log.contains("no skin named blue"));
  EXPECT_TRUE(obj->setSkin(""));
  EXPECT_EQ(obj->findSlot("body")->attachment->path, "body");
  // The skin option at creation must lead to the same attachment as a later setSkin call.
  EXPECT_EQ(hero("red")->findSlot("body")->attachment->path, "body-red");
}

TEST(SkeletonObject, DurationsAndCurrentAnimation) {
  auto obj = hero();
  EXPECT_DOUBLE_EQ(*obj->animationDuration("walk"), 1);
  EXPECT_DOUBLE_EQ(*obj->animationDuration("jump"), 0.5);
  // An unknown name gives no value, which differs from a duration of zero.
  EXPECT_FALSE(obj->animationDuration("fly"));
  // Tracks are independent: filling track 2 leaves track 0 without an animation.
  obj->setAnimation(2, "jump", false);
  EXPECT_EQ(obj->currentAnimation(2), "jump");
  EXPECT_EQ(obj->currentAnimation(0), "");
}

TEST(SkeletonObject, RuntimeFramesAdvanceByTheTimeBetweenThem) {
  Runtime rt;
  auto obj = hero();
  obj->attach(rt);
  obj->attach(rt);  // a second attach must not double the speed
  obj->setAnimation(0, "walk", false);
  rt.step();
  EXPECT_DOUBLE_EQ(trackTime(*obj), 0);  // a one-shot set at creation starts at its beginning
  rt.advance(500);
  EXPECT_NEAR(trackTime(*obj), 0.5, 1e-9);  // 500 ms after the first frame
  // The arm turns evenly from 0 to 90 degrees over the one second of "walk", so at 0.5 s it stands
  // at 45.
  EXPECT_NEAR(obj->findBone("arm")->rotation, 90 * trackTime(*obj), 1e-6);
}

TEST(SkeletonObject, PauseAndResumeContinueWithoutAJump) {
  Runtime rt;
  auto obj = walkingHero(rt);
  rt.advance(300);
  double before = trackTime(*obj);
  double rotation = obj->findBone("arm")->rotation;
  obj->pause();
  EXPECT_TRUE(obj->isPaused());
  rt.advance(10000);
  obj->update(5);  // the owner's own update waits too
  EXPECT_DOUBLE_EQ(trackTime(*obj), before);
  obj->resume();
  // The first frame after resume() only sets a new starting time. Otherwise the ten paused seconds
  // would be added in one jump.
  rt.step();
  EXPECT_DOUBLE_EQ(trackTime(*obj), before);
  EXPECT_DOUBLE_EQ(obj->findBone("arm")->rotation, rotation);
  rt.step();
  rt.step();
  rt.step();
  // kFrameMs is in milliseconds and trackTime in seconds, hence the division.
  EXPECT_NEAR(trackTime(*obj), before + 3 * Runtime::kFrameMs / 1000, 1e-9);
}

TEST(SkeletonObject, PauseAndResumeBetweenTwoFramesLoseNoTimeEither) {
  Runtime rt;
  auto obj = walkingHero(rt);
  rt.advance(200);
  double before = trackTime(*obj);
  obj->pause();
  obj->resume();
  // The clock has not moved since the pause, yet this frame still counts as the first after
  // resume() and adds nothing to the track.
  rt.step();
  EXPECT_DOUBLE_EQ(trackTime(*obj), before);
}

TEST(SkeletonObject, RemovalEndsThePerFrameUpdate) {
  Runtime rt;
  auto stage = makeStage();
  auto obj = walkingHero(rt);
  stage->insert(obj);
  int completes = 0;
  obj->notices().add([&](const AnimationNotice& n) {
    completes += n.kind == AnimationNotice::Kind::Complete;
    return false;
  });
  // The first frame adds no time, so 2000 ms would fall short of the second end. 2100 ms gets past
  // it and stays well before the third.
  rt.advance(2100);
  EXPECT_EQ(completes, 2);
  obj->removeSelf();
  double before = trackTime(*obj);
  rt.advance(2000);
  // After removal a direct update() is ignored as well, not just the runtime's frames.
  obj->update(1);
  EXPECT_DOUBLE_EQ(trackTime(*obj), before);
  EXPECT_EQ(completes, 2);
  obj->removeSelf();  // a second removal does nothing
}

}  // namespace
}  // namespace engine
