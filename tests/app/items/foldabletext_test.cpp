// The fold-out narrated text panel: its layout, the 300 ms folding and
// unfolding on the virtual clock, and how its narration starts, stops and
// ends through the virtual sound device.
#include "app/core/booksystem/sceneitems/foldabletext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"
#include "itemstestsupport.h"

namespace zendra::testing {
namespace {

using Kind = engine::AudioLogEntry::Kind;

// The waits for the end of a narration are worked out from this length, so the recording and this
// number have to change together.
constexpr double kStoryMs = 1000;  // foldable/speech/en/story.wav
// Changes land on frame steps, so waits add one or two frames to the nominal time and time checks
// allow a frame of lateness.
constexpr double kFrame = engine::Runtime::kFrameMs;

// Both arguments are pasted in as raw XML, so they must be well formed. An empty speech gives an
// item without narration, while the default empty paragraph still produces a text object; only
// leaving the paragraph element out altogether gives none.
std::string foldable(const std::string& speech, const std::string& paragraph = "<paragraph/>") {
  return R"(<item type="foldabletext" path="foldable/">
      <foldedicon width="40" height="30">folded.png</foldedicon>
      <unfoldedicon width="40" height="30">unfolded.png</unfoldedicon>)" +
         paragraph + speech + "</item>";
}

// With English configured this resolves to foldable/speech/en/story.wav, the path the device log
// shows.
const std::string kStory = R"(<speech custompath="foldable/">story.wav</speech>)";

// Tests move time with env_.advance and read what was played or stopped from the device's log, so
// nothing here waits in real time.
class FoldableTextTest : public ::testing::Test {
 protected:
  // The member env_ is constructed before this body runs, so the engine exists by the time these
  // globals are made. Assigning fresh objects replaces whatever an earlier test left behind,
  // including its preloaded sounds.
  FoldableTextTest() {
    gConfig = std::make_unique<Config>("en");
    gConfig->init();
    _ = std::make_unique<Localize>();
    gSoundManager = std::make_unique<SoundManager>();
    gSoundManager->init();
  }

  std::shared_ptr<FoldableText> build(const std::string& xml) { return buildItem<FoldableText>(env_.engine(), xml); }
  engine::VirtualAudioBackend& device() { return *env_.engine().audio().virtualBackend(); }
  double now() { return env_.engine().runtime().now(); }
  // Times at which the device was told to do this to a file.
  std::vector<double> times(Kind kind, const std::string& file) {
    // Matches by the end of the path, so "story.wav" finds the full resource path. The times are
    // on the virtual clock, and an empty result means the device never got that order since the
    // log was last cleared.
    std::vector<double> at;
    for (const auto& e : device().entries(kind)) {
      if (e.file.ends_with(file)) at.push_back(e.time);
    }
    return at;
  }
  // Sends the event straight to the item's group instead of injecting a touch, so the item's
  // position on screen plays no part. The result tells whether a listener claimed the tap.
  static bool tap(FoldableText& item) { return item.pDisplayGroup->tap().dispatchUntilHandled(engine::TapEvent{}); }
  // Both icons are checked, so an item showing both or neither is neither open nor closed.
  static bool looksOpen(const FoldableText& item) {
    return item.pButton.unfolded->isVisible && !item.pButton.folded->isVisible;
  }
  static bool looksClosed(const FoldableText& item) {
    return item.pButton.folded->isVisible && !item.pButton.unfolded->isVisible;
  }
  // Lets the narration played at build run out and the fold that follows end.
  void waitUntilFolded() { env_.advance(kStoryMs + 100 + FoldableText::kAnimationMs + 2 * kFrame); }

