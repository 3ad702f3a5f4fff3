// Text, button, animation and emitter items: their timings, filters,
// files and the action callbacks that reach them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/booksystem/sceneitems/animation.h"
#include "app/core/booksystem/sceneitems/button.h"
#include "app/core/booksystem/sceneitems/speechbutton.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/emitter.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/booksystem/sceneitems/textfielditem.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/globals.h"
#include "app/core/libs/particledesigner.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"
#include "itemstestsupport.h"

namespace zendra::testing {
namespace {

using engine::TouchPhase;
// Tolerance for timings: an event due between two frames is only seen on the next one.
constexpr double kFrame = engine::Runtime::kFrameMs;

// Parameters travel as text, numbers included, and their position gives them their meaning: {"a",
// "500", "b"} asks for sequence a after 500 ms, then b. The vector is taken by value, so its
// strings can be moved out without touching the caller's.
ActionRecord record(std::vector<std::string> texts) {
  ActionRecord r;
  for (auto& t : texts) r.params.emplace_back(std::move(t));
  return r;
}

// ---------------------------------------------------------------- registry

TEST(ItemTypes, EachTypeBuildsItsClassAndReachesItsCallbacksThroughActionTarget) {
  AppEnvironment env(itemFixtures());
  ItemRegistry registry;
  registerCoreItems(registry);
  struct Case {
    const char* xml;
    const char* pType;
  };
  // The type in the XML selects the class, while pType is the name the object gives itself. The
  // two can differ: "textfielditem" builds an item that calls itself "textfield".
  const Case cases[] = {
      {R"(<item type="simpletext"/>)", "simpletext"},
      {R"(<item type="textfielditem"/>)", "textfield"},
      {R"(<item type="elasticbutton">button.png</item>)", "elasticbutton"},
      {R"(<item type="button" width="10" height="10"/>)", "button"},
      {R"(<item type="speechbutton"/>)", "speechbutton"},
      {R"(<item type="animation"/>)", "animation"},
      {R"(<item type="spineobject"/>)", "spineobject"},
      {R"(<item type="emitter">effects/bare</item>)", "emitter"},
  };
  engine::LogCapture quiet;
  for (const Case& c : cases) {
    auto item = registry.createFor(*element(c.xml));
    ASSERT_TRUE(item) << c.xml;
    EXPECT_EQ(item->pType, c.pType);
    EXPECT_NE(dynamic_cast<ActionTarget*>(item.get()), nullptr) << c.xml;
  }

  // "startEmitter", "pauseEmitter" and "stopEmitter" as the callbacks call them.
  auto emitter = buildItem<EmitterItem>(env.engine(), R"(<item type="emitter">effects/bare</item>)");
  ASSERT_TRUE(emitter && emitter->pEmitter);
  // Going through the base reference checks that the overrides are reached, which calls on
  // EmitterItem itself would not prove.
  ActionTarget& target = *emitter;
  // Pausing comes first so that Playing, checked next, can only be the result of start.
  target.pause();
  EXPECT_EQ(emitter->pEmitter->state(), engine::Emitter::State::Paused);
  target.start();
  EXPECT_EQ(emitter->pEmitter->state(), engine::Emitter::State::Playing);
  target.stop();
  EXPECT_EQ(emitter->pEmitter->state(), engine::Emitter::State::Stopped);
}

// ---------------------------------------------------------- elastic button

class ElasticButtonItemTest : public ::testing::Test {
 protected:
  // The button is moved to 300, 300 because touch() always presses there. No delay is passed to
  // setCallback, so the tests see the default one, and each call is logged with its time.
  ElasticButtonItemTest() {
    button_ = buildItem<ElasticButtonItem>(env_.engine(), R"(<item type="elasticbutton" width="100" height="100">button.png</item>)");
    button_->pDisplayGroup->x = 300;
    button_->pDisplayGroup->y = 300;
    button_->setCallback([this] { calls_.push_back(now()); });
  }
  double now() { return env_.engine().runtime().now(); }
  // Steps the runtime once after injecting, so the checks that follow see the state after the
  // frame that handled the touch.
  void touch(TouchPhase phase) {
    env_.engine().input().injectTouch(phase, 300, 300);
    env_.engine().runtime().step();
  }

