/*
 * Checks a display object that plays frame sequences from image sheets: when frames change, which
 * events it sends and what it draws. The SpriteTest fixture holds the one Runtime that serves as
 * clock, and make() hooks a listener to each sprite that records its events, with their time, in a
 * shared list. Nothing plays before play(), which shows the first frame and sends "began" at once;
 * step() and advance() then move the pass on. Tests that look at a later stretch clear the list
 * first. Drawing tests need no clock and read the vertices kept by a RecordingContext.
 */
#include "engine/sprite/sprite.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/display/group.h"
// The skeleton tests' recording context serves here too.
#include "support/recordingcontext.h"

namespace engine {
namespace {

using testing::RecordingContext;
using testing::FakeTexture;

// The cast is unchecked, so pass only textures that came from a RecordingContext.
const std::string& pathOf(const Texture* t) { return static_cast<const FakeTexture*>(t)->path; }

const std::string kDir = std::string(ZENDRA_FIXTURES_DIR) + "/sprite/";

// A sheet of n frames of 8 x 8, side by side.
ImageSheetPtr rowSheet(int n, const std::string& image = "row.png") {
  // For n = 4 the sheet is 32 wide, with frames at x = 0, 8, 16 and 24.
  nlohmann::ordered_json data{{"width", 8 * n}, {"height", 8}, {"frames", nlohmann::ordered_json::array()}};
  for (int i = 0; i < n; ++i) data["frames"].push_back({{"x", 8 * i}, {"y", 0}, {"width", 8}, {"height", 8}});
  return ImageSheet::fromJson(image, data, image);
}

// start counts sheet frames from 1. The defaults give a single forward pass at 15 frames a second;
// a loop count of 0 plays without end.
SpriteSequence seq(const std::string& name, int start, int count, double fps = 15, int loops = 1,
                   LoopDirection dir = LoopDirection::Forward) {
  SpriteSequence s;
  s.name = name;
  s.start = start;
  s.count = count;
  s.framesPerSecond = fps;
  s.loopCount = loops;
  s.loopDirection = dir;
  return s;
}

// One recorded event. The time is the runtime's clock in milliseconds, not the time since play(),
// so a test that starts later must subtract its own start.
struct Seen {
  std::string phase;
  std::string sequence;
  int frame;
  double time;
};

class SpriteTest : public ::testing::Test {
 protected:
  SpritePtr make(std::vector<SpriteSequence> sequences, ImageSheetPtr sheet = rowSheet(12)) {
    auto s = std::make_shared<Sprite>(runtime, std::move(sheet), std::move(sequences));
    listen(*s);
    return s;
  }
  void listen(Sprite& s) {
    // The listener captures the fixture, so a sprite that can still send events must not outlive
    // it.
    s.events().addEventListener("sprite", [this](const AppEvent& e) {
      seen.push_back({e.params["phase"], e.params["sequence"], e.params["frame"], runtime.now()});
      return false;
    });
  }
  // "phase:frame" of every event, in order.
  std::vector<std::string> trail() const {
    std::vector<std::string> out;
    for (const Seen& s : seen) out.push_back(s.phase + ":" + std::to_string(s.frame));
    return out;
  }
  // Gives the first match, or null. The pointer goes into the vector and may dangle once another
  // event is recorded, so use it before moving the clock again.
  const Seen* find(const std::string& phase) const {
    for (const Seen& s : seen) {
      if (s.phase == phase) return &s;
    }
    return nullptr;
  }

