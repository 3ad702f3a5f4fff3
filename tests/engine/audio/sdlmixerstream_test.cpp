// Streams on the SDL_mixer backend, on SDL's "dummy" audio driver, which
// mixes in real time: a stream plays through SDL_mixer's music player, yet
// Audio and its callers see a sound on the channel they gave it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "engine/audio/audio.h"
#include "engine/audio/sdlmixerbackend.h"
#include "tests/engine/audio/mixerdevice.h"

namespace engine {
namespace {

const std::string kFixtures = std::string(ZENDRA_FIXTURES_DIR) + "/audio/";
// Half a second of sound, which SDL_mixer plays as music or as a chunk.
const std::string kHalfSecond = kFixtures + "beep500.wav";

// Runs in real time, since the mixer does not follow the runtime's clock; completions arrive in
// runtime steps, so a test has to keep stepping while it waits.
class SdlMixerStream : public MixerDeviceTest {
 protected:
  // Steps the loop until the condition holds or five seconds have passed.
  bool stepUntil(const std::function<bool()>& condition) {
    const Uint32 start = SDL_GetTicks();
    while (!condition()) {
      // Unsigned subtraction gives the right span even when the tick counter wraps.
      if (SDL_GetTicks() - start > 5000) return false;
      SDL_Delay(5);
      runtime.step();
    }
    return true;
  }
  // The extra steps let a second report of the same end come through, so a count of `done` taken
  // afterwards shows duplicates.
  void settle() {
    for (int i = 0; i < 3; ++i) runtime.step();
  }
};

TEST_F(SdlMixerStream, ChannelControlsReachThePlayer) {
  auto theme = audio->loadStream(kFixtures + "tone750.mp3");
  ASSERT_TRUE(theme);
  // SDL_mixer's full volume is 128, so 0.25 reads back as 32 and 0.5 as 64; passing -1 asks for
  // the volume without changing it.
  audio->setVolume(2, 0.25);
  ASSERT_EQ(audio->play(theme, on(2, -1)), 2);
  EXPECT_TRUE(Mix_PlayingMusic());
  // App channels count from 1 and the mixer's from 0, so channel 2 here is the mixer's channel 1.
  EXPECT_FALSE(Mix_Playing(1)) << "the stream holds no chunk channel";
  EXPECT_EQ(Mix_VolumeMusic(-1), 32) << "the channel's volume, set before the play, goes with the stream";

  audio->setVolume(2, 0.5);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  audio->setVolume(3, 1.0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "another channel's volume leaves the stream alone";

  audio->pause(2);
  EXPECT_TRUE(Mix_PausedMusic());
  EXPECT_TRUE(audio->isPaused(2));
  audio->resume(2);
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_TRUE(audio->isPlaying(2));

  audio->stop(2);
  EXPECT_FALSE(Mix_PlayingMusic());
  settle();
  ASSERT_EQ(done.size(), 1u) << "a halted stream ends once";
  EXPECT_EQ(done[0].channel, 2);
  EXPECT_FALSE(done[0].completed);
  EXPECT_FALSE(audio->isPlaying(2));
}

TEST_F(SdlMixerStream, RunningOutIsReportedOnceAfterItsRepeats) {
  auto stream = audio->loadStream(kHalfSecond);
  const Uint32 start = SDL_GetTicks();
  ASSERT_EQ(audio->play(stream, on(2, 1)), 2);
  ASSERT_TRUE(stepUntil([&] { return !done.empty(); })) << "the stream never ended";
  // Two passes of 500 ms take about 1000; the bound of 900 is still well above a single pass, so a
  // lost repeat would fail.
  EXPECT_GE(SDL_GetTicks() - start, 900u) << "one repeat after the first play";
  settle();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
  EXPECT_EQ(done[0].channel, 2);
  EXPECT_FALSE(audio->isPlaying(2));
  EXPECT_FALSE(Mix_PlayingMusic());

  // The player is free again for the next stream.
  ASSERT_EQ(audio->play(stream, on(2, 0)), 2);
  EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(SdlMixerStream, EndlessStreamKeepsPlaying) {
  auto stream = audio->loadStream(kHalfSecond);
  const Uint32 start = SDL_GetTicks();
  ASSERT_EQ(audio->play(stream, on(2, -1)), 2);
  // 1300 ms is past two passes of 500, so a stream that played only once or twice would have ended
  // by now.
  ASSERT_TRUE(stepUntil([&] { return SDL_GetTicks() - start >= 1300; }));
  EXPECT_TRUE(done.empty());
  EXPECT_TRUE(audio->isPlaying(2));
  EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(SdlMixerStream, SecondStreamPlaysAsAChunkOnItsChannel) {
  auto first = audio->loadStream(kFixtures + "tone750.mp3");
  auto second = audio->loadStream(kFixtures + "tone300.ogg");
  ASSERT_EQ(audio->play(first, on(2, -1)), 2);
  // SDL_mixer has one music player and the first stream holds it, so this one becomes a chunk on
  // mixer channel 0.
  ASSERT_EQ(audio->play(second, on(1, -1)), 1);
  EXPECT_TRUE(Mix_PlayingMusic()) << "the first stream is not cut off";
  EXPECT_TRUE(Mix_Playing(0)) << "the second plays on its own channel";

  audio->setVolume(1, 0.25);
  audio->pause(1);
  EXPECT_EQ(Mix_Volume(0, -1), 32);
  EXPECT_TRUE(Mix_Paused(0));
  EXPECT_FALSE(Mix_PausedMusic()) << "the chunk's channel leaves the player alone";

  audio->stop(1);
  EXPECT_TRUE(Mix_PlayingMusic());
  settle();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].channel, 1);

  // With the player free, a stream streams again.
  audio->stop(2);
  // No step lies in between: stop() frees the player at once, although the completion of channel 2
  // is still to come.
  ASSERT_EQ(audio->play(second, on(1, -1)), 1);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_FALSE(Mix_Playing(0));
  settle();
  // One end for each of the two stops; the stream now playing is endless and adds none.
  EXPECT_EQ(done.size(), 2u);
}

TEST_F(SdlMixerStream, ReplacingOrDisposingTheStreamFreesThePlayer) {
  auto menu = audio->loadStream(kFixtures + "tone750.mp3");
  auto game = audio->loadStream(kFixtures + "tone300.ogg");
  ASSERT_EQ(audio->play(menu, on(2, -1)), 2);
  // The old stream has to be halted before the new one looks for the player, or the new one would
  // become a chunk and Mix_Playing(1) would be true.
  ASSERT_EQ(audio->play(game, on(2, -1)), 2);
  EXPECT_TRUE(Mix_PlayingMusic()) << "the new stream takes the player its channel freed";
  EXPECT_FALSE(Mix_Playing(1));

  audio->dispose(game);
  EXPECT_FALSE(Mix_PlayingMusic());
  settle();
  ASSERT_EQ(done.size(), 2u);
  for (const auto& end : done) {
    EXPECT_EQ(end.channel, 2);
    EXPECT_FALSE(end.completed);
  }
}

TEST_F(SdlMixerStream, SoundsStayChunks) {
  // The same file also plays as a stream above: the load call decides how it plays, not its length
  // or format.
  auto sound = audio->loadSound(kHalfSecond);
  ASSERT_EQ(audio->play(sound, on(2, -1)), 2);
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_TRUE(Mix_Playing(1));
}

}  // namespace
}  // namespace engine