  // Declared before the button, so on teardown the button is released while the engine still
  // exists.
  AppEnvironment env_{itemFixtures()};
  std::shared_ptr<ElasticButtonItem> button_;
  std::vector<double> calls_;
};

TEST_F(ElasticButtonItemTest, ASecondPressWithinTheDelayCancelsTheFirstCallback) {
  touch(TouchPhase::Began);
  EXPECT_DOUBLE_EQ(button_->pDisplayGroup->xScale, 0.8);
  EXPECT_DOUBLE_EQ(button_->pDisplayGroup->yScale, 0.7);
  touch(TouchPhase::Ended);
  // 200 ms is less than the 300 ms delay, so the first callback is still pending when the second
  // press arrives.
  env_.advance(200);
  touch(TouchPhase::Began);
  touch(TouchPhase::Ended);
  const double secondRelease = now();
  // Far beyond both delays and the spring back, so a first callback that had survived would show
  // up as a second entry.
  env_.advance(2000);
  ASSERT_EQ(calls_.size(), 1u);
  // The delay counts from the last release and not from the press. The callback may come up to one
  // frame late, and the 1e-9 absorbs rounding in the summed frame times.
  EXPECT_GE(calls_[0] - secondRelease, 300);
  EXPECT_LT(calls_[0] - secondRelease, 300 + kFrame + 1e-9);
  EXPECT_DOUBLE_EQ(button_->pDisplayGroup->xScale, 1) << "springs back";
}

TEST_F(ElasticButtonItemTest, ACancelledTouchStillCallsBackAndDestroyDropsAPendingCallback) {
  touch(TouchPhase::Began);
  // A cancelled touch counts as a release here, so the callback is scheduled just as after Ended.
  touch(TouchPhase::Cancelled);
  env_.advance(400);
  EXPECT_EQ(calls_.size(), 1u);

  // The second argument replaces the default delay. At 1000 ms the callback is still pending when
  // destroy comes at about 500, and the later wait passes the moment it was due.
  button_->setCallback([this] { calls_.push_back(now()); }, 1000);
  touch(TouchPhase::Began);
  touch(TouchPhase::Ended);
  env_.advance(500);
  button_->destroy();
  env_.advance(1000);
  EXPECT_EQ(calls_.size(), 1u) << "destroy cancels the pending callback";
}

TEST(ButtonItemTest, CentredOnTheOriginWithImagesFromTheLayersFolderOrItsLabelOnly) {
  AppEnvironment env(itemFixtures());
  // The labels below are translations, so the global localiser is set up before the items are
  // built.
  _ = std::make_unique<Localize>();
  auto pictured = buildItem<ButtonItem>(env.engine(), R"(<item type="button" width="80" height="40" path="elsewhere/">
      <btnimage>button.png</btnimage><btnlabel><translation language="en">Go</translation></btnlabel></item>)");
  // Without a btnimage element the button falls back to drawing its label alone.
  auto plain = buildItem<ButtonItem>(env.engine(), R"(<item type="button" width="80" height="40">
      <btnlabel><translation language="en">Go</translation></btnlabel></item>)");
  ASSERT_TRUE(pictured && pictured->pMainObj && plain && plain->pMainObj);
  EXPECT_TRUE(pictured->pMainObj->usesPictures()) << "the item's own @path does not move the images";
  EXPECT_FALSE(plain->pMainObj->usesPictures());
  EXPECT_EQ(plain->pMainObj->label().text(), "Go");
  // A button centred on the origin has bounds that cancel out: an 80 wide one reaching from -40 to
  // 40 gives 0.
  auto bounds = pictured->pMainObj->contentBounds();
  EXPECT_NEAR((bounds.xMin + bounds.xMax) / 2, 0, 1e-9);
  EXPECT_NEAR((bounds.yMin + bounds.yMax) / 2, 0, 1e-9);
  plain->setEnabled(false);
  EXPECT_FALSE(plain->pMainObj->isEnabled());
}

TEST(SpeechButtonItemTest, WithoutANarrationBothIconsShowAndTapsDoNothing) {
  AppEnvironment env(itemFixtures());
  auto button = buildItem<SpeechButtonItem>(env.engine(), R"(<item type="speechbutton">
      <pausedicon width="20" height="20">button.png</pausedicon>
      <playingicon width="20" height="20">button.png</playingicon></item>)");
  ASSERT_TRUE(button && button->pButton.paused && button->pButton.playing);
  // The item has no speech element, so play has nothing to start and must leave the icons as they
  // were built instead of switching between them.
  button->play();
  env.advance(200);
  EXPECT_TRUE(button->pButton.paused->isVisible);
  EXPECT_TRUE(button->pButton.playing->isVisible);
  EXPECT_EQ(button->pDisplayGroup->child(1).get(), button->pButton.playing.get()) << "the playing icon on top";
  button->destroy();
}

// --------------------------------------------------------------- animation

constexpr const char* kAnimation = R"(<item type="animation">
  <spritesheets><spritesheet id="s" image="sheet.png" sheetdata="sheet"/></spritesheets>
  <sequences>
    <sequence name="a" start="1" framecount="12" loopcount="1" sheet="s"/>
    <sequence name="fast" start="1" framecount="12" loopcount="1" sheet="s" framessecond="24"/>
    <sequence name="b" start="1" framecount="6" loopcount="0" sheet="s"/>
  </sequences>
</item>)";

// The sprite's current sequence name stands in for what is on screen; tests follow it over time to
// see when one sequence gives way to the next.
class AnimationItemTest : public ::testing::Test {
 protected:
  AnimationItemTest() { anim_ = buildItem<AnimationItem>(env_.engine(), kAnimation); }
  std::string current() const { return anim_->pMainSprite->sequence(); }
  // Whole frames until the sprite leaves the sequence, in ms.
  double timeUntilLeaving(const std::string& name) {
    // Advances one frame at a time, so the result is rounded up to whole frames. The limit of 200
    // frames makes a sequence that never ends fail the caller's check instead of hanging the test.
    // The sequence must already be current, otherwise the result is 0.
    double start = env_.engine().runtime().now();
    for (int i = 0; i < 200 && current() == name; ++i) env_.advance(kFrame);
    return env_.engine().runtime().now() - start;
  }

