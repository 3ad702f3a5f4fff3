// The speech button with a narration: it speaks as it is built, shows its
// playing icon while the narration runs, goes back to its paused icon when
// the narration ends, and a tap speaks again.
#include "app/core/booksystem/sceneitems/speechbutton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/system/engine.h"
#include "itemstestsupport.h"

namespace zendra::testing {
namespace {

using Kind = engine::AudioLogEntry::Kind;

// The waits in the tests are reckoned from this length, so it must change together with the sound
// file.
constexpr double kStoryMs = 1000;  // foldable/speech/en/story.wav
constexpr double kFrame = engine::Runtime::kFrameMs;

// The custom path and the language "en" given to Config together lead to
// foldable/speech/en/story.wav, the ending that times() looks for.
const std::string kButton = R"(<item type="speechbutton">
    <pausedicon width="20" height="20">button.png</pausedicon>
    <playingicon width="20" height="20">button.png</playingicon>
    <speech custompath="foldable/">story.wav</speech></item>)";

class SpeechButtonNarration : public ::testing::Test {
 protected:
  // The config and the sound manager must stand before the button is built, because building it
  // already starts the narration.
  SpeechButtonNarration() {
    gConfig = std::make_unique<Config>("en");
    gConfig->init();
    gSoundManager = std::make_unique<SoundManager>();
    gSoundManager->init();
    button = buildItem<SpeechButtonItem>(env.engine(), kButton);
  }
  // Runs while env is still alive, as members go after the destructor's body. The check covers a
  // build that gave no item and the test that resets the button itself.
  ~SpeechButtonNarration() override {
    if (button) button->destroy();
  }
  engine::VirtualAudioBackend& device() { return *env.engine().audio().virtualBackend(); }
  // Matches the end of the path, so other sounds and the folder in front of the fixtures don't
  // matter.
  std::vector<double> times(Kind kind) {
    std::vector<double> at;
    for (const auto& e : device().entries(kind))
      if (e.file.ends_with("foldable/speech/en/story.wav")) at.push_back(e.time);
    return at;
  }
  // Both icons are checked, so showsPlaying() and showsPaused() are both false when the two icons
  // are shown or hidden together.
  bool showsPlaying() const { return button->pButton.playing->isVisible && !button->pButton.paused->isVisible; }
  bool showsPaused() const { return button->pButton.paused->isVisible && !button->pButton.playing->isVisible; }
  bool tap() { return button->pDisplayGroup->tap().dispatchUntilHandled(engine::TapEvent{}); }

  AppEnvironment env{itemFixtures()};
  std::shared_ptr<SpeechButtonItem> button;
};

TEST_F(SpeechButtonNarration, SpeaksAtOnceAndShowsPlayingUntilTheNarrationEnds) {
  ASSERT_TRUE(button && button->pButton.paused && button->pButton.playing);
  ASSERT_EQ(button->pSpeech, std::optional<std::string>("story.wav"));
  EXPECT_EQ(times(Kind::Play), std::vector<double>{0}) << "the narration starts as the button is built";
  env.advance(SpeechButtonItem::kIconSwitchMs + kFrame);
  EXPECT_TRUE(showsPlaying()) << "the playing icon after the switch";
  // The two waits add up to kStoryMs - 2 * kFrame, two frames before the end; the next four frames
  // carry the clock two frames past it.
  env.advance(kStoryMs - SpeechButtonItem::kIconSwitchMs - 3 * kFrame);
  EXPECT_TRUE(showsPlaying()) << "still playing just before the end";
  env.advance(4 * kFrame);
  EXPECT_TRUE(showsPaused()) << "the end of the narration brings the paused icon back";
  EXPECT_TRUE(times(Kind::Stop).empty()) << "it ended by itself";
}

TEST_F(SpeechButtonNarration, ATapSpeaksAgainAndEachEndSwitchesBack) {
  env.advance(kStoryMs + 4 * kFrame);
  ASSERT_TRUE(showsPaused());
  // Each round waits past the end of its narration, so the next tap starts from the paused icon.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(tap());
    env.advance(SpeechButtonItem::kIconSwitchMs + kFrame);
    EXPECT_TRUE(showsPlaying()) << "round " << round;
    env.advance(kStoryMs + 4 * kFrame);
    EXPECT_TRUE(showsPaused()) << "round " << round;
  }
  EXPECT_EQ(times(Kind::Play).size(), 3u) << "built once, tapped twice";
}

TEST_F(SpeechButtonNarration, ADestroyedButtonIgnoresTheEndOfItsNarration) {
  env.advance(SpeechButtonItem::kIconSwitchMs + kFrame);
  ASSERT_TRUE(showsPlaying());
  // Taken before the reset, since the icon can't be reached through the button afterwards. It
  // stays visible only if the end of the narration no longer switches icons.
  auto playing = button->pButton.playing;
  button->destroy();
  button.reset();
  env.advance(kStoryMs + 4 * kFrame);  // the end must reach nothing
  EXPECT_TRUE(playing->isVisible) << "nothing switched the freed button's icons";
}

}  // namespace
}  // namespace zendra::testing
