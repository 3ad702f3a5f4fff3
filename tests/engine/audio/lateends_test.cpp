// A device reports ends from its own thread, so a report can come late: after
// the loop has already stopped the channel, or started a new sound on it.
// Every report must still go to the play it belongs to.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio.h"

namespace engine {
namespace {

const std::string kBeep = std::string(ZENDRA_FIXTURES_DIR) + "/audio/beep500.wav";

// A device whose sounds end when the test says, and whose reports of those
// ends wait until the test releases them.
class LateDevice : public AudioBackend {
 public:
  std::string_view name() const override { return "late"; }
  void setFinishedChannels(std::shared_ptr<FinishedChannels> f) override { finished_ = std::move(f); }
  bool load(SoundKey, const std::string&, bool) override { return true; }
  void unload(SoundKey) override {}
  void allocateChannels(int) override {}
  void reserveChannels(int) override {}
  bool play(int channel, SoundKey, int) override { return active_.insert(channel).second; }
  void halt(int channel) override {
    // Like SDL_mixer: halting reports at once, but only a sound still playing.
    if (active_.erase(channel)) finished_->push(channel);
  }
  void pause(int) override {}
  void resume(int) override {}
  void setVolume(int, double) override {}

  // The sound runs out on the audio thread; its report is not yet queued.
  void endOnItsOwn(int channel) { active_.erase(channel); }
  void deliverReport(int channel) { finished_->push(channel); }

 private:
  std::shared_ptr<FinishedChannels> finished_;
  std::set<int> active_;
};

class LateEnds : public ::testing::Test {
 protected:
  LateEnds() {
    auto d = std::make_unique<LateDevice>();
    device = d.get();
    audio = std::make_unique<Audio>(runtime, std::move(d), 8);
    first = audio->loadSound(kBeep);
    second = audio->loadSound(kBeep);
  }
  PlayOptions recorded(int channel) {
    PlayOptions o;
    o.channel = channel;
    o.onComplete = [this](const AudioCompletion& c) { done.push_back(c); };
    return o;
  }

  Runtime runtime;
  LateDevice* device = nullptr;
  std::unique_ptr<Audio> audio;
  SoundHandle first, second;
  std::vector<AudioCompletion> done;
};

TEST_F(LateEnds, ReportAfterANewSoundStartedGoesToTheOldOne) {
  audio->play(first, recorded(5));
  device->endOnItsOwn(5);
  audio->play(second, recorded(5));  // the loop does not know yet
  device->deliverReport(5);
  runtime.step();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].handle, first);
  EXPECT_TRUE(audio->isPlaying(5)) << "the second sound plays on";
  audio->stop(5);
  runtime.step();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[1].handle, second);
  EXPECT_FALSE(done[1].completed);
}

TEST_F(LateEnds, ReportArrivingBeforeTheLoopLooksCompletesTheSound) {
  audio->play(first, recorded(6));
  device->endOnItsOwn(6);
  device->deliverReport(6);
  EXPECT_EQ(audio->findFreeChannel(), 1);
  audio->play(second, recorded(6));
  runtime.step();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].handle, first);
  EXPECT_TRUE(done[0].completed) << "it ended on its own before the second play";
}

TEST_F(LateEnds, ReportAfterStopIsTakenOnce) {
  audio->play(first, recorded(2));
  device->endOnItsOwn(2);
  audio->stop(2);
  EXPECT_FALSE(audio->isPlaying(2));
  runtime.step();
  EXPECT_TRUE(done.empty()) << "its end has not been reported yet";
  device->deliverReport(2);
  device->deliverReport(2);  // a stray report with no play waiting is ignored
  runtime.step();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].handle, first);
}

}  // namespace
}  // namespace engine