  AppEnvironment env_{itemFixtures()};
  std::shared_ptr<AnimationItem> anim_;
};

TEST_F(AnimationItemTest, APassLastsFrameCountOverFramesPerSecondAndChainsToTheNextOnce) {
  ASSERT_TRUE(anim_ && anim_->pMainSprite);
  // The names come back in document order, not sorted.
  EXPECT_EQ(anim_->getSequencesName(), (std::vector<std::string>{"a", "fast", "b"}));
  struct Case {
    const char* name;
    double ms;
  };
  // The times are frame count over rate: "fast" has 12 frames at 24 per second, 500 ms. "a" names
  // no rate, and its 800 ms for 12 frames pins the default at 15 per second.
  for (const Case& c : {Case{"a", 800}, Case{"fast", 500}}) {
    // On the second round b is still looping, so this also shows that startAnimation takes over
    // from a running sequence, unlike playAnimation, which is ignored while one plays.
    anim_->startAnimation(c.name, "b");
    double lasted = timeUntilLeaving(c.name);
    EXPECT_GE(lasted, c.ms - 1e-6) << c.name;
    EXPECT_LE(lasted, c.ms + kFrame + 1e-6) << c.name;
    EXPECT_EQ(current(), "b") << c.name;
    // b has loopcount 0 and so repeats without end; it is still playing whenever this is reached.
    EXPECT_TRUE(anim_->pMainSprite->isPlaying());
    EXPECT_FALSE(anim_->pNextSequence) << "the chain runs one step";
  }
}

TEST_F(AnimationItemTest, PlayWithADelayStartsLaterAndIsIgnoredWhilePlaying) {
  ActionTarget& target = *anim_;
  target.playAnimation(record({"a", "500", "b"}));
  // One frame short of the delay. The two frames that follow carry the clock past 500 ms, so the
  // start is pinned to within a frame on either side.
  env_.advance(500 - kFrame);
  EXPECT_FALSE(anim_->pMainSprite->isPlaying());
  env_.advance(2 * kFrame);
  EXPECT_EQ(current(), "a");
  EXPECT_TRUE(anim_->pMainSprite->isPlaying());
  target.playAnimation(record({"fast"}));
  EXPECT_EQ(current(), "a") << "a play while playing does nothing";
  // a began at about 500 ms and lasts 800, so this wait passes its end. Reaching b shows that the
  // refused request for "fast" did not overwrite the sequence queued behind a.
  env_.advance(800);
  EXPECT_EQ(current(), "b");
}

TEST_F(AnimationItemTest, ARandomLoopStartsEveryPeriodAndStopOnlyPausesThePass) {
  ActionTarget& target = *anim_;
  std::vector<double> starts;
  // Counts passes by their "began" phase, so a pass that is paused midway still counts once.
  anim_->pMainSprite->events().addEventListener("sprite", [&](const engine::AppEvent& ev) {
    if (ev.params.value("phase", "") == "began") starts.push_back(env_.engine().runtime().now());
    return false;
  });
  const double t0 = env_.engine().runtime().now();
  // Equal shortest and longest periods leave nothing to chance: passes start 2000, 4000 and 6000
  // ms after the call, the first only after one full period.
  target.playAnimationRandomLoop(record({"a", "2000", "2000"}));
  env_.advance(2100);
  // At 2100 ms the first pass is 100 ms old. Stopping pauses that pass but leaves the repeating
  // timer running, so the starts at 4000 and 6000 still come before the clock reaches 6100.
  target.stopAnimation();
  EXPECT_FALSE(anim_->pMainSprite->isPlaying());
  env_.advance(4000);
  ASSERT_EQ(starts.size(), 3u);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_NEAR(starts[i] - t0, 2000.0 * (i + 1), kFrame) << i;
  }
  anim_->destroy();
  // Two more periods would fit in this wait, so a timer that outlived destroy would add to the
  // count.
  env_.advance(4000);
  EXPECT_EQ(starts.size(), 3u) << "destroy ends the loop";
}

