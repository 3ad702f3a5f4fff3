/*
 * Checks that skeleton JSON and an atlas become SkeletonData, and that a Skeleton built from it is
 * posed and bounded correctly. Data flows one way: bones, slots, skins, events and animations are
 * parsed, regions are resolved against the atlas, and the Skeleton derives world transforms and
 * vertices from the result. After a test changes a bone or the skeleton's own placement it must
 * call updateWorldTransform before reading world values. The last tests feed in broken input and
 * expect no data and a logged reason.
 */
#include "engine/skeleton/skeletonjson.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/skeleton/skeleton.h"
#include "fixtures.h"

namespace engine {
namespace {

using testing::loadFixture;
using testing::skeletonFixture;
using testing::skeletonFixtureDir;

void expectBox(const Bounds& b, double xMin, double yMin, double xMax, double yMax) {
  EXPECT_NEAR(b.xMin, xMin, 1e-9);
  EXPECT_NEAR(b.yMin, yMin, 1e-9);
  EXPECT_NEAR(b.xMax, xMax, 1e-9);
  EXPECT_NEAR(b.yMax, yMax, 1e-9);
}

TEST(SkeletonJson, ReadsBonesSlotsSkinsEventsAndAnimations) {
  auto data = loadFixture("hero");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->version, "3.8.99");
  ASSERT_EQ(data->bones.size(), 3u);
  // Parents are indices into the same list; here bone 2 hangs on bone 1.
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_DOUBLE_EQ(data->bones[2].length, 10);
  ASSERT_EQ(data->slots.size(), 3u);
  EXPECT_EQ(data->slots[2].blend, SlotBlend::Additive);
  EXPECT_NEAR(data->slots[2].color.a, 128 / 255.0, 1e-9);
  ASSERT_EQ(data->skins.size(), 2u);
  EXPECT_EQ(data->skins[0].name, "default");
  EXPECT_TRUE(data->findSkin("red"));
  // findEvent gives an index into events, not the event itself, so it has to be a known name
  // before it is used as a subscript.
  EXPECT_EQ(data->events[data->findEvent("step")].intValue, 3);
  EXPECT_EQ(data->events[data->findEvent("step")].stringValue, "left");
  ASSERT_TRUE(data->findAnimation("walk"));
  EXPECT_DOUBLE_EQ(data->findAnimation("walk")->duration, 1);
  EXPECT_DOUBLE_EQ(data->findAnimation("blink")->duration, 0.4);
}

TEST(SkeletonJson, SetupPoseWorldTransformsAndBounds) {
  Skeleton sk(loadFixture("hero"));
  Bone* arm = sk.findBone("arm");
  ASSERT_TRUE(arm);
  // No update has been called yet, so the constructor must already have worked out the setup pose.
  EXPECT_DOUBLE_EQ(arm->worldX, 10);
  EXPECT_DOUBLE_EQ(arm->worldY, 10);
  // body 20x10 around (0, 10); arm 10x4 from x 10 to 20 around y 10.
  expectBox(sk.bounds(), -10, 5, 20, 15);
  // The flip mirrors y about the skeleton's origin, so 5 to 15 becomes -15 to -5, and the move by
  // 100 takes x from -10 to 20 over to 90 to 120.
  sk.scaleY = -1;
  sk.x = 100;
  sk.updateWorldTransform();
  expectBox(sk.bounds(), 90, -15, 120, -5);
}

TEST(SkeletonJson, ChildBonesFollowRotationScaleAndShear) {
  Skeleton sk(loadFixture("hero"));
  Bone& body = *sk.findBone("body");
  body.rotation = 90;
  sk.updateWorldTransform();
  Bone& arm = *sk.findBone("arm");
  // The arm sits 10 along the body's x axis and the body is at (0, 10). Turned by 90 that axis
  // points up, which gives (0, 20).
  EXPECT_NEAR(arm.worldX, 0, 1e-9);
  EXPECT_NEAR(arm.worldY, 20, 1e-9);
  EXPECT_NEAR(arm.worldRotation(), 90, 1e-9);
  // Bones keep what was set on them, so the rotation is undone before scale is tried alone.
  body.rotation = 0;
  body.scaleX = 2;
  body.shearY = 0;
  sk.updateWorldTransform();
  EXPECT_NEAR(arm.worldX, 20, 1e-9);
  Point tip = arm.localToWorld({10, 0});
  // The parent's scale stretches the arm's own length too: 20 for its origin and 10 x 2 for the
  // tip.
  EXPECT_NEAR(tip.x, 40, 1e-9);
  body.scaleX = 1;
  body.shearX = 90;  // the x axis turns up, y stays
  sk.updateWorldTransform();
  EXPECT_NEAR(arm.worldX, 0, 1e-9);
  EXPECT_NEAR(arm.worldY, 20, 1e-9);
}

TEST(SkeletonJson, NewerLayoutWithMeshesAndRotatedTrimmedRegions) {
  auto data = loadFixture("hero4");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->pages.size(), 2u);
  Skeleton sk(data);
  std::vector<Point> pts;