  Runtime runtime;
  std::vector<Seen> seen;
};

TEST_F(SpriteTest, APassEndsOnTheFrameAtItsExactLength) {
  struct Case {
    int count;
    double fps, time, endsAt;
  };
  // Length is count / fps: 12 / 15 s is 800 ms, 12 / 24 s is 500 ms and 3 / 30 s is 100 ms.
  const Case cases[] = {
      {12, 15, 0, 800},  // the default speed
      {12, 24, 0, 500},
      {3, 30, 0, 100},
      {4, 15, 90, 100},  // a time between frames ends on the first frame after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " frames ending at " + std::to_string(c.endsAt));
    seen.clear();
    SpriteSequence s = seq("run", 1, c.count, c.fps);
    // Zero leaves the length to count and speed. The 90 ms case replaces the 267 ms that 4 frames
    // at 15 a second would take.
    s.time = c.time;
    auto sprite = make({s});
    // The clock runs on from one case to the next, so the end is measured from here.
    double start = runtime.now();
    sprite->play();
    // Stops one runtime frame short and then takes a single step, so that an end that is too early
    // or too late both fail.
    runtime.advance(c.endsAt - Runtime::kFrameMs);
    EXPECT_EQ(find("ended"), nullptr) << "ended a frame early";
    EXPECT_TRUE(sprite->isPlaying());
    runtime.step();
    const Seen* ended = find("ended");
    ASSERT_NE(ended, nullptr) << "not ended on time";
    EXPECT_NEAR(ended->time - start, c.endsAt, 1e-6);
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_EQ(sprite->frame(), c.count);
    sprite->removeSelf();
  }
}

TEST_F(SpriteTest, TwelveFramesAtFifteenShowEachFrameForItsShare) {
  auto sprite = make({seq("walk", 1, 12)});
  sprite->play();
  runtime.advance(1000);
  // One "began", eleven "next" and one "ended".
  ASSERT_EQ(seen.size(), 13u);
  EXPECT_EQ(seen.front().phase, "began");
  EXPECT_EQ(seen.front().frame, 1);
  EXPECT_EQ(seen.front().sequence, "walk");
  for (int k = 2; k <= 12; ++k) {
    const Seen& s = seen[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(s.phase, "next");
    EXPECT_EQ(s.frame, k);
    // Frame k appears after k - 1 shares of 66.7 ms, for example frame 4 at 200 ms.
    EXPECT_NEAR(s.time, (k - 1) * 800.0 / 12, 1e-6);
  }
  EXPECT_EQ(seen.back().phase, "ended");
  // The last frame appears at about 733 ms and is held for its own share before the pass ends.
  EXPECT_NEAR(seen.back().time, 800, 1e-6);
}

TEST_F(SpriteTest, LoopDirectionsAndLoopCounts) {
  using D = LoopDirection;
  struct Case {
    D dir;
    int loops;
    // At a pass boundary "loop" takes the place of "next" and carries the first frame of the new
    // pass; after the final pass "ended" comes instead. A bounce shows the turning frame twice, so
    // "next:3" is followed by "loop:3".
    std::vector<std::string> expected;
  };
  // Three frames at 30 a second: one frame per runtime frame.
  const Case cases[] = {
      {D::Forward, 1, {"began:1", "next:2", "next:3", "ended:3"}},
      {D::Forward, 2, {"began:1", "next:2", "next:3", "loop:1", "next:2", "next:3", "ended:3"}},
      {D::Bounce, 2, {"began:1", "next:2", "next:3", "loop:3", "next:2", "next:1", "ended:1"}},
      {D::Bounce, 3,
       {"began:1", "next:2", "next:3", "loop:3", "next:2", "next:1", "loop:1", "next:2", "next:3", "ended:3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(loopDirectionName(c.dir)) + " x" + std::to_string(c.loops));
    seen.clear();
    auto sprite = make({seq("s", 1, 3, 30, c.loops, c.dir)});
    sprite->play();
    runtime.advance(1000);
    EXPECT_EQ(trail(), c.expected);
    EXPECT_FALSE(sprite->isPlaying());
    sprite->removeSelf();
  }
}

TEST_F(SpriteTest, EndlessLoopNeverEnds) {
  auto sprite = make({seq("idle", 1, 3, 30, 0)});
  sprite->play();
  runtime.advance(1000);  // ten passes
  int loops = 0;
  for (const Seen& s : seen) loops += s.phase == "loop";
  // A pass takes 100 ms, so boundaries fall at 100, 200 and so on up to 1000, the last one
  // included.
  EXPECT_EQ(loops, 10);
  EXPECT_EQ(find("ended"), nullptr);
  EXPECT_TRUE(sprite->isPlaying());
}

TEST_F(SpriteTest, PauseKeepsTheFrameAndTheTimeLeft) {
  auto sprite = make({seq("walk", 1, 12)});
  sprite->play();
  runtime.advance(300);
  EXPECT_EQ(sprite->frame(), 5);  // 300 ms at 66.7 ms a frame
  sprite->pause();
  EXPECT_FALSE(sprite->isPlaying());
  // Serves as a count here and later as the index of the first event after the pause.
  std::size_t before = seen.size();
  runtime.advance(5000);
  EXPECT_EQ(seen.size(), before);
  EXPECT_EQ(sprite->frame(), 5);

  double resumedAt = runtime.now();
  sprite->play();  // goes on: no second "began"
  EXPECT_EQ(seen.size(), before);
  runtime.advance(1000);
  const Seen* ended = find("ended");
  ASSERT_NE(ended, nullptr);
  // 800 ms in all less the 300 already played. The part of frame 5 that had run before the pause
  // is not played again.
  EXPECT_NEAR(ended->time - resumedAt, 500, 1e-6);
  // The frame shown at the pause is not shown twice.
  EXPECT_EQ(seen[before].frame, 6);
}

TEST_F(SpriteTest, PlayAfterTheEndStartsAgain) {
  auto sprite = make({seq("s", 1, 3, 30)});
  sprite->play();
  runtime.advance(200);
  seen.clear();
  sprite->play();
  // play() on a finished sequence goes back to the first frame at once, before the clock moves.
  EXPECT_EQ(sprite->frame(), 1);
  runtime.advance(200);
  EXPECT_EQ(trail(), (std::vector<std::string>{"began:1", "next:2", "next:3", "ended:3"}));
}

TEST_F(SpriteTest, SetSequenceSwitchesAndWaitsForPlay) {
  auto sprite = make({seq("a", 1, 4), seq("b", 5, 3, 30)});
  EXPECT_EQ(sprite->sequence(), "a");
  sprite->play();
  runtime.advance(100);
  EXPECT_TRUE(sprite->setSequence("b"));
  EXPECT_EQ(sprite->sequence(), "b");
  // frame() counts within the sequence and sheetFrame() within the sheet, so frame 1 of "b" is
  // sheet frame 5.
  EXPECT_EQ(sprite->frame(), 1);
  EXPECT_EQ(sprite->sheetFrame(), 5);
  EXPECT_FALSE(sprite->isPlaying());
  seen.clear();
  sprite->play();
  runtime.advance(100);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().phase, "began");
  EXPECT_EQ(seen.front().sequence, "b");
  // The three frames are over after 100 ms and the sprite rests on the last one: 5 + 2 = 7.
  EXPECT_EQ(sprite->sheetFrame(), 7);

  LogCapture log;
  EXPECT_FALSE(sprite->setSequence("c"));
  // A refused name leaves the current sequence selected.
  EXPECT_EQ(sprite->sequence(), "b");
  EXPECT_TRUE(log.contains("[Sprite] - Error: no sequence named \"c\""));
}

TEST_F(SpriteTest, SetFrameMovesThePass) {
  auto sprite = make({seq("walk", 1, 12)});
  // Set before the first play(), the frame becomes the starting point; play() does not rewind it.
  sprite->setFrame(10);
  EXPECT_EQ(sprite->frame(), 10);
  sprite->play();
  runtime.advance(1000);
  EXPECT_EQ(trail(), (std::vector<std::string>{"began:10", "next:11", "next:12", "ended:12"}));
  // Frames 10, 11 and 12 at 66.7 ms each make 200 ms.
  EXPECT_NEAR(find("ended")->time, 200, 1e-6);  // three frames left

  // While playing the pass goes on from the new frame.
  seen.clear();
  // The pass has ended, so this one starts again from frame 1 and not from 10.
  sprite->play();
  runtime.advance(100);
  double at = runtime.now();
  sprite->setFrame(11);
  runtime.advance(1000);
  // The chosen frame gets its full share from the moment of the call, so frames 11 and 12 take
  // about 133 ms.
  EXPECT_NEAR(find("ended")->time - at, 2 * 800.0 / 12, 1e-6);
}

TEST_F(SpriteTest, SetFrameOutOfRangeIsClamped) {
  auto sprite = make({seq("walk", 1, 12)});
  LogCapture log;
  sprite->setFrame(99);
  EXPECT_EQ(sprite->frame(), 12);
  sprite->setFrame(0);
  EXPECT_EQ(sprite->frame(), 1);
  EXPECT_TRUE(log.contains("[Sprite] - Error: frame 99 is outside sequence \"walk\""));
  // The property route takes a double and ends on a whole frame. 7.2 gives 7 by rounding as well
  // as by truncation, so this does not tell which is used.
  EXPECT_TRUE(sprite->setProperty("frame", 7.2));
  double f = 0;
  EXPECT_TRUE(sprite->getProperty("frame", f));
  EXPECT_EQ(f, 7);
}

TEST_F(SpriteTest, SetFrameOnABackwardPass) {
  auto sprite = make({seq("s", 1, 4, 30, 2, LoopDirection::Bounce)});
  sprite->play();
  runtime.advance(5 * Runtime::kFrameMs);  // 1 2 3 4 | 4 3: on the way back
  EXPECT_EQ(sprite->frame(), 3);
  // Must keep the direction of the pass: from frame 2 the next one is 1, where a forward pass
  // would go to 3.
  sprite->setFrame(2);
  EXPECT_EQ(sprite->frame(), 2);
  seen.clear();
  runtime.advance(1000);
  EXPECT_EQ(trail(), (std::vector<std::string>{"next:1", "ended:1"}));
}

TEST_F(SpriteTest, AnExplicitFrameList) {
  // The count of 0 does not matter once a frame list is given; numFrames() then comes from the
  // list's length.
  SpriteSequence s = seq("hop", 1, 0, 30);
  s.frames = {4, 2, 2, 1};
  auto sprite = make({s});
  // The first entry of the list is on show before play().
  std::vector<int> shown{sprite->sheetFrame()};
  sprite->play();
  for (int i = 0; i < 3; ++i) {
    runtime.step();
    shown.push_back(sprite->sheetFrame());
  }
  EXPECT_EQ(shown, (std::vector<int>{4, 2, 2, 1}));
  EXPECT_EQ(sprite->numFrames(), 4);
  runtime.step();
  // Events carry the position in the list, not the sheet frame, so the repeated 2 still counts up
  // as "next:2" and "next:3".
  EXPECT_EQ(trail(), (std::vector<std::string>{"began:1", "next:2", "next:3", "next:4", "ended:4"}));
}

TEST_F(SpriteTest, AChainStartedFromTheEndedEventRuns) {
  auto sprite = make({seq("jump", 1, 3, 30), seq("idle", 4, 2, 30)});
  sprite->events().addEventListener("sprite", [&](const AppEvent& e) {
    if (e.params["phase"] == "ended" && e.params["sequence"] == "jump") {
      // setSequence() leaves the sprite stopped, so play() has to follow. Both run while the
      // "ended" event is still being sent, and the sprite must not undo the new pass when the
      // listener returns.
      sprite->setSequence("idle");
      sprite->play();
    }
    return false;
  });
  sprite->play();
  runtime.advance(1000);
  std::vector<std::string> order;
  for (const Seen& s : seen) order.push_back(s.sequence + " " + s.phase + ":" + std::to_string(s.frame));
  // The recording listener was added first, in make(), so "jump ended" is noted before this
  // listener sets off "idle began".
  EXPECT_EQ(order, (std::vector<std::string>{"jump began:1", "jump next:2", "jump next:3", "jump ended:3",
                                             "idle began:1", "idle next:2", "idle ended:2"}));
}

TEST_F(SpriteTest, ARemovedSpriteSendsNothingMore) {
  auto parent = std::make_shared<Group>();
  // Endless, so only the removal can be the reason that events stop.
  auto sprite = make({seq("idle", 1, 3, 30, 0)});
  parent->insert(sprite);
  sprite->play();
  runtime.advance(100);
  std::size_t before = seen.size();
  sprite->removeSelf();
  EXPECT_FALSE(sprite->isPlaying());
  runtime.advance(1000);
  EXPECT_EQ(seen.size(), before);
  sprite->play();  // refused: it has ended
  runtime.advance(100);
  EXPECT_EQ(seen.size(), before);
}

TEST_F(SpriteTest, RemovalFromItsOwnEventStopsIt) {
  auto parent = std::make_shared<Group>();
  // A shared pointer in the listener would form a cycle, with the sprite holding the listener and
  // the listener the sprite, and it would never be freed.
  std::weak_ptr<Sprite> weak;
  {
    // This handle ends with the block, which leaves the parent group to keep the sprite alive
    // while the clock runs.
    auto sprite = make({seq("idle", 1, 3, 30, 0)});
    parent->insert(sprite);
    sprite->events().addEventListener("sprite", [&](const AppEvent& e) {
      if (e.params["phase"] == "next") {
        // lock() holds the sprite until removeSelf() has returned, even when the parent gives up
        // its share during the call.
        if (auto s = weak.lock()) s->removeSelf();
      }
      return false;
    });
    weak = sprite;
    sprite->play();
  }
  runtime.advance(1000);
  EXPECT_EQ(trail(), (std::vector<std::string>{"began:1", "next:2"}));
  EXPECT_TRUE(weak.expired());  // nothing kept it alive
}

TEST_F(SpriteTest, AnEmptySheetDrawsNothingAndNeverFails) {
  LogCapture log;
  auto sheet = ImageSheet::load(kDir + "walk.png", kDir + "absent.json");
  // With neither sequences nor frames no "default" sequence is made, so the calls below have
  // nothing to act on and must simply return.
  auto bare = make({}, sheet);
  EXPECT_EQ(bare->numFrames(), 0);
  EXPECT_EQ(bare->frame(), 0);
  EXPECT_EQ(bare->sequence(), "");
  bare->play();
  bare->setFrame(3);
  EXPECT_FALSE(bare->setSequence("x"));
  EXPECT_FALSE(bare->isPlaying());

  // Sequences over an empty sheet still keep time; they only show nothing.
  auto timed = make({seq("walk", 1, 3, 30)}, sheet);
  timed->play();
  runtime.advance(100);
  EXPECT_NE(find("ended"), nullptr);

  RecordingContext ctx;
  for (const SpritePtr& s : {bare, timed}) {
    s->render(ctx, Matrix{}, 1);
    EXPECT_TRUE(s->selfBounds().empty());
    EXPECT_EQ(s->width(), 0);
    EXPECT_EQ(s->height(), 0);
  }
  EXPECT_TRUE(ctx.calls.empty());
  // No texture is even asked for, since there is no frame to draw from it.
  EXPECT_TRUE(ctx.requested.empty());
}

TEST_F(SpriteTest, AMissingTextureDrawsNothing) {
  auto sprite = make({seq("walk", 1, 4)}, rowSheet(4, "gone.png"));
  RecordingContext ctx;
  // The sheet and its frames are good here; only the texture lookup fails, so render() has to
  // check that result too.
  ctx.missing.insert("gone.png");
  sprite->render(ctx, Matrix{}, 1);
  EXPECT_TRUE(ctx.calls.empty());
}

TEST_F(SpriteTest, SizeAndBoundsAreTheFramesSourceSize) {
  auto sheet = ImageSheet::load(kDir + "walk.png", kDir + "trimmed.json");
  auto sprite = make({seq("t", 1, 2)}, sheet);
  EXPECT_EQ(sprite->width(), 8);
  sprite->setFrame(2);
  EXPECT_EQ(sprite->width(), 10);
  EXPECT_EQ(sprite->height(), 12);
  Bounds b = sprite->selfBounds();
  // The anchor is in the centre unless changed, so the 10 x 12 box runs from -5 to 5 and from -6
  // to 6.
  EXPECT_EQ(b.xMin, -5);
  EXPECT_EQ(b.yMin, -6);
  EXPECT_EQ(b.xMax, 5);
  EXPECT_EQ(b.yMax, 6);

  sprite->anchorX = 0;
  sprite->anchorY = 1;
  sprite->x = 100;
  sprite->y = 50;
  b = sprite->contentBounds();
  // Anchor (0, 1) puts the box's bottom-left corner on (100, 50), so it reaches right to 110 and
  // up to 38.
  EXPECT_EQ(b.xMin, 100);
  EXPECT_EQ(b.yMin, 38);
  EXPECT_EQ(b.xMax, 110);
  EXPECT_EQ(b.yMax, 50);
  EXPECT_TRUE(sprite->hitTest({105, 45}));
  // y = 55 is below the bottom edge at 50.
  EXPECT_FALSE(sprite->hitTest({105, 55}));
}

TEST_F(SpriteTest, DrawsTheTrimmedFrameInsideItsBox) {
  auto sheet = ImageSheet::load(kDir + "walk.png", kDir + "trimmed.json");
  auto sprite = make({seq("t", 1, 2)}, sheet);
  sprite->setFrame(2);
  sprite->x = 100;
  sprite->y = 50;
  RecordingContext ctx;
  sprite->render(ctx, Matrix{}, 1);
  ASSERT_EQ(ctx.calls.size(), 1u);
  const auto& d = ctx.calls[0];
  EXPECT_EQ(pathOf(d.texture), kDir + "walk.png");
  // Two triangles that share the diagonal from corner 0, top left, to corner 2, bottom right.
  EXPECT_EQ(d.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  // The 10 x 12 box is centred on (100, 50); the 6 x 4 picture sits 3, 2 in.
  const Point pos[] = {{98, 46}, {98, 50}, {104, 50}, {104, 46}};
  // The corners go top left, bottom left, bottom right, top right. On the 16 x 16 sheet the
  // picture spans 8 to 14 across and 0 to 4 down, so u is 0.5 to 0.875 and v is 0 to 0.25.
  const Point uv[] = {{0.5, 0}, {0.5, 0.25}, {0.875, 0.25}, {0.875, 0}};
  ASSERT_EQ(d.vertices.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.vertices[i].pos, pos[i]) << "corner " << i;
    EXPECT_EQ(d.vertices[i].uv, uv[i]) << "corner " << i;
  }
}

TEST_F(SpriteTest, DrawingHonoursTintAlphaAndBlend) {
  auto sprite = make({seq("walk", 1, 4)}, rowSheet(4));
  sprite->fill = {1, 0.5, 0.25, 0.8};
  sprite->alpha = 0.5;
  sprite->blendMode = BlendMode::Add;
  RecordingContext ctx;
  sprite->render(ctx, Matrix{}, 1);
  ASSERT_EQ(ctx.calls.size(), 1u);
  EXPECT_EQ(ctx.calls[0].blend, BlendMode::Add);
  for (const Vertex& v : ctx.calls[0].vertices) {
    EXPECT_DOUBLE_EQ(v.color.r, 1);
    EXPECT_DOUBLE_EQ(v.color.g, 0.5);
    EXPECT_DOUBLE_EQ(v.color.b, 0.25);
    // The fill's alpha times the object's: 0.8 x 0.5 = 0.4. Red, green and blue are not multiplied
    // by it.
    EXPECT_DOUBLE_EQ(v.color.a, 0.4);
  }
  sprite->isVisible = false;
  sprite->render(ctx, Matrix{}, 1);
  // The same context is used again, so a count that stays at one shows that the hidden sprite
  // added nothing.
  EXPECT_EQ(ctx.calls.size(), 1u);
}

TEST_F(SpriteTest, EachSequenceDrawsFromItsOwnSheet) {
  SpriteSequence other = seq("other", 2, 1);
  // A sheet on the sequence takes the place of the sprite's own, and start then counts frames in
  // that sheet.
  other.sheet = rowSheet(2, "other.png");
  auto sprite = make({seq("main", 1, 1), other}, rowSheet(4, "main.png"));
  RecordingContext ctx;
  sprite->render(ctx, Matrix{}, 1);
  sprite->setSequence("other");
  sprite->render(ctx, Matrix{}, 1);
  ASSERT_EQ(ctx.calls.size(), 2u);
  EXPECT_EQ(pathOf(ctx.calls[0].texture), "main.png");
  EXPECT_EQ(pathOf(ctx.calls[1].texture), "other.png");
  // Frame 2 of a 16-pixel sheet starts half-way across.
  EXPECT_DOUBLE_EQ(ctx.calls[1].vertices[0].uv.x, 0.5);
}

TEST_F(SpriteTest, TheTextureSizeServesASheetOfUnknownSize) {
  // The table leaves out width and height, so texture coordinates must wait for the size of the
  // texture at draw time.
  nlohmann::ordered_json data{{"frames", {{{"x", 16}, {"y", 8}, {"width", 16}, {"height", 8}}}}};
  auto sheet = ImageSheet::fromJson("unknown.png", data, "unknown.json");
  auto sprite = make({}, sheet);
  EXPECT_EQ(sprite->sequence(), "default");
  RecordingContext ctx;  // stand-in textures are 64 x 32
  sprite->render(ctx, Matrix{}, 1);
  ASSERT_EQ(ctx.calls.size(), 1u);
  // 16 / 64 and 8 / 32 both give 0.25; the far corner is (32 / 64, 16 / 32).
  EXPECT_EQ(ctx.calls[0].vertices[0].uv, (Point{0.25, 0.25}));
  EXPECT_EQ(ctx.calls[0].vertices[2].uv, (Point{0.5, 0.5}));
}

TEST_F(SpriteTest, WithoutSequencesOneCoversTheWholeSheet) {
  auto sprite = make({}, rowSheet(5));
  EXPECT_EQ(sprite->sequence(), "default");
  EXPECT_EQ(sprite->numFrames(), 5);
  sprite->play();
  runtime.advance(400);  // 5 frames at 15 a second, endless
  // One pass lasts 333 ms, and 400 ms is enough for the first "loop" but not for a second at 667
  // ms.
  EXPECT_NEAR(find("loop")->time, 5 * 1000.0 / 15, 1e-6);
}

TEST_F(SpriteTest, DuplicateAndEmptySequencesAreLeftOut) {
  LogCapture log;
  auto sprite = make({seq("a", 1, 2), seq("a", 3, 2), seq("none", 1, 0)});
  ASSERT_EQ(sprite->sequences().size(), 1u);
  // A start of 1 shows that the first "a" was kept and the one starting at 3 dropped.
  EXPECT_EQ(sprite->sequences()[0].start, 1);
  EXPECT_TRUE(log.contains("a second sequence named \"a\""));
  EXPECT_TRUE(log.contains("sequence \"none\" has no frames"));
}

}  // namespace
}  // namespace engine