TEST_F(AnimationItemTest, ARandomPeriodIsAWholeNumberAboveTheShortestFixedForTheLoop) {
  std::vector<double> starts;
  anim_->pMainSprite->events().addEventListener("sprite", [&](const engine::AppEvent& ev) {
    if (ev.params.value("phase", "") == "began") starts.push_back(env_.engine().runtime().now());
    return false;
  });
  anim_->playAnimationRandomLoop(record({"a", "1000", "3000"}));
  // Even the longest period, 3000 ms, gives starts at 3000, 6000 and 9000, so three are certain
  // whatever number is drawn.
  env_.advance(10000);
  ASSERT_GE(starts.size(), 3u);
  const double first = starts[1] - starts[0];
  // Each start is rounded to a frame, so a gap can differ from the drawn period by up to a frame.
  // The bounds and the comparison of later gaps allow for that.
  EXPECT_GT(first, 1000 - kFrame);
  EXPECT_LE(first, 3000 + kFrame);
  // One draw serves the whole loop: if the period were drawn again for each pass, the gaps would
  // drift apart.
  for (std::size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], first, kFrame);
}

// --------------------------------------------------------------- text field

TEST(TextFieldFilter, KeepsWholeLettersAndOnlyDropsLettersFromNonNumbers) {
  struct Case {
    const char* typed;
    // Counted in bytes, not letters: "ab" followed by an é is 4 bytes long, so a limit of 3 falls
    // inside the é.
    std::size_t maxChars;
    bool numeric;
    const char* kept;
  };
  // With numeric set, text that reads as a number is kept whole, so "1e2" keeps its e. Otherwise
  // letters are removed and nothing else: "1a2" becomes "12", while "12-3" stays although it is no
  // number. The literals holding a euro sign are split before the b because a hex escape would
  // otherwise take the b in as another digit.
  const Case cases[] = {
      {"1a2", 1000, true, "12"},
      {"-5", 1000, true, "-5"},
      {"12-3", 1000, true, "12-3"},   // no letter to remove
      {"x1.5e", 1000, true, "1.5"},
      {"1e2", 1000, true, "1e2"},     // reads as a number: stays
      {"abcd", 1000, false, "abcd"},
      {"abcde", 4, false, "abcd"},
      {"ab\xC3\xA9", 3, false, "ab"},           // an é cut in half is dropped whole
      {"a\xE2\x82\xAC" "b", 3, false, "a"},     // so is a euro sign
      {"a\xE2\x82\xAC" "b", 4, false, "a\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80", 2, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextFieldItem::filterEdited(c.typed, c.maxChars, c.numeric), c.kept) << c.typed;
  }
}