  // Unweighted mesh: 8x8 square on the body bone at (0, 10).
  ASSERT_TRUE(sk.attachmentVertices(*sk.findSlot("cape"), pts));
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_NEAR(pts[0].x, -4, 1e-9);
  EXPECT_NEAR(pts[0].y, 6, 1e-9);
  EXPECT_NEAR(pts[2].x, 4, 1e-9);
  EXPECT_NEAR(pts[2].y, 14, 1e-9);
  EXPECT_EQ(sk.findSlot("cape")->attachment->page, 1);

  // Weighted mesh: body, half body and half arm, arm.
  ASSERT_TRUE(sk.attachmentVertices(*sk.findSlot("flag"), pts));
  // Three points, where the cape left four in the same vector: the call replaces the contents and
  // does not append.
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_NEAR(pts[0].x, 0, 1e-9);
  EXPECT_NEAR(pts[0].y, 10, 1e-9);
  // Half the weight on each bone puts this vertex midway between the body's x of 0 and the arm's
  // 10.
  EXPECT_NEAR(pts[1].x, 5, 1e-9);
  EXPECT_NEAR(pts[1].y, 11, 1e-9);
  EXPECT_NEAR(pts[2].x, 10, 1e-9);
  EXPECT_NEAR(pts[2].y, 10, 1e-9);

  // A region turned on its page keeps its shape and turns its page corners.
  const Attachment& arm = *sk.findSlot("arm")->attachment;
  // Corner 0 is the bottom-left and corner 2 the top-right, in the bone's own space. The turn on
  // the page must not show in these positions.
  EXPECT_NEAR(arm.corners[0].x, 0, 1e-9);
  EXPECT_NEAR(arm.corners[0].y, -2, 1e-9);
  // With a turn of 90 the region's x runs up the page and its downward axis runs right, so the
  // bottom-left lands at pixel (24, 10) and the top-right at (20, 0).
  EXPECT_NEAR(arm.cornerUVs[0].x, 24 / 64.0, 1e-12);  // bottom-left
  EXPECT_NEAR(arm.cornerUVs[0].y, 10 / 32.0, 1e-12);
  EXPECT_NEAR(arm.cornerUVs[2].x, 20 / 64.0, 1e-12);  // top-right
  EXPECT_NEAR(arm.cornerUVs[2].y, 0, 1e-12);

  // A stripped region draws only its packed part: 16x16 inside 20x24,
  // around the badge bone at (15, 10).
  ASSERT_TRUE(sk.attachmentVertices(*sk.findSlot("badge"), pts));
  // The full 20 x 24 image is centred on the bone, covering x 5 to 25 and y -2 to 22. The packed
  // part starts 2 from the left and 4 from the bottom, so it covers 7 to 23 and 2 to 18.
  EXPECT_NEAR(pts[0].x, 7, 1e-9);
  EXPECT_NEAR(pts[0].y, 2, 1e-9);
  EXPECT_NEAR(pts[2].x, 23, 1e-9);
  EXPECT_NEAR(pts[2].y, 18, 1e-9);
}

