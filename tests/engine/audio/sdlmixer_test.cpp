// The SDL_mixer backend on SDL's "dummy" audio driver, which CTest selects:
// it mixes in real time without a sound card. Only what does not wait for a
// sound to run out is checked here; lengths are the virtual backend's part.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/sdlmixerbackend.h"
#include "engine/core/log.h"
#include "tests/engine/audio/mixerdevice.h"

namespace engine {
namespace {

const std::string kFixtures = std::string(ZENDRA_FIXTURES_DIR) + "/audio/";

class SdlMixer : public MixerDeviceTest {
 protected:
  PlayOptions endless(int channel) { return on(channel, -1); }
};

TEST_F(SdlMixer, DecodesWavMp3AndOgg) {
  for (const char* f : {"beep500.wav", "tone750.mp3", "tone300.ogg"}) {
    EXPECT_TRUE(audio->loadSound(kFixtures + f)) << f;
  }
  LogCapture log;
  EXPECT_FALSE(audio->loadSound(kFixtures + "broken.mp3"));
  EXPECT_TRUE(log.contains("[Audio] - Error: cannot decode the sound"));
}

TEST_F(SdlMixer, StopCompletesWithCompletedFalseOnTheLoop) {
  auto sound = audio->loadSound(kFixtures + "tone300.ogg");
  ASSERT_EQ(audio->play(sound, endless(3)), 3);
  EXPECT_TRUE(audio->isPlaying(3));
  audio->pause(3);
  EXPECT_TRUE(audio->isPaused(3));
  audio->resume(3);
  audio->setVolume(3, 0.25);
  EXPECT_EQ(Mix_Volume(2, -1), 32) << "app channel 3 is SDL_mixer's channel 2";
  audio->stop(3);
  EXPECT_TRUE(done.empty());
  runtime.step();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_FALSE(done[0].completed);
  EXPECT_EQ(done[0].channel, 3);
}

TEST_F(SdlMixer, FreePlayAvoidsTheReservedChannels) {
  auto sound = audio->loadSound(kFixtures + "beep500.wav");
  auto channel = audio->play(sound, endless(0));
  ASSERT_TRUE(channel);
  EXPECT_EQ(*channel, 5);
  EXPECT_TRUE(Mix_Playing(4));
  EXPECT_FALSE(Mix_Playing(0));
  audio->dispose(sound);
  EXPECT_FALSE(Mix_Playing(4)) << "a disposed sound no longer plays";
  runtime.step();
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(SdlMixer, OnlyOneDeviceAtATime) {
  std::string whyNot;
  EXPECT_FALSE(SdlMixerBackend::open(whyNot));
  EXPECT_FALSE(whyNot.empty());
}

}  // namespace
}  // namespace engine