TEST(TextFieldItemTest, TypingEditsTheShownTextAndABlankEndGivesThePlaceholderBack) {
  AppEnvironment env(itemFixtures());
  engine::LogCapture quiet;  // no options file: the default language
  _ = std::make_unique<Localize>();
  auto field = buildItem<TextFieldItem>(env.engine(), R"(<item type="textfielditem" numeric="1" maxchars="3">
      <default><translation language="en">age</translation></default></item>)");
  ASSERT_TRUE(field && field->pTextField);
  std::vector<std::string> phases;
  // Records the editing phases in order, to check which comes first and which last.
  field->pDisplayGroup->events().addEventListener("userInput", [&](const engine::AppEvent& ev) {
    phases.push_back(ev.params.value("phase", ""));
    return false;
  });
  EXPECT_EQ(field->getText(), "age");
  EXPECT_FALSE(field->pTextField->isVisible);
  field->onEditText();
  // Opening and closing the editor are both checked after a frame has passed, as is each typed
  // key.
  env.advance(kFrame);
  EXPECT_TRUE(field->pTextField->isVisible);
  EXPECT_EQ(field->pTextField->text(), "") << "the placeholder is emptied when editing begins";
  // The filter works on the whole text after each key: "1a" falls back to "1", then "12" and "123"
  // follow, and "1234" is cut to the limit of 3.
  for (const char* key : {"1", "a", "2", "3", "4"}) {
    env.engine().textInput().typeText(key);
    env.advance(kFrame);
  }
  EXPECT_EQ(field->getText(), "123");
  EXPECT_EQ(field->getNumber(), 123);
  // Text made up only of spaces counts as blank, so ending the edit restores the placeholder
  // instead of keeping the spaces.
  field->setText("   ");
  field->pTextField->releaseFocus();
  env.advance(kFrame);
  EXPECT_EQ(field->getText(), "age");
  EXPECT_FALSE(field->pTextField->isVisible);
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.front(), "began");
  EXPECT_EQ(phases.back(), "ended");
}

TEST(TextFieldItemTest, TheFontFactorOfDevices) {
  EXPECT_EQ(TextFieldItem::deviceFontFactor("iPhone OS", "iPhone", 2, 4), 0.5);
  EXPECT_EQ(TextFieldItem::deviceFontFactor("iPhone OS", "iPad", 6, 8), 1);
  // The two Android cases differ only in the last size, 5.5 against 4.5, so the change from full
  // to half size falls between them. Other platforms, even with sizes of 0, keep 1.
  EXPECT_EQ(TextFieldItem::deviceFontFactor("Android", "Pixel", 2.5, 5.5), 1);
  EXPECT_EQ(TextFieldItem::deviceFontFactor("Android", "Pixel", 2.5, 4.5), 0.5);
  EXPECT_EQ(TextFieldItem::deviceFontFactor("Linux", "Desktop", 0, 0), 1);
}

// -------------------------------------------------------------- simple text