TEST(SkeletonJson, BonesThatIgnoreTheParentsRotationKeepTheirOwn) {
  Skeleton sk(loadFixture("hero4"));
  // The badge sits 5 along the arm. With the arm turned up it moves from (15, 10) to (10, 15), yet
  // its own angle stays 0.
  sk.findBone("arm")->rotation = 90;
  sk.updateWorldTransform();
  const Bone& badge = *sk.findBone("badge");
  EXPECT_NEAR(badge.worldX, 10, 1e-9);  // placed along the turned arm
  EXPECT_NEAR(badge.worldY, 15, 1e-9);
  EXPECT_NEAR(badge.worldRotation(), 0, 1e-9);
}

TEST(SkeletonJson, LinkedMeshSharesTheParentsGeometryWithItsOwnRegion) {
  auto data = loadFixture("hero4");
  ASSERT_TRUE(data);
  const Attachment* parent = data->defaultSkin().find(data->findSlot("cape"), "cape");
  // Looked up by the same slot and name as the parent, but in another skin.
  const Attachment* linked = data->findSkin("alt")->find(data->findSlot("cape"), "cape");
  ASSERT_TRUE(parent && linked);
  EXPECT_EQ(linked->type, AttachmentType::Mesh);
  EXPECT_EQ(linked->triangles, parent->triangles);
  EXPECT_EQ(linked->local.size(), parent->local.size());
  // The parent's region is on page 1, so sharing the geometry must not carry the page along.
  EXPECT_EQ(linked->page, 0);
  // uv (0, 1) of the parent is the bottom-left of the body region.
  EXPECT_NEAR(linked->uvs[0].x, 0, 1e-9);
  // The parent's fractions are mapped again through the linked mesh's own region, whose lower edge
  // is 10 pixels down a page 32 high.
  EXPECT_NEAR(linked->uvs[0].y, 10 / 32.0, 1e-9);
}

TEST(SkeletonJson, TimelinesOfBothLayoutsAreRead) {
  auto data = loadFixture("hero4");
  ASSERT_TRUE(data);
  const Animation& wave = *data->findAnimation("wave");
  ASSERT_EQ(wave.bones.size(), 2u);
  ASSERT_EQ(wave.colors.size(), 1u);
  EXPECT_EQ(wave.colors[0].channels.size(), 4u);
  // keys answers for one property of one bone, so a timeline for x says nothing about y.
  EXPECT_TRUE(wave.keys(Animation::boneProperty(data->findBone("body"), BoneProperty::X)));
  EXPECT_FALSE(wave.keys(Animation::boneProperty(data->findBone("body"), BoneProperty::Y)));
  // Absolute handles (4.x): the symmetric S-curve passes 45 at mid-time.
  double v = 0;
  for (const BoneTimeline& tl : wave.bones) {
    if (tl.properties[0] != BoneProperty::Rotate) continue;
    ASSERT_TRUE(tl.keys.evaluate(0.5, &v));
    EXPECT_NEAR(v, 45, 1e-6);
    ASSERT_TRUE(tl.keys.evaluate(0.2, &v));
    // A straight line to 90 would be at 90 x 0.2 = 18; the curve has to be more than a degree
    // behind it.
    EXPECT_LT(v, 18 - 1);
  }
}

// The message is a fragment that must occur in the log, so the case proves the reason and not
// merely a refusal.
struct BadSkeleton {
  const char* label;
  const char* json;
  const char* message;
};

// One region named hat: cases that use hat get past the region lookup to the fault they are about,
// and "cap" is sure to be missing.
const char* kAtlas = "page.png\nsize: 16,16\nhat\n  xy: 0, 0\n  size: 4, 4\n";

