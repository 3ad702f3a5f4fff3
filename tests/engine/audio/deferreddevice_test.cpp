/*
 * Plays, stops and pauses sounds before the audio device exists, and checks that the device opened
 * in the loop's second step takes over the right state. Requests go through Audio into the
 * deferred device; the opener then hands it a virtual backend, whose log shows what was passed on.
 * A test has to step the runtime twice before it looks at that backend, and the ends of plays
 * reach it as the runtime steps. A fixture flag turns the opening into a failure, which leads to
 * the fallback instead.
 */
#include "engine/audio/deferreddevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/core/log.h"
#include "tests/engine/audio/soundfiles.h"

namespace engine {
namespace {

using Kind = AudioLogEntry::Kind;

using soundfiles::kBeep;
using soundfiles::kBroken;
using soundfiles::kTone;

// Audio over a deferred device whose "device" is a virtual backend the test
// can read once it has opened; `refuse` makes the opening fail instead.
class DeferredAudio : public ::testing::Test {
 protected:
  // The opener reads `refuse` when it is called, so a test may still set the flag after SetUp, as
  // long as that is before the second step.
  void SetUp() override {
    auto opener = [this](std::string& whyNot) -> std::unique_ptr<AudioBackend> {
      ++openings;
      if (refuse) {
        whyNot = "no driver here";
        return nullptr;
      }
      auto made = std::make_unique<VirtualAudioBackend>(runtime);
      // The raw pointer is taken before ownership leaves with the return value; it stays null
      // until an opening succeeds.
      device = made.get();
      return made;
    };
    audio = std::make_unique<Audio>(runtime, std::make_unique<DeferredDevice>(runtime, opener));
    audio->reserveChannels(4);
  }

  PlayOptions on(int channel, int loops = 0) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = [this](const AudioCompletion& c) { done.push_back(c); };
    return o;
  }

  // Reads through `device`, so it may be called only after a successful opening.
  std::vector<AudioLogEntry> entries(Kind kind, int channel) const {
    std::vector<AudioLogEntry> found;
    for (const auto& e : device->entries(kind)) {
      if (e.channel == channel) found.push_back(e);
    }
    return found;
  }

  // Declared before `audio`, so it is destroyed after the Audio that was built on it.
  Runtime runtime;
  bool refuse = false;
  int openings = 0;
  VirtualAudioBackend* device = nullptr;  // owned by the deferred device
  std::unique_ptr<Audio> audio;
  std::vector<AudioCompletion> done;
};

TEST_F(DeferredAudio, OpensInTheSecondFrameWithEverythingAskedBefore) {
  audio->setVolume(2, 0.5);
  const SoundHandle beep = audio->loadSound(kBeep);
  ASSERT_TRUE(beep);
  // loops counts the repeats after the first pass, so 1 plays the 500 ms beep twice.
  EXPECT_EQ(audio->play(beep, on(2, 1)), 2);
  EXPECT_TRUE(audio->isPlaying(2));

  runtime.step();
  EXPECT_EQ(openings, 0) << "the first frame goes out before the device opens";
  runtime.step();
  ASSERT_EQ(openings, 1);
  ASSERT_NE(device, nullptr);
  const auto plays = entries(Kind::Play, 2);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].file, kBeep);
  EXPECT_EQ(plays[0].loops, 1);
  const auto volumes = entries(Kind::Volume, 2);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_DOUBLE_EQ(volumes[0].volume, 0.5);

  // Once open, the device is used directly and the play ends as any other.
  const SoundHandle tone = audio->loadSound(kTone);
  EXPECT_EQ(audio->play(tone, on(3)), 3);
  EXPECT_EQ(entries(Kind::Play, 3).size(), 1u);
  // The beep needs 2 * 500 = 1000 ms and the tone 300, so both have ended by 1200.
  runtime.advance(1200);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_TRUE(done[0].completed && done[1].completed);
  EXPECT_FALSE(audio->isPlaying(0));
  runtime.advance(1000);
  EXPECT_EQ(openings, 1);
}

TEST_F(DeferredAudio, PlaysStoppedPausedOrReplacedBeforeItOpensAreHandedOverRight) {
  const SoundHandle beep = audio->loadSound(kBeep);
  const SoundHandle tone = audio->loadSound(kTone);
  audio->play(beep, on(5));
  audio->stop(5);
  audio->play(beep, on(6));
  // The play and the pause both have to reach the device later; the play alone would let channel 6
  // run.
  audio->pause(6);
  audio->play(beep, on(7));
  audio->play(tone, on(7));  // stops the beep first

  runtime.step();
  ASSERT_EQ(done.size(), 2u) << "the stopped and the replaced play end once each, as stopped";
  EXPECT_EQ(done[0].channel, 5);
  EXPECT_EQ(done[1].channel, 7);
  EXPECT_FALSE(done[0].completed || done[1].completed);

  runtime.step();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(entries(Kind::Play, 5).empty());
  EXPECT_EQ(entries(Kind::Play, 6).size(), 1u);
  EXPECT_EQ(entries(Kind::Pause, 6).size(), 1u);
  EXPECT_TRUE(audio->isPaused(6));
  const auto sevens = entries(Kind::Play, 7);
  ASSERT_EQ(sevens.size(), 1u);
  EXPECT_EQ(sevens[0].file, kTone);

  audio->resume(6);
  // Channel 6 still has its whole 500 ms beep to play, so 600 ms covers it and the 300 ms tone on
  // channel 7.
  runtime.advance(600);
  ASSERT_EQ(done.size(), 4u);
  EXPECT_TRUE(done[2].completed && done[3].completed);
}

TEST_F(DeferredAudio, ASoundTheDeviceCannotDecodeEndsItsWaitingPlayWhenItOpens) {
  LogCapture log;
  const SoundHandle broken = audio->loadSound(kBroken);
  ASSERT_TRUE(broken) << "the file is only decoded when the device opens";
  audio->play(broken, on(5));
  runtime.step();
  EXPECT_TRUE(done.empty());
  runtime.step();
  ASSERT_EQ(done.size(), 1u) << "whoever waits for it is not left waiting";
  EXPECT_EQ(done[0].channel, 5);
  EXPECT_FALSE(audio->isPlaying(5));
  EXPECT_FALSE(audio->play(broken, on(5)));
  EXPECT_TRUE(log.contains("cannot decode the sound")) << log.text();
}

TEST_F(DeferredAudio, ADeviceThatCannotOpenLeavesTheVirtualBackendAndSaysSoOnce) {
  refuse = true;
  LogCapture log;
  const SoundHandle beep = audio->loadSound(kBeep);
  audio->play(beep, on(2));
  EXPECT_EQ(audio->virtualBackend(), nullptr);
  runtime.step();
  runtime.step();
  ASSERT_NE(audio->virtualBackend(), nullptr);
  // The play asked for before the failure moves to the fallback, where it runs its 500 ms and
  // completes.
  EXPECT_EQ(audio->virtualBackend()->entries(Kind::Play).size(), 1u);
  runtime.advance(600);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
  EXPECT_EQ(openings, 1);
  EXPECT_TRUE(log.contains("[Audio] - Warning: no audio device could be opened (no driver here)")) << log.text();
}

}  // namespace
}  // namespace engine