TEST(SimpleTextTest, ShadowDefaultsAndStrokeCopiesFollowTheTextBehindIt) {
  AppEnvironment env(itemFixtures());
  auto text = buildItem<SimpleText>(env.engine(), R"(<item type="simpletext" shadow="1" stroke="2"/>)");
  ASSERT_TRUE(text && text->pMultiLineText && text->pMultiLineTextShadow && text->pBorderGroup);
  EXPECT_EQ(text->pTextAsString, "0") << "no translation: 0";
  const auto& shadow = *text->pMultiLineTextShadow;
  EXPECT_NEAR(shadow.x, 3.54, 0.01);
  EXPECT_NEAR(shadow.y, 3.54, 0.01);
  EXPECT_DOUBLE_EQ(shadow.alpha, 0.3);
  EXPECT_EQ(shadow.wrapWidth(), 500);
  EXPECT_EQ(shadow.fontSize(), 14);
  EXPECT_EQ(shadow.align(), engine::TextAlign::Center);
  auto& group = *text->pDisplayGroup;
  // Children are drawn in order, so index 0 lies furthest back and the last index in front.
  EXPECT_EQ(group.child(0).get(), text->pMultiLineTextShadow.get()) << "the shadow lies behind everything";

  // An explicit null empties the text; it does not bring back the "0" shown when the item was
  // built without a translation.
  text->changeText(std::nullopt);
  EXPECT_EQ(text->pMultiLineText->text(), "");
  text->changeText("cat");
  EXPECT_EQ(text->pMultiLineText->text(), "cat");
  EXPECT_EQ(text->pMultiLineTextShadow->text(), "cat");
  // The outline is made of separate copies of the text, so a change has to reach each of them and
  // the shadow, or the old word would show behind the new one.
  ASSERT_EQ(text->pBorderGroup->numChildren(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(std::static_pointer_cast<engine::Text>(text->pBorderGroup->child(i))->text(), "cat");
  }
  // Checked after the text has changed, since an update must not leave the shadow or the outline
  // in front.
  EXPECT_EQ(group.child(group.numChildren() - 1).get(), text->pMultiLineText.get()) << "the text stays in front";

  text->setTextColor(1, 0, 0);
  EXPECT_EQ(text->pMultiLineTextShadow->fill.r, 1);
  // The shadow takes over the new colour but keeps its own transparency, so recolouring does not
  // make it solid.
  EXPECT_DOUBLE_EQ(text->pMultiLineTextShadow->alpha, 0.3);
}

// ------------------------------------------------------------------ emitters

TEST(EmitterItemTest, ABareTextureNameLiesBesideTheDescription) {
  AppEnvironment env(itemFixtures());
  const std::string root = std::string(ZENDRA_FIXTURES_DIR) + "/items/";
  struct Case {
    const char* name;
    std::string texture;
  };
  engine::LogCapture log;
  // The texture name is read from each description. A bare name is joined to the description's own
  // folder, so effects/bare looks in effects/. In the refused case the emitter is still created,
  // only with an empty texture path.
  const Case cases[] = {
      {"effects/bare", root + "effects/spark.png"},
      {"effects/nested", root + "other/spark.png"},  // a name with "/" is used unchanged
      {"effects/escaping", ""},                      // refused: it leaves the resource folder
  };
  for (const Case& c : cases) {
    auto item = buildItem<EmitterItem>(env.engine(), std::string("<item type=\"emitter\">") + c.name + "</item>");
    ASSERT_TRUE(item && item->pEmitter) << c.name;
    EXPECT_EQ(item->pEmitter->texturePath(), c.texture) << c.name;
  }
  auto missing = buildItem<EmitterItem>(env.engine(), R"(<item type="emitter">effects/none</item>)");
  // A missing description leaves the item itself in place with a null emitter, so its methods have
  // to check for that.
  EXPECT_FALSE(missing->pEmitter);
  missing->start();  // nothing to start, no crash
  missing->destroy();
}

TEST(ParticleDesignerTest, AColourReplacesBothColoursAndKeepsTheAlphas) {
  AppEnvironment env(itemFixtures());
  auto plain = particledesigner::newEmitter("effects/bare.json");
  auto red = particledesigner::newEmitter("effects/bare.json", engine::BaseFolder::Resource, "#FF0000", "effects/");
  const auto& p = plain->config();
  const auto& r = red->config();
  // The untouched green is 0.8, so the 0 found in the recoloured emitter must come from the colour
  // argument and not from the file.
  EXPECT_EQ(p.startColor.g, 0.8);
  for (const engine::Color* c : {&r.startColor, &r.finishColor}) {
    EXPECT_EQ(c->r, 1);
    EXPECT_EQ(c->g, 0);
    EXPECT_EQ(c->b, 0);
  }
  // "#FF0000" carries no alpha, so the values from the description stay and the particles fade as
  // before.
  EXPECT_EQ(r.startColor.a, p.startColor.a);
  EXPECT_EQ(r.finishColor.a, p.finishColor.a);
  const std::string root = std::string(ZENDRA_FIXTURES_DIR) + "/items/";
  // The prefix is put in front of a bare texture name: the same "spark.png" is looked for in the
  // resource folder without one and in effects/ with "effects/".
  EXPECT_EQ(plain->texturePath(), root + "spark.png") << "without a prefix: from the resource folder";
  EXPECT_EQ(red->texturePath(), root + "effects/spark.png");
  engine::LogCapture log;
  // At this level a missing description still yields an emitter, so a caller cannot detect the
  // missing file by testing for null.
  EXPECT_NE(particledesigner::newEmitter("effects/none.json"), nullptr);
}

}  // namespace
}  // namespace zendra::testing