// Each text is valid JSON, so the refusal comes from the skeleton reader. Triangle index 3 is out
// of range because three vertices allow 0 to 2. A weighted vertex lists its bone count and then
// bone, x, y and weight for each, so 1,7,0,0,1 names bone 7 where bone 0 is the only one. An
// offset of 3 cannot fit a list of one slot.
const BadSkeleton kBadSkeletons[] = {
    {"not an object", "[]", "not a JSON object"},
    {"no bones", R"({"bones": []})", "no bones"},
    {"bones not a list", R"({"bones": {"root": {}}})", "no bones"},
    {"unknown parent", R"({"bones": [{"name": "a", "parent": "z"}]})", "unknown parent"},
    {"number as text", R"({"bones": [{"name": "a", "x": "1"}]})", "'x' is not a number"},
    {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "unknown bone"},
    {"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})", "bad colour"},
    {"missing region", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
       "skins": {"default": {"s": {"cap": {}}}}})", "no region cap"},
    {"skin of unknown slot", R"({"bones": [{"name": "a"}], "skins": {"default": {"q": {"hat": {}}}}})", "unknown slot"},
    {"mesh triangle out of range", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
       "skins": {"default": {"s": {"hat": {"type": "mesh", "uvs": [0,0,1,0,1,1], "triangles": [0,1,3],
       "vertices": [0,0,1,0,1,1]}}}}})", "bad triangle"},
    {"weights of unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
       "skins": {"default": {"s": {"hat": {"type": "mesh", "uvs": [0,0,1,0,1,1], "triangles": [0,1,2],
       "vertices": [1,7,0,0,1, 1,0,0,0,1, 1,0,0,0,1]}}}}})", "unknown bone"},
    {"keys out of order", R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate":
       [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})", "out of time order"},
    {"unknown event", R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"name": "boom"}]}}})",
     "unknown event"},
    {"unknown curve", R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate":
       [{"time": 0, "curve": "wobbly"}, {"time": 1}]}}}}})", "unknown curve"},
    {"draw order offset too far", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
       "animations": {"x": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 3}]}]}}})", "out of range"},
};

TEST(SkeletonJson, BadDataGivesNothingAndATaggedError) {
  auto atlas = parseAtlas(kAtlas);
  ASSERT_TRUE(atlas);
  for (const BadSkeleton& c : kBadSkeletons) {
    SCOPED_TRACE(c.label);
    // Made anew for each case, so an earlier message cannot satisfy a later check.
    LogCapture log;
    auto json = nlohmann::json::parse(c.json);
    EXPECT_FALSE(parseSkeletonJson(json, *atlas, "", "inline"));
    EXPECT_TRUE(log.contains("[Skeleton] - Error: malformed skeleton inline")) << log.text();
    EXPECT_TRUE(log.contains(c.message)) << log.text();
  }
}

TEST(SkeletonJson, BadFilesGiveNothingAndATaggedError) {
  struct Case {
    const char* skeleton;
    const char* atlas;
    const char* message;
  };
  // The first four pairs spoil one file each. The last pairs two files that can each be read but
  // do not fit together, so the fault appears when a region is looked up.
  const Case cases[] = {
      {"absent.json", "hero.atlas", "cannot read skeleton"},
      {"hero.json", "absent.atlas", "cannot read atlas"},
      {"broken.json", "hero.atlas", "not valid JSON"},
      {"hero.json", "broken.atlas", "malformed atlas"},
      {"missing-region.json", "hero.atlas", "no region hat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skeleton);
    LogCapture log;
    EXPECT_FALSE(loadSkeletonData(skeletonFixture(c.skeleton), skeletonFixture(c.atlas), skeletonFixtureDir()));
    EXPECT_TRUE(log.contains("[Skeleton] - Error:")) << log.text();
    EXPECT_TRUE(log.contains(c.message)) << log.text();
  }
}

TEST(SkeletonJson, PageSizeComesFromTheImageWhenTheAtlasLacksIt) {
  // The page has no size line, and region pixels cannot become page fractions without one.
  auto atlas = parseAtlas("hero.png\nbody\n  xy: 0, 0\n  size: 20, 10\n");
  ASSERT_TRUE(atlas);
  auto json = nlohmann::json::parse(R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a",
    "attachment": "body"}], "skins": {"default": {"s": {"body": {}}}}})");
  // The folder is where the page image is looked for; its 64 x 32 pixels fill in the absent size.
  auto data = parseSkeletonJson(json, *atlas, skeletonFixtureDir());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->pages[0].width, 64);
  EXPECT_EQ(data->pages[0].height, 32);
  LogCapture log;
  // The same atlas is passed again and still lacks a size, so the one found above was not stored
  // in it. With no image in the folder either, loading must fail.
  EXPECT_FALSE(parseSkeletonJson(json, *atlas, "/nowhere/"));
  EXPECT_TRUE(log.contains("gives no size for page hero.png"));
}

}  // namespace
}  // namespace engine
