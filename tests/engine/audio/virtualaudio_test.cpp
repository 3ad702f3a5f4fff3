/*
 * Checks Audio's channel rules, completions, volumes and error handling without a sound card or
 * real waiting. A virtual backend takes a sound's length from its file and ends it on the
 * runtime's clock, so a test moves time by stepping or advancing the runtime. The tests then
 * compare what Audio answers at once, the completions gathered during frames, and the backend's
 * log of what reached it. A stop shows at once in Audio's answers, but its completion waits for
 * the next frame. Channel 0 means a free channel in a play and all channels in the other calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/core/log.h"
#include "tests/engine/audio/soundfiles.h"

namespace engine {
namespace {

using Kind = AudioLogEntry::Kind;

const std::string& kFixtures = soundfiles::kFolder;
using soundfiles::kBeep;
using soundfiles::kTone;
constexpr double kFrame = Runtime::kFrameMs;

// The number of frames until a sound of that length has ended: its end
// falls in the first frame at or after it.
int framesFor(double ms) { return static_cast<int>(std::ceil(ms / kFrame - 1e-6)); }

void steps(Runtime& runtime, int n) {
  for (int i = 0; i < n; ++i) runtime.step();
}

class VirtualAudio : public ::testing::Test {
 protected:
  // Members are initialized in declaration order, so `runtime` exists before `audio`, and `audio`
  // before the reference into its backend; reordering them would break this constructor.
  VirtualAudio() : audio(Audio::open(runtime, AudioOutput::Virtual)), device(*audio->virtualBackend()) {
    audio->reserveChannels(4);
  }

  PlayOptions recorded(int channel = 0, int loops = 0) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = [this](const AudioCompletion& c) { done.push_back({c, runtime.now()}); };
    return o;
  }

  struct Done {
    AudioCompletion completion;
    double time;
  };

  Runtime runtime;
  std::unique_ptr<Audio> audio;
  VirtualAudioBackend& device;
  std::vector<Done> done;
};

TEST_F(VirtualAudio, SoundCompletesAfterItsFilesLength) {
  struct Case {
    std::string file;
    double ms;
  };
  for (const Case& c : {Case{kBeep, 500}, Case{kTone, 300}, Case{kFixtures + "tone750.mp3", 936}}) {
    done.clear();
    const double start = runtime.now();
    auto sound = audio->loadSound(c.file);
    ASSERT_TRUE(sound) << c.file;
    auto channel = audio->play(sound, recorded(7));
    ASSERT_EQ(channel, 7);
    // Ends one frame short of the expected end, so the single step after it pins the end to one
    // exact frame.
    steps(runtime, framesFor(c.ms) - 1);
    EXPECT_TRUE(done.empty()) << c.file;
    EXPECT_TRUE(audio->isPlaying(7));
    runtime.step();
    ASSERT_EQ(done.size(), 1u) << c.file;
    EXPECT_TRUE(done[0].completion.completed);
    EXPECT_EQ(done[0].completion.channel, 7);
    EXPECT_EQ(done[0].completion.handle, sound);
    EXPECT_NEAR(done[0].time - start, c.ms, kFrame);
    EXPECT_FALSE(audio->isPlaying(7));
    EXPECT_EQ(device.log().back().kind, Kind::End);
  }
}

TEST_F(VirtualAudio, StoppedSoundCompletesWithCompletedFalseOnTheNextFrame) {
  auto sound = audio->loadSound(kBeep);
  audio->play(sound, recorded(5));
  runtime.advance(100);
  audio->stop(5);
  EXPECT_FALSE(audio->isPlaying(5));
  EXPECT_TRUE(done.empty()) << "completions run in the frame, never inside stop()";
  runtime.step();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_FALSE(done[0].completion.completed);
  // 400 ms of the beep were left; running past them shows that no natural end follows the stop.
  runtime.advance(1000);
  EXPECT_EQ(done.size(), 1u) << "a stopped sound ends once";
  auto stops = device.entries(Kind::Stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].channel, 5);
  EXPECT_EQ(stops[0].file, kBeep);
}

TEST_F(VirtualAudio, PlayOnABusyChannelStopsTheOldSoundFirst) {
  auto beep = audio->loadSound(kBeep);
  auto tone = audio->loadSound(kTone);
  // Endless, so it can end here only by being stopped by the next play.
  audio->play(beep, recorded(2, -1));
  audio->play(tone, recorded(2));
  runtime.advance(300);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].completion.handle, beep);
  EXPECT_FALSE(done[0].completion.completed);
  EXPECT_EQ(done[1].completion.handle, tone);
  EXPECT_TRUE(done[1].completion.completed);
  EXPECT_LT(done[0].time, done[1].time);
}

TEST_F(VirtualAudio, FreePlayNeverTakesAReservedChannel) {
  // With 4 of 6 channels reserved, just 5 and 6 are open to a free play.
  audio->setChannelCount(6);
  auto sound = audio->loadSound(kBeep);
  EXPECT_EQ(audio->findFreeChannel(), 5);
  EXPECT_EQ(audio->play(sound, recorded()), 5);
  EXPECT_EQ(audio->play(sound, recorded()), 6);
  {
    LogCapture log;
    EXPECT_EQ(audio->play(sound, recorded()), std::nullopt) << "channels 1 to 4 are free but reserved";
    EXPECT_TRUE(log.contains("[Audio] - Warning: no free channel"));
  }
  EXPECT_FALSE(audio->findFreeChannel());
  EXPECT_FALSE(audio->isPlaying(1) || audio->isPlaying(2) || audio->isPlaying(3) || audio->isPlaying(4));
  // Asked for by number, a reserved channel plays.
  EXPECT_EQ(audio->play(sound, recorded(3)), 3);
  // An ended sound frees its channel for the next free play.
  runtime.advance(500);
  // All three 500 ms sounds have ended, and the search begins again at the lowest unreserved
  // channel.
  EXPECT_EQ(audio->play(sound, recorded()), 5);
  for (const auto& e : device.entries(Kind::Play)) EXPECT_TRUE(e.channel == 3 || e.channel >= 5) << e.channel;
}

TEST_F(VirtualAudio, PauseAndResumeKeepTheRemainingTime) {
  auto sound = audio->loadSound(kBeep);
  audio->play(sound, recorded(6));
  // 200 of the 500 ms are used up, so 300 remain after the resume, however long the pause lasts.
  runtime.advance(200);
  audio->pause(6);
  EXPECT_TRUE(audio->isPaused(6));
  EXPECT_FALSE(audio->isPlaying(6));
  runtime.advance(5000);
  EXPECT_TRUE(done.empty()) << "a paused sound does not run out";
  const double resumedAt = runtime.now();
  audio->resume(6);
  EXPECT_TRUE(audio->isPlaying(6));
  runtime.advance(300 - kFrame);
  EXPECT_TRUE(done.empty());
  runtime.advance(kFrame);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completion.completed);
  EXPECT_NEAR(done[0].time - resumedAt, 300, 1e-6);
  auto pauses = device.entries(Kind::Pause);
  auto resumes = device.entries(Kind::Resume);
  ASSERT_EQ(pauses.size(), 1u);
  ASSERT_EQ(resumes.size(), 1u);
  EXPECT_EQ(pauses[0].file, kBeep);
  EXPECT_EQ(resumes[0].channel, 6);
}

TEST_F(VirtualAudio, PauseAllAndResumeAllTouchOnlyWhatHasASound) {
  auto sound = audio->loadSound(kBeep);
  audio->play(sound, recorded(1, -1));
  audio->play(sound, recorded(2, -1));
  // Paused on its own first, so the pause of all below has only channel 1 left to act on: two log
  // entries, not three.
  audio->pause(2);
  audio->pause();
  EXPECT_TRUE(audio->isPaused(1));
  EXPECT_TRUE(audio->isPaused(0));
  EXPECT_FALSE(audio->isPlaying(0));
  EXPECT_EQ(device.entries(Kind::Pause).size(), 2u) << "a paused channel is not paused twice";
  audio->resume();
  EXPECT_TRUE(audio->isPlaying(1) && audio->isPlaying(2));
  EXPECT_EQ(device.entries(Kind::Resume).size(), 2u);
  audio->stop();
  EXPECT_FALSE(audio->isPlaying(0));
  runtime.step();
  EXPECT_EQ(done.size(), 2u);
  for (const auto& d : done) EXPECT_FALSE(d.completion.completed);
}

TEST_F(VirtualAudio, StopAndResumeOfASilentChannelRecordNothing) {
  // Calls on a valid but idle channel end before they reach the backend's log.
  audio->stop(3);
  audio->pause(3);
  audio->resume(3);
  EXPECT_TRUE(device.log().empty());
}

TEST_F(VirtualAudio, VolumeChangesAreRecordedWithChannelAndFile) {
  auto sound = audio->loadSound(kTone);
  audio->play(sound, recorded(2, -1));
  audio->setVolume(2, 0.4);
  // No sound plays on channel 9, yet its volume is stored and logged, with 1.7 cut to 1.0.
  audio->setVolume(9, 1.7);   // clamped
  audio->setVolume(1, -0.5);  // clamped
  EXPECT_DOUBLE_EQ(audio->volume(2), 0.4);
  EXPECT_DOUBLE_EQ(audio->volume(9), 1.0);
  EXPECT_DOUBLE_EQ(audio->volume(1), 0.0);
  auto volumes = device.entries(Kind::Volume);
  ASSERT_EQ(volumes.size(), 3u);
  EXPECT_EQ(volumes[0].channel, 2);
  EXPECT_EQ(volumes[0].file, kTone);
  EXPECT_DOUBLE_EQ(volumes[0].volume, 0.4);
  EXPECT_EQ(volumes[1].file, "");
  // The volume stays with the channel for the next sound.
  audio->play(sound, recorded(2));
  EXPECT_DOUBLE_EQ(audio->volume(2), 0.4);
  LogCapture log;
  // NaN is not clamped like the values above: it is refused with an error and the old volume
  // stays.
  audio->setVolume(2, std::nan(""));
  EXPECT_DOUBLE_EQ(audio->volume(2), 0.4);
  EXPECT_TRUE(log.contains("[Audio] - Error"));
}

TEST_F(VirtualAudio, VolumeOfAllChannels) {
  audio->setChannelCount(4);
  // Channel 0 writes to each of the 4 channels, which gives 4 log entries.
  audio->setVolume(0, 0.5);
  EXPECT_EQ(device.entries(Kind::Volume).size(), 4u);
  audio->setVolume(4, 0.9);
  // Read for channel 0, the volume is the mean over the channels: (0.5 * 3 + 0.9) / 4 = 0.6.
  EXPECT_DOUBLE_EQ(audio->volume(0), (0.5 * 3 + 0.9) / 4);
}

TEST_F(VirtualAudio, LoopsMultiplyTheLength) {
  struct Case {
    int loops;
    double ms;
  };
  auto sound = audio->loadSound(kTone);
  // loops are repeats on top of the first pass, so 3 gives 300 * (3 + 1) = 1200 ms.
  for (const Case& c : {Case{0, 300}, Case{1, 600}, Case{3, 1200}}) {
    done.clear();
    const double start = runtime.now();
    audio->play(sound, recorded(8, c.loops));
    EXPECT_EQ(device.entries(Kind::Play).back().loops, c.loops);
    runtime.advance(c.ms - kFrame);
    EXPECT_TRUE(done.empty()) << c.loops;
    runtime.advance(kFrame);
    ASSERT_EQ(done.size(), 1u) << c.loops;
    EXPECT_NEAR(done[0].time - start, c.ms, 1e-6) << c.loops;
  }
}

TEST_F(VirtualAudio, EndlessLoopPlaysUntilStopped) {
  auto sound = audio->loadSound(kTone);
  audio->play(sound, recorded(8, -1));
  runtime.advance(60000);
  EXPECT_TRUE(done.empty());
  EXPECT_TRUE(audio->isPlaying(8));
  audio->stop(8);
  runtime.step();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_FALSE(done[0].completion.completed);
}

TEST_F(VirtualAudio, BadLoopCountPlaysOnce) {
  auto sound = audio->loadSound(kTone);
  LogCapture log;
  // The count is refused but the sound is not: it plays once and has ended after 300 ms.
  audio->play(sound, recorded(8, -7));
  EXPECT_TRUE(log.contains("[Audio] - Error: loops must be"));
  runtime.advance(300);
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(VirtualAudio, MissingOrUndecodableFilesGiveTheEmptyHandle) {
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {kFixtures + "missing.mp3", "[Audio] - Error: cannot load the sound"},
      {kFixtures + "broken.mp3", "[Audio] - Error: cannot decode the sound"},
      {kFixtures, "[Audio] - Error: cannot load the sound"},
      {"", "[Audio] - Error: cannot load the sound"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    auto handle = audio->loadStream(c.file);
    EXPECT_FALSE(handle) << c.file;
    EXPECT_TRUE(log.contains(c.message)) << log.text();
    // The empty handle is refused on a chosen channel as well as a free one, and no completion is
    // queued for it.
    EXPECT_EQ(audio->play(handle, recorded(2)), std::nullopt);
    EXPECT_EQ(audio->play(handle, recorded()), std::nullopt);
  }
  runtime.step();
  EXPECT_TRUE(device.log().empty());
  EXPECT_TRUE(done.empty());
}

TEST_F(VirtualAudio, EmptyHandleLeavesAPlayingChannelAlone) {
  auto sound = audio->loadSound(kBeep);
  audio->play(sound, recorded(2, -1));
  // The handle has to be checked before the busy channel is stopped, or a refused play would
  // silence channel 2.
  EXPECT_EQ(audio->play(SoundHandle{}, recorded(2)), std::nullopt);
  EXPECT_TRUE(audio->isPlaying(2));
}

TEST_F(VirtualAudio, DisposeStopsTheSoundAndRefusesLaterPlays) {
  auto sound = audio->loadSound(kBeep);
  audio->play(sound, recorded(5, -1));
  // Stops the endless play at once, but the completion waits for the next frame and still carries
  // the disposed handle.
  audio->dispose(sound);
  EXPECT_FALSE(audio->isPlaying(5));
  EXPECT_EQ(audio->path(sound), "");
  LogCapture log;
  EXPECT_EQ(audio->play(sound, recorded(5)), std::nullopt);
  EXPECT_TRUE(log.contains("disposed"));
  runtime.step();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_FALSE(done[0].completion.completed);
  EXPECT_EQ(done[0].completion.handle, sound);
  EXPECT_NE(audio->loadSound(kBeep), sound) << "handles are not reused";
}

TEST_F(VirtualAudio, ChannelsOutOfRangeAreRefused) {
  auto sound = audio->loadSound(kBeep);
  LogCapture log;
  // Channel numbers for a play run from 0, a free channel, to channelCount(); one step beyond
  // either side is refused.
  EXPECT_EQ(audio->play(sound, recorded(-1)), std::nullopt);
  EXPECT_EQ(audio->play(sound, recorded(audio->channelCount() + 1)), std::nullopt);
  audio->stop(99);
  EXPECT_FALSE(audio->isPlaying(99));
  EXPECT_TRUE(log.contains("[Audio] - Error: cannot play on channel -1"));
  EXPECT_TRUE(log.contains("cannot stop channel 99"));
  EXPECT_TRUE(device.log().empty());
}

TEST_F(VirtualAudio, FewerChannelsStopWhatPlaysOnTheOnesThatGo) {
  auto sound = audio->loadSound(kBeep);
  audio->play(sound, recorded(20, -1));
  audio->play(sound, recorded(3, -1));
  // Channel 20 lies above the new count and is stopped, with its completion in the next frame;
  // channel 3 plays on.
  audio->setChannelCount(10);
  EXPECT_EQ(audio->channelCount(), 10);
  EXPECT_TRUE(audio->isPlaying(3));
  runtime.step();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].completion.channel, 20);
  EXPECT_FALSE(done[0].completion.completed);
  // This is fewer than the 4 reserved channels, so the reservation shrinks to 2 as well.
  audio->setChannelCount(2);
  EXPECT_EQ(audio->reservedChannels(), 2);
}

TEST_F(VirtualAudio, CompletionOfAnEndedOwnerIsDropped) {
  auto sound = audio->loadSound(kTone);
  int calls = 0;
  {
    // Its life ends with this block while the sound still plays; the sound runs out and frees the
    // channel, but the callback is not called.
    LifeGuard owner;
    PlayOptions o;
    o.channel = 5;
    o.onComplete = [&](const AudioCompletion&) { ++calls; };
    o.owner = owner.watch();
    audio->play(sound, o);
  }
  runtime.advance(400);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(audio->isPlaying(5));
}

TEST_F(VirtualAudio, CompletionMayStartTheNextSoundOnTheSameChannel) {
  auto sound = audio->loadSound(kTone);
  int chained = 0;
  // Captured by reference so that the lambda can pass itself on; it has to outlive the plays,
  // which all end within the advance below.
  std::function<void(const AudioCompletion&)> next = [&](const AudioCompletion& c) {
    // The third completed end makes chained 3 and returns without a play, so there are three plays
    // and three ends in all. A stopped sound would break the chain at once.
    if (!c.completed || ++chained == 3) return;
    PlayOptions o;
    o.channel = c.channel;
    o.onComplete = next;
    audio->play(sound, o);
  };
  PlayOptions o;
  o.channel = 3;
  o.onComplete = next;
  audio->play(sound, o);
  runtime.advance(3000);
  EXPECT_EQ(chained, 3);
  EXPECT_EQ(device.entries(Kind::Play).size(), 3u);
  EXPECT_EQ(device.entries(Kind::End).size(), 3u);
}

TEST_F(VirtualAudio, ThrowingCompletionIsLoggedAndTheOthersStillRun) {
  auto sound = audio->loadSound(kTone);
  PlayOptions bad;
  bad.channel = 5;
  bad.onComplete = [](const AudioCompletion&) { throw std::runtime_error("boom"); };
  audio->play(sound, bad);
  // Starts together with the sound on channel 5 and has the same length, so both completions fall
  // in one frame, where the throw must not keep this one from running.
  audio->play(sound, recorded(6));
  LogCapture log;
  runtime.advance(300);
  EXPECT_TRUE(log.contains("boom"));
  EXPECT_EQ(done.size(), 1u);
}

TEST(Audio, NoDeviceFallsBackToTheVirtualBackendAndSaysSoOnce) {
  // Without an audio driver there is no device to open.
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied, because setenv() may invalidate the pointer getenv() gave.
  std::string saved = old ? old : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Runtime runtime;
  LogCapture log;
  // The driver is looked for inside open(), so the variable has to be set before it; the fallback
  // is in place here without a runtime step.
  auto audio = Audio::open(runtime, AudioOutput::Device);
  // Restored before the first ASSERT, since a failed ASSERT leaves the test and later tests in the
  // process would inherit the bad driver.
  old ? ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(audio);
  ASSERT_NE(audio->virtualBackend(), nullptr);
  auto sound = audio->loadSound(kBeep);
  audio->play(sound);
  audio->play(sound);
  EXPECT_TRUE(log.contains("[Audio] - Warning: no audio device could be opened"));
  // Counts the lines of the log: the two plays after the warning add none.
  EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
}

}  // namespace
}  // namespace engine
