/*
 * Checks four widgets through simulated touches and a clock advanced by hand: a springy button, a
 * button that speaks files, a text with shadow and outline, and a wrapper that tilts what is
 * dragged. The timed tests stop just short of a delay and then go just past it, so both the
 * waiting and the firing are seen. Sounds are checked through the log of played files, which needs
 * the sound globals made before the widget is used. The tests with removal keep the clock running
 * afterwards, so that work left pending would show up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/core/config.h"
#include "app/core/libs/widgets/advancedtext.h"
#include "app/core/libs/widgets/elasticbutton.h"
#include "app/core/libs/widgets/magicmoveobject.h"
#include "app/core/libs/widgets/speechbutton.h"
#include "displaytestsupport.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

using engine::TouchPhase;
using testing::AppEnvironment;

// Puts a 100 by 100 button centred at (300, 300) on the stage and records the time of each
// callback, so tests can check both how often and when it came.
class ElasticButtonTest : public ::testing::Test {
 protected:
  ElasticButtonTest() {
    testing::makeSoundGlobals();
    button_ = newElasticButton(&env_.engine().stage(), "resource/common/okbutton.png", 100, 100, [this] {
      calls_.push_back(env_.engine().runtime().now());
    });
    button_->x = 300;
    button_->y = 300;
  }
  // The step makes the injected touch take effect before the caller checks anything, and also
  // moves the clock on by a frame.
  void touch(TouchPhase phase, double x = 300, double y = 300) {
    env_.engine().input().injectTouch(phase, x, y);
    env_.engine().runtime().step();
  }
  void press() {
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
  }

  // Declared first, so it is built before the button that hangs on its stage and destroyed after
  // it.
  AppEnvironment env_;
  std::shared_ptr<engine::Image> button_;
  std::vector<double> calls_;
};

TEST_F(ElasticButtonTest, SquashesSpringsBackAndCallsBackOnceAfterTheLastRelease) {
  touch(TouchPhase::Began);
  EXPECT_DOUBLE_EQ(button_->xScale, 0.8);
  EXPECT_DOUBLE_EQ(button_->yScale, 0.7);
  touch(TouchPhase::Ended);
  double firstRelease = env_.engine().runtime().now();
  // The callback waits 1000 ms after a release, so at 400 ms it is still pending and the second
  // press can cancel it.
  env_.advance(400);
  EXPECT_TRUE(calls_.empty());
  press();  // again within the second
  double secondRelease = env_.engine().runtime().now();
  env_.advance(2500);
  ASSERT_EQ(calls_.size(), 1u) << "the second press cancelled the first callback";
  EXPECT_GE(calls_[0] - secondRelease, 1000);
  // The callback can fire only on a frame, so it may come up to one frame after the 1000 ms; the
  // tiny extra term absorbs rounding.
  EXPECT_LT(calls_[0] - secondRelease, 1000 + engine::Runtime::kFrameMs + 1e-9);
  // About 400 ms lie between the releases. A callback left over from the first one would come near
  // 1000 ms and fail here.
  EXPECT_GT(calls_[0] - firstRelease, 1400);
  EXPECT_DOUBLE_EQ(button_->xScale, 1);
  EXPECT_DOUBLE_EQ(button_->yScale, 1);
  int taps = 0;
  // Adds 1 for each played file that ends with the tap sound and 0 for the others.
  for (const auto& f : testing::playedFiles(env_.engine())) taps += testing::endsWith(f, "sound/tap.mp3");
  EXPECT_EQ(taps, 2) << "the tap sound on each release";
}

TEST_F(ElasticButtonTest, TheReleaseCountsWhereverTheFingerIsAndTouchesGoNoFurther) {
  int beneath = 0;
  auto under = engine::make<engine::Rect>(&env_.engine().stage(), 300, 300, 400, 400);
  // The rectangle was added later and would lie over the button, so the button has to be raised to
  // get the touch first.
  button_->toFront();
  // The comma expression counts the touch and then returns true, so any event that reaches the
  // rectangle shows in the count.
  under->touch().add([&](const engine::TouchEvent&) { return ++beneath, true; });
  touch(TouchPhase::Began);
  // The button covers 250 to 350 on both axes. At (900, 900) the finger is far off it, so the
  // button must be holding the touch to see its end.
  touch(TouchPhase::Moved, 900, 900);
  touch(TouchPhase::Cancelled, 900, 900);
  env_.advance(1100);
  EXPECT_EQ(calls_.size(), 1u) << "a cancelled touch away from the button still calls back";
  EXPECT_EQ(beneath, 0);
}

TEST_F(ElasticButtonTest, RemovalCancelsThePendingCallback) {
  press();
  env_.advance(500);
  // At 500 ms the callback is still due; the 2000 ms that follow go well past its time.
  button_->removeSelf();
  env_.advance(2000);
  EXPECT_TRUE(calls_.empty());
}

TEST(SpeechButton, SpeaksItsFilesInTurnAndShowsPausedWhenStopped) {
  AppEnvironment env;
  testing::makeSoundGlobals();
  // The configuration and its language are set before the button is built and plays.
  gConfig = std::make_unique<Config>("en");
  gConfig->pLanguage = "en";
  SpeechButtonParams params;
  params.pausedImage = {"resource/common/musicoff.png", 80, 80};
  params.playingImage = {"resource/common/musicon.png", 80, 80};
  params.audio.file = {"G_10.mp3", "G_14.mp3", "G_03.mp3"};
  params.audio.directory = "resource/speech/";
  params.parent = &env.engine().stage();
  auto button = newSpeechButton(params);
  EXPECT_TRUE(button->pausedImage().isVisible);
  EXPECT_FALSE(button->playingImage().isVisible);

  button->playSpeech();
  env.advance(50);
  EXPECT_TRUE(button->pausedImage().isVisible) << "the image changes after 100 ms";
  // Together with the 50 ms before, this makes 150 ms, past the 100 ms switch.
  env.advance(100);
  EXPECT_TRUE(button->playingImage().isVisible);
  EXPECT_FALSE(button->pausedImage().isVisible);
  // Steps frame by frame until the sequence ends by itself; the limit of 600 keeps the test from
  // hanging if it does not.
  for (int i = 0; i < 600 && button->playingImage().isVisible; ++i) env.engine().runtime().step();
  EXPECT_TRUE(button->pausedImage().isVisible);
  std::vector<std::string> voice;
  for (const auto& e : env.engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play)) {
    // The log holds plays on any channel, so only those on the voice channel are compared with the
    // list of files.
    if (e.channel == SoundManager::pVoiceOffChannel) voice.push_back(std::filesystem::path(e.file).filename());
  }
  EXPECT_EQ(voice, (std::vector<std::string>{"G_10.mp3", "G_14.mp3", "G_03.mp3"}));

  // Another voice-over takes the channel: the button stops at once.
  button->playSpeech();
  // 200 ms is past the switch, so the button shows as playing when the other voice-over cuts in.
  env.advance(200);
  ASSERT_TRUE(button->playingImage().isVisible);
  gSoundManager->directPlayVoiceOff("G_25.mp3");
  env.engine().runtime().step();
  EXPECT_TRUE(button->pausedImage().isVisible);
  EXPECT_FALSE(button->playingImage().isVisible);
  // Time enough for a following file to start: if the stop had ended only the current file, the
  // playing image would come back.
  env.advance(5000);
  EXPECT_TRUE(button->pausedImage().isVisible) << "the sequence ended with the stop";
}

TEST(SpeechButton, AMissingFileIsPassedOverAndRemovalStopsListening) {
  AppEnvironment env;
  testing::makeSoundGlobals();
  engine::LogCapture log;
  SpeechButtonParams params;
  params.pausedImage = {"resource/common/musicoff.png", 80, 80};
  params.playingImage = {"resource/common/musicon.png", 80, 80};
  params.audio.file = {"none.mp3"};
  params.audio.directory = "resource/speech/";
  auto button = newSpeechButton(params);
  button->playSpeech();
  // Longer than the 100 ms switch, so a button that failed to notice the missing file would
  // already show as playing.
  env.advance(300);
  EXPECT_TRUE(button->pausedImage().isVisible) << "nothing plays, nothing shows as playing";
  EXPECT_TRUE(log.contains("[SPEECH BUTTON] - Error")) << log.text();

  button->changeAudioFile("resource/speech/", {"G_10.mp3"});
  button->playSpeech();
  // The removal falls between the start and the 100 ms image switch, so both the switch and the
  // end of the file are still to come.
  env.advance(50);
  button->removeSelf();
  env.advance(5000);  // neither the switch nor the end reaches the removed button
  EXPECT_TRUE(button->isRemoved());
}

TEST(AdvancedText, ShadowAndOutlineLieBehindTheTextInOrder) {
  AppEnvironment env;
  AdvancedTextParams params;
  params.text.text = "Hola";
  params.text.x = 100;
  params.text.y = 50;
  params.shadow = AdvancedTextShadow{};
  params.shadow->distance = 5;
  params.stroke = AdvancedTextStroke{};
  params.parent = &env.engine().stage();
  auto text = newAdvancedText(params);
  EXPECT_EQ(text->parent(), &env.engine().stage());
  EXPECT_TRUE(text->anchorChildren);
  EXPECT_DOUBLE_EQ(text->x, 100);
  EXPECT_DOUBLE_EQ(text->y, 50);
  // The position goes to the group, and the main text sits at the group's own origin; applying it
  // to both would shift the text twice.
  EXPECT_DOUBLE_EQ(text->mainText().x, 0);
  // Children are drawn from the first to the last, so shadow, then outline, then main text puts
  // the text in front.
  ASSERT_EQ(text->numChildren(), 3u);
  EXPECT_EQ(text->child(0), text->shadow());
  EXPECT_EQ(text->child(1), text->outline());
  EXPECT_EQ(text->child(2).get(), &text->mainText());

  // A distance of 5 at 45 degrees gives about 3.54 on each axis, positive x to the right and
  // positive y downwards.
  const double offset = 5 * std::cos(std::numbers::pi / 4);
  EXPECT_NEAR(text->shadow()->x, offset, 1e-9);
  EXPECT_NEAR(text->shadow()->y, offset, 1e-9) << "towards the lower right";
  EXPECT_EQ(text->shadow()->fill, (engine::Color{0, 0, 0, 0.5}));
  ASSERT_EQ(text->outline()->numChildren(), 4u);
  // The outline is four copies of the text, each moved one unit right, left, down or up.
  const double outline[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(text->outline()->child(i)->x, outline[i][0]);
    EXPECT_DOUBLE_EQ(text->outline()->child(i)->y, outline[i][1]);
    EXPECT_EQ(text->outline()->child(i)->fill, (engine::Color{0, 0, 0, 1}));
  }

  text->setTextColor(1, 0, 0);
  EXPECT_EQ(text->mainText().fill, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(text->shadow()->fill.a, 0.5) << "only the text takes the colour";

  // Keeps the old shadow alive past the change, so the test can ask whether it was removed and not
  // just reused.
  auto oldShadow = text->shadow();
  text->changeText("Adiós");
  EXPECT_TRUE(oldShadow->isRemoved());
  ASSERT_EQ(text->numChildren(), 3u);
  EXPECT_EQ(text->mainText().text(), "Adiós");
  EXPECT_EQ(text->shadow()->text(), "Adiós");
  // Children come back as general display objects, so the copy is cast to read its text. The last
  // copy is checked, as a loop that ended early would miss it.
  EXPECT_EQ(std::static_pointer_cast<engine::Text>(text->outline()->child(3))->text(), "Adiós");
  EXPECT_EQ(text->child(2).get(), &text->mainText());
}

TEST(AdvancedText, WithoutShadowOrStrokeItIsTheTextAlone) {
  AppEnvironment env;
  AdvancedTextParams params;
  params.text.text = "x";
  auto text = newAdvancedText(params);
  EXPECT_EQ(text->numChildren(), 1u);
  EXPECT_EQ(text->shadow(), nullptr);
  // Changing the text must not bring in a shadow or outline that was not asked for.
  text->changeText("y");
  EXPECT_EQ(text->numChildren(), 1u);
}

class MagicMoveTest : public ::testing::Test {
 protected:
  // The box is 100 wide and 200 high, so its half height of 100 is what a grip offset is measured
  // against.
  std::shared_ptr<MagicMoveObject> wrap() {
    auto box = std::make_shared<engine::Rect>(0, 0, 100, 200);
    return newMagicMoveObject({box, &env_.engine().stage()});
  }
  // Moves the object before the step, so the frame's update sees a step of exactly dx.
  void frame(MagicMoveObject& m, double dx) {
    m.x += dx;
    env_.engine().runtime().step();
  }
  AppEnvironment env_;
};

TEST_F(MagicMoveTest, HeldAboveItsCentreItTiltsAgainstTheDragAndSettlesToZero) {
  auto m = wrap();
  // The offset is taken from the centre: 100 above it, divided by the half height of 100, gives r
  // = 1 and a full tilt of 20.
  m->changeAnchorPoint(0, -100);  // held at the top edge: r = 1
  env_.engine().runtime().step();  // the first frame's step is 0
  for (int i = 0; i < 11; ++i) frame(*m, 80);
  EXPECT_DOUBLE_EQ(m->displayObject().rotation, 20) << "the tilt grows with the mean step up to 20 x r";
  m->displayObject().rotation = -40;  // far from the target
  frame(*m, 80);
  // From -40 towards 20 at 3 degrees a frame gives -37 after one frame.
  EXPECT_NEAR(m->displayObject().rotation, -37, 1e-9) << "3 degrees a frame once ten steps of 50 are kept";
  EXPECT_EQ(m->emitter()->state(), engine::Emitter::State::Playing);
  // From -37 to 20 are 57 degrees, or 19 frames of 3. The twentieth would overshoot if the tilt
  // were not limited.
  for (int i = 0; i < 20; ++i) frame(*m, 80);
  EXPECT_DOUBLE_EQ(m->displayObject().rotation, 20) << "limited to 20 x r, never past it";

  bool sawZero = false;
  for (int i = 0; i < 60; ++i) {
    frame(*m, 0);
    double rot = m->displayObject().rotation;
    if (rot == 0) sawZero = true;
    // Once zero has been reached, each later frame must hold it, so a tilt swinging about zero
    // fails.
    if (sawZero) {
      EXPECT_EQ(rot, 0);
    }
  }
  EXPECT_TRUE(sawZero) << "snaps to exactly 0";
  EXPECT_EQ(m->emitter()->state(), engine::Emitter::State::Stopped) << "the trail stops when still";
}

TEST_F(MagicMoveTest, HeldBelowItTiltsTheOtherWayAndAtItsMiddleNotAtAll) {
  auto below = wrap();
  below->changeAnchorPoint(0, 50);  // r = 0.5, lower half
  auto middle = wrap();
  for (int i = 0; i < 40; ++i) {
    // Only the x is changed here, because the frame call on the next line steps the runtime for
    // both objects; a second step would halve the steps they see.
    below->x += 80;
    frame(*middle, 80);
  }
  // A grip 50 below the centre gives r = 0.5, so the tilt is 20 x 0.5 = 10 in the other direction.
  // Held at the centre, r is 0 and no tilt arises.
  EXPECT_DOUBLE_EQ(below->displayObject().rotation, -10);
  EXPECT_DOUBLE_EQ(middle->displayObject().rotation, 0);
  EXPECT_EQ(middle->emitter()->state(), engine::Emitter::State::Playing) << "sparkles run while it moves";
}

TEST_F(MagicMoveTest, MovingThePivotKeepsTheObjectInPlace) {
  auto m = wrap();
  m->x = 400;
  m->y = 300;
  engine::Bounds before = m->displayObject().contentBounds();
  m->changeAnchorPoint(30, -60);
  // Offsets become fractions of the box from its top left: 0.5 + 30 / 100 = 0.8 and 0.5 - 60 / 200
  // = 0.2.
  EXPECT_DOUBLE_EQ(m->displayObject().anchorX, 0.8);
  EXPECT_DOUBLE_EQ(m->displayObject().anchorY, 0.2);
  engine::Bounds after = m->displayObject().contentBounds();
  // Changing the anchor alone would move the box, so its position has to be corrected by the same
  // offset for the bounds to stay.
  EXPECT_NEAR(after.xMin, before.xMin, 1e-9);
  EXPECT_NEAR(after.yMin, before.yMin, 1e-9);
  EXPECT_NEAR(before.center().x, 400, 1e-9) << "the group stands on the object's centre";
  m->removeSelf();
  env_.advance(500);  // the per-frame work ended with it
}

}  // namespace
}  // namespace zendra