  AppEnvironment env_{itemFixtures()};
};

TEST_F(FoldableTextTest, BuildsTheIconsOverAPanelThatOpensToTheirLeft) {
  auto item = build(foldable(kStory, R"(<paragraph fontsize="16">
      <translation language="en">One{linebreak}two</translation></paragraph>)"));
  ASSERT_TRUE(item && item->pText && item->pButton.folded && item->pButton.unfolded);
  EXPECT_EQ(item->pType, "foldabletext");
  EXPECT_NE(dynamic_cast<ActionTarget*>(item.get()), nullptr);

  const engine::Text& text = *item->pText;
  EXPECT_EQ(text.text(), "One\ntwo");
  EXPECT_EQ(text.wrapWidth(), 260) << "300 wide less two margins of 20";
  EXPECT_EQ(text.font(), "Arial");
  EXPECT_EQ(text.fontSize(), 16);
  EXPECT_EQ(text.align(), engine::TextAlign::Left);
  EXPECT_EQ(text.fill.a, 0) << "no colour: transparent";
  EXPECT_EQ(text.anchorX, 0);
  EXPECT_EQ(text.anchorY, 0);
  // The text is anchored at its top left corner, so minus half its width centres it across the
  // panel; the vertical offset does the same and then lifts it by another 20.
  EXPECT_DOUBLE_EQ(text.x, -text.width() / 2);
  EXPECT_DOUBLE_EQ(text.y, -text.height() / 2 - 20);

  const engine::Group& panel = *item->pFoldableGroup;
  ASSERT_EQ(panel.numChildren(), 2u);
  EXPECT_EQ(panel.child(0)->width(), 961) << "the background behind the text";
  EXPECT_EQ(panel.child(0)->height(), 195);
  EXPECT_EQ(panel.child(1).get(), item->pText.get());
  // With this set the anchor applies to the group as a whole, so anchorX 1 pins the right edge at
  // panel.x and a growing xScale extends the panel leftwards.
  EXPECT_TRUE(panel.anchorChildren);
  EXPECT_EQ(panel.anchorX, 1) << "anchored at its right edge";
  EXPECT_EQ(panel.anchorY, 0.5);
  EXPECT_EQ(panel.x, 20);
  EXPECT_EQ(panel.y, 20);
  EXPECT_DOUBLE_EQ(panel.xScale, FoldableText::kStartScale);

  const engine::Group& group = *item->pDisplayGroup;
  ASSERT_EQ(group.numChildren(), 3u);
  EXPECT_EQ(group.child(0).get(), item->pFoldableGroup.get());
  EXPECT_EQ(group.child(2).get(), item->pButton.unfolded.get()) << "the unfolded icon on top";
  EXPECT_EQ(item->pButton.folded->width(), 40);

  EXPECT_EQ(gSoundManager->getHandlerById("story.wav"), item->pSoundHandler) << "preloaded under its file name";
  // The clock has not been advanced since the environment was made, so narration started by the
  // build itself is logged at exactly 0.
  EXPECT_EQ(times(Kind::Play, "foldable/speech/en/story.wav"), std::vector<double>{0}) << "narrated at once";
  EXPECT_TRUE(item->isNarrating());
  EXPECT_TRUE(item->pButton.unfolded->isVisible);
  item->destroy();
}

TEST_F(FoldableTextTest, MarginsAndOffsetsOfTheParagraph) {
  struct Case {
    const char* attributes;
    double textWidth, x, y;
  };
  // Padding is taken off the width on both sides, 200 - 2 * 10 = 180, and also serves as the
  // panel's offset. A textoffset replaces that offset on its own axis only: in the second case x
  // becomes -30 while y stays 10 and the width is still 300 - 20 = 280.
  const Case cases[] = {
      {R"(padding="10" width="200")", 180, 10, 10},
      {R"(padding="10" textoffsetx="-30")", 280, -30, 10},
      {R"(textoffsety="7")", 260, 20, 7},
  };
  for (const Case& c : cases) {
    auto item = build(foldable("", std::string("<paragraph ") + c.attributes + "/>"));
    ASSERT_TRUE(item && item->pText) << c.attributes;
    EXPECT_EQ(item->pText->wrapWidth(), c.textWidth) << c.attributes;
    EXPECT_EQ(item->pFoldableGroup->x, c.x) << c.attributes;
    EXPECT_EQ(item->pFoldableGroup->y, c.y) << c.attributes;
    EXPECT_EQ(item->pText->text(), "") << "no translation: no text";
    item->destroy();
  }
}

TEST_F(FoldableTextTest, TheEndOfTheFirstNarrationFoldsTheItem) {
  auto item = build(foldable(kStory));
  ASSERT_TRUE(item);
  env_.advance(kStoryMs - 100);
  EXPECT_FALSE(item->pAnimating);
  EXPECT_TRUE(item->pButton.unfolded->isVisible);
  // 900 + 200 = 1100 ms, so the fold is about 100 ms into its 300. The icons have already swapped,
  // which shows that they change when folding starts, not when it ends.
  env_.advance(200);
  EXPECT_TRUE(item->pAnimating) << "folding";
  EXPECT_TRUE(looksClosed(*item));
  EXPECT_FALSE(item->isNarrating());
  env_.advance(FoldableText::kAnimationMs + kFrame);
  EXPECT_FALSE(item->pAnimating);
  EXPECT_FALSE(item->pFoldableGroup->isVisible);
  EXPECT_DOUBLE_EQ(item->pFoldableGroup->xScale, FoldableText::kFoldedScale);
  item->destroy();
}

TEST_F(FoldableTextTest, UnfoldsIn300msThenNarratesAndATapWhileOpeningDoesNothing) {
  auto item = build(foldable(kStory));
  ASSERT_TRUE(item);
  waitUntilFolded();
  ASSERT_FALSE(item->pAnimating);
  // Drops the play logged at build time, so the counts below cover only what the taps cause.
  device().clearLog();

  const double tappedAt = now();
  EXPECT_TRUE(tap(*item)) << "the tap is swallowed";
  EXPECT_TRUE(item->pAnimating);
  EXPECT_TRUE(item->pFoldableGroup->isVisible);
  EXPECT_TRUE(looksOpen(*item));

  env_.advance(150);
  const double halfway = item->pFoldableGroup->xScale;
  // Out-quad covers 1 - (1 - 0.5)^2 = 0.75 of the way at half time; the wide bounds leave room for
  // frame rounding.
  EXPECT_GT(halfway, 0.5) << "out-quad is past half way at half time";
  EXPECT_LT(halfway, 1);
  tap(*item);
  EXPECT_TRUE(item->pAnimating) << "still opening";
  EXPECT_TRUE(looksOpen(*item));
  EXPECT_TRUE(times(Kind::Play, "story.wav").empty()) << "no narration before the panel is open";

  // This brings the total to 300 ms and two frames after the first tap. Had the second tap
  // restarted the animation, it would still be running here.
  env_.advance(FoldableText::kAnimationMs - 150 + 2 * kFrame);
  EXPECT_FALSE(item->pAnimating);
  EXPECT_DOUBLE_EQ(item->pFoldableGroup->xScale, 1);
  const auto played = times(Kind::Play, "story.wav");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_GE(played[0], tappedAt + FoldableText::kAnimationMs);
  EXPECT_LE(played[0], tappedAt + FoldableText::kAnimationMs + kFrame);

  // A tap on the open panel folds it and silences the narration.
  tap(*item);
  EXPECT_TRUE(looksClosed(*item));
  EXPECT_EQ(times(Kind::Stop, "story.wav").size(), 1u);
  env_.advance(FoldableText::kAnimationMs + kFrame);
  EXPECT_FALSE(item->pAnimating);
  EXPECT_FALSE(item->pFoldableGroup->isVisible);
  item->destroy();
}

TEST_F(FoldableTextTest, ANarrationCutByAnotherVoiceFoldsAtOnceAndThatVoiceGoesOn) {
  auto item = build(foldable(kStory));
  ASSERT_TRUE(item);
  // The first narration has to be over, so that the one cut below is started by a tap and not by
  // the build.
  waitUntilFolded();
  tap(*item);
  env_.advance(FoldableText::kAnimationMs + 2 * kFrame);
  ASSERT_TRUE(item->isNarrating());

  ASSERT_TRUE(gSoundManager->preload("other", "foldable/speech/en/other.wav"));
  gSoundManager->playVoiceOff("other", true);
  // Checked without advancing the clock: the item must react within the playVoiceOff call itself,
  // not on a later frame.
  EXPECT_TRUE(item->pAnimating) << "folding at once";
  EXPECT_TRUE(looksClosed(*item));
  env_.advance(FoldableText::kAnimationMs + kFrame);
  EXPECT_FALSE(item->pFoldableGroup->isVisible);
  EXPECT_TRUE(times(Kind::Stop, "other.wav").empty()) << "folding leaves the other voice alone";
  EXPECT_TRUE(env_.engine().audio().isPlaying(SoundManager::pVoiceOffChannel));

  // Opened while the other voice speaks, the panel stays silent; closing it
  // does not cut that voice either.
  tap(*item);
  env_.advance(FoldableText::kAnimationMs + 2 * kFrame);
  // The same tap and wait led to narration earlier in this test; the difference now is that the
  // voice channel is taken.
  EXPECT_FALSE(item->isNarrating());
  tap(*item);
  EXPECT_TRUE(times(Kind::Stop, "other.wav").empty());
  item->destroy();
}

TEST_F(FoldableTextTest, AMissingNarrationLeavesASilentPanelThatStillFolds) {
  // Must exist before the item is built, because the missing file is reported during the build.
  engine::LogCapture log;
  auto item = build(foldable(R"(<speech custompath="foldable/">missing.wav</speech>)"));
  ASSERT_TRUE(item);
  EXPECT_TRUE(log.contains("missing.wav"));
  EXPECT_FALSE(item->pSoundHandler);
  EXPECT_TRUE(looksClosed(*item)) << "nothing narrates, so the item shows it is closed";

  tap(*item);
  env_.advance(FoldableText::kAnimationMs + 2 * kFrame);
  EXPECT_TRUE(looksOpen(*item));
  EXPECT_DOUBLE_EQ(item->pFoldableGroup->xScale, 1);
  tap(*item);
  env_.advance(FoldableText::kAnimationMs + kFrame);
  EXPECT_TRUE(looksClosed(*item));
  EXPECT_FALSE(item->pFoldableGroup->isVisible);
  // The log was never cleared, so this covers both the build and the full opening.
  EXPECT_TRUE(device().entries(Kind::Play).empty());
  item->destroy();
}

TEST_F(FoldableTextTest, NoCallbackReachesAnItemAfterItEnds) {
  // Destroyed while opening: the panel's animation and the narration's end
  // no longer reach it.
  auto destroyed = build(foldable(kStory));
  ASSERT_TRUE(destroyed);
  waitUntilFolded();
  tap(*destroyed);
  destroyed->destroy();
  EXPECT_FALSE(destroyed->pAnimating);
  EXPECT_FALSE(destroyed->pSoundManagerCallback);
  // Long enough for the opening to have finished and the narration to have started, had either
  // still been attached. The local pointer keeps the object alive, so its fields can be read after
  // destroy.
  env_.advance(FoldableText::kAnimationMs + 2 * kFrame);
  EXPECT_FALSE(destroyed->pAnimating);

  // Dropped without destroy while folding, with its group still shown.
  auto dropped = build(foldable(kStory));
  ASSERT_TRUE(dropped);
  // Keeps the display objects alive after the item is gone, so an animation still running on them
  // would have something to work on.
  engine::GroupPtr shown = dropped->pDisplayGroup;
  env_.advance(kStoryMs + 100);
  ASSERT_TRUE(dropped->pAnimating);
  dropped.reset();
  env_.advance(FoldableText::kAnimationMs + 2 * kFrame);
  // Sent by hand to run whatever listener might still be registered for the dropped item; one that
  // used its dead owner would fail here.
  env_.engine().runtime().events().app.dispatchEvent("soundManager", {{"handler", 1}, {"completed", true}});
  EXPECT_EQ(shown->numChildren(), 3u);
}

TEST_F(FoldableTextTest, ChangeTextAndRebuild) {
  auto item = build(foldable(""));
  ASSERT_TRUE(item && item->pText);
  item->changeText("Once upon a time");
  EXPECT_EQ(item->pText->text(), "Once upon a time");
  item->changeText(std::nullopt);
  EXPECT_EQ(item->pText->text(), "");

  auto bare = build(R"(<item type="foldabletext" path="foldable/">
      <foldedicon>folded.png</foldedicon><unfoldedicon>unfolded.png</unfoldedicon></item>)");
  ASSERT_TRUE(bare);
  // Without a text object this has to be a no-op, neither creating one nor dereferencing null.
  bare->changeText("ignored");
  EXPECT_FALSE(bare->pText) << "no paragraph, no text";

  tap(*item);
  ASSERT_TRUE(item->pAnimating);
  // Holding the old group keeps its address from being reused, so the comparison below is
  // meaningful, and lets isRemoved be read after the rebuild.
  engine::GroupPtr before = item->pDisplayGroup;
  engine::Group* holder = before->parent();
  const int index = holder->indexOf(before.get());
  item->rebuild();
  EXPECT_NE(item->pDisplayGroup, before);
  EXPECT_TRUE(before->isRemoved());
  EXPECT_EQ(holder->indexOf(item->pDisplayGroup.get()), index) << "in the old one's place";
  EXPECT_FALSE(item->pAnimating) << "a rebuilt item starts closed";
  EXPECT_EQ(item->pFoldableGroup->parent(), item->pDisplayGroup.get());
  // Shows that the tap listener was attached to the new group too, and that the interrupted
  // animation does not block it.
  EXPECT_TRUE(tap(*item));
  EXPECT_TRUE(item->pAnimating);
  item->destroy();
  bare->destroy();
}

}  // namespace
}  // namespace zendra::testing
