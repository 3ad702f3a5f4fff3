/*
 * Checks the sound manager against a virtual audio device, which logs what is played, paused and
 * stopped without making a sound. The fixture installs the Config and the manager, then collects
 * the parameters of each "soundManager" event. A test loads files under ids, starts them, moves
 * the time on and compares the device's log with the events told. Ambience runs on channel 1,
 * music on 2, voice-overs on 3 and exclusive effects on 4; the music and voice switches in gConfig
 * decide whether theirs may be heard.
 */
#include "app/core/booksystem/soundmanager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/audio/soundduration.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/core/log.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

using Kind = engine::AudioLogEntry::Kind;

const std::string kVoiceA = "resource/speech/en/G_10.mp3";
const std::string kVoiceB = "resource/speech/en/G_14.mp3";
const std::string kMusic = "resource/common/sound/maintheme.mp3";
const std::string kOtherMusic = "resource/common/sound/endgame.mp3";
const std::string kEffect = "resource/common/sound/gameok.mp3";

// Reads the length from the real file, in the unit that env.advance takes. An unreadable file
// counts as 0, so runOut would then wait only its extra 100.
double lengthOf(const std::string& file) {
  return engine::readSoundDuration(std::string(ZENDRA_ASSETS_DIR) + "/" + file).value_or(0);
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    gConfig = std::make_unique<Config>("en");
    gConfig->init();
    gSoundManager = std::make_unique<SoundManager>();
    gSoundManager->init();
    // Registered after init, so the list holds only what is told from then on. The tests rely on
    // its order and its exact size.
    env.engine().runtime().events().app.addEventListener("soundManager", [this](const engine::AppEvent& e) {
      events.push_back(e.params);
      return false;
    });
  }
  SoundManager& sm() { return *gSoundManager; }
  engine::Audio& audio() { return env.engine().audio(); }
  engine::VirtualAudioBackend& device() { return *audio().virtualBackend(); }
  // The files played, in order, as the device heard them.
  std::vector<std::string> played() {
    std::vector<std::string> files;
    // The device logs a longer path, so each is cut to start at "resource/" like the constants
    // above. A path without that part would make substr throw.
    for (const auto& e : device().entries(Kind::Play)) files.push_back(e.file.substr(e.file.find("resource/")));
    return files;
  }
  bool stopped(const std::string& file) {
    for (const auto& e : device().entries(Kind::Stop)) {
      if (e.file.ends_with(file)) return true;
    }
    return false;
  }
  // The assertion returns from this helper only; the test goes on after a failed load.
  void preload(const std::string& id, const std::string& file, bool undisposable = false) {
    ASSERT_TRUE(sm().preload(id, file, engine::BaseFolder::Resource, undisposable)) << file;
  }
  // Lets a sound of the file run out, and the frame that reports it pass.
  void runOut(const std::string& file) { env.advance(lengthOf(file) + 100); }
  // Builds the full set of parameters to expect. JSON objects compare by all their keys, so an
  // additional or missing field in the event fails too.
  static nlohmann::json event(bool completed, engine::SoundHandle handle, int channel, const std::string& id) {
    return {{"completed", completed}, {"handler", handle.id}, {"channel", channel}, {"id", id}};
  }

  testing::AppEnvironment env;
  std::vector<nlohmann::json> events;
};

TEST_F(SoundTest, InitSetsTheVolumesAndReservesTheFourChannels) {
  EXPECT_DOUBLE_EQ(audio().volume(1), 0.05);
  EXPECT_DOUBLE_EQ(audio().volume(2), 0.4);
  EXPECT_DOUBLE_EQ(audio().volume(3), 1.0);
  EXPECT_EQ(audio().reservedChannels(), 4);
  gSoundHandlers = std::make_unique<SoundHandlers>();
  gSoundHandlers->load();
  // The four reserved channels are passed over, so the first of these sounds gets 5. The next ones
  // get 6 and 7 because the earlier ones are still playing.
  EXPECT_EQ(gSoundHandlers->play("tap"), 5);
  EXPECT_EQ(gSoundHandlers->play("snap"), 6);
  EXPECT_EQ(gSoundHandlers->play("crowd"), 7);
  EXPECT_EQ(gSoundHandlers->play("boom"), std::nullopt);
  EXPECT_EQ(played(), (std::vector<std::string>{"resource/common/sound/tap.mp3", "resource/common/sound/gamesnap.mp3",
                                                "resource/common/sound/crowd.mp3"}));
  env.advance(5000);
  // By now the short sounds have had time to end, yet nothing was told: sounds started through
  // SoundHandlers are not announced by the manager.
  EXPECT_TRUE(events.empty());
}

TEST_F(SoundTest, AForcedPlayOnABusyChannelAnnouncesTheStoppedSoundBeforeTheNewOneStarts) {
  preload("a", kVoiceA);
  preload("b", kVoiceB);
  auto a = sm().forcePlaySound("a", 3, 0, 1.0);
  env.advance(100);
  // Notes how many plays the device had logged when the event arrived. It is 1 if the stop of a is
  // told before b starts and would be 2 if told after, so it must be checked before b's own end
  // changes it.
  std::size_t heardWhenBStarted = 0;
  env.engine().runtime().events().app.addEventListener("soundManager", [&](const engine::AppEvent&) {
    heardWhenBStarted = device().entries(Kind::Play).size();
    return false;
  });
  auto b = sm().forcePlaySound("b", 3, 0, 0.7);
  ASSERT_EQ(events.size(), 1u);  // told at once, not a frame later
  EXPECT_EQ(events[0], event(false, a, 3, "a"));
  EXPECT_EQ(heardWhenBStarted, 1u);
  EXPECT_DOUBLE_EQ(audio().volume(3), 0.7);
  runOut(kVoiceB);
  // The device's own report of a's stop is not told a second time.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], event(true, b, 3, "b"));
}

TEST_F(SoundTest, AForcedPlayOfAnIdWithNothingLoadedStopsTheChannelAndPlaysNothing) {
  preload("a", kVoiceA);
  auto a = sm().forcePlaySound("a", 1);
  // The channel is cleared before the id is looked up, so a is stopped and told even though
  // nothing takes its place.
  EXPECT_FALSE(sm().forcePlaySound("ghost", 1));
  EXPECT_FALSE(audio().isPlaying(1));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], event(false, a, 1, "a"));
  EXPECT_EQ(device().entries(Kind::Play).back().loops, -1);  // endless by default
}

TEST_F(SoundTest, TheSameMusicGoesOnWhilePlayingAndStartsAnewWhenPausedOrStopped) {
  preload("maintheme", kMusic);
  preload("endgame", kOtherMusic);
  sm().playMusic("maintheme");
  env.advance(1000);
  // The same id is still playing, so this call changes nothing: no new play and no event.
  sm().playMusic("maintheme");
  EXPECT_EQ(played().size(), 1u);
  EXPECT_TRUE(events.empty());

  sm().pauseMusic();
  // A paused track does not count as playing. It is therefore stopped, told as not completed, and
  // started again from the beginning, not resumed.
  sm().playMusic("maintheme");
  EXPECT_EQ(played().size(), 2u);
  EXPECT_TRUE(audio().isPlaying(2));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["completed"], false);

  sm().stopMusic();
  sm().playMusic("maintheme");
  EXPECT_EQ(played().size(), 3u);

  sm().playMusic("endgame");
  EXPECT_EQ(played().back(), kOtherMusic);
  EXPECT_EQ(sm().pCurrentMusicId, "endgame");
  const auto last = device().entries(Kind::Play).back();
  EXPECT_EQ(last.channel, 2);
  EXPECT_EQ(last.loops, -1);
  EXPECT_DOUBLE_EQ(audio().volume(2), 0.4);
}

TEST_F(SoundTest, WithTheMusicSwitchOffMusicStartsHeldPausedAndDoesNotResume) {
  preload("maintheme", kMusic);
  gConfig->setMusicOn(false);
  sm().playMusic("maintheme");
  // The music is started and paused at once, not skipped, so it holds its channel and can be
  // resumed later.
  EXPECT_TRUE(audio().isPaused(2));
  EXPECT_EQ(device().entries(Kind::Pause).size(), 1u);
  // Resuming looks at the switch as it stands at the time of the call, so it has no effect until
  // the music is switched on again.
  sm().resumeMusic();
  EXPECT_TRUE(audio().isPaused(2));
  gConfig->setMusicOn(true);
  sm().resumeMusic();
  EXPECT_TRUE(audio().isPlaying(2));
}

TEST_F(SoundTest, WithTheVoiceSwitchOffVoiceOversAreHeldButDirectOnesPlay) {
  preload("v", kVoiceA);
  gConfig->setVoiceOn(false);
  sm().playVoiceOff("v");
  EXPECT_TRUE(audio().isPaused(3));
  sm().resumeVoiceOff();
  EXPECT_TRUE(audio().isPaused(3));
  // A direct voice-over ignores the switch, and it takes the channel from the one held there.
  EXPECT_TRUE(sm().directPlayVoiceOff("G_14.mp3"));
  EXPECT_TRUE(audio().isPlaying(3));
}

TEST_F(SoundTest, VoiceOverOperationsInterruptWithOppositeDefaults) {
  preload("v1", kVoiceA);
  preload("v2", kVoiceB);
  // Taken before anything plays, to compare with the handle in the event that reports the
  // interruption.
  auto v1 = sm().getHandlerById("v1");
  sm().playVoiceOff("v1");
  sm().playVoiceOff("v2");  // not asked to interrupt
  // The second request is dropped, not queued: v2 is heard only when it is asked for again with
  // the interrupt flag.
  EXPECT_EQ(played(), std::vector<std::string>{kVoiceA});
  EXPECT_TRUE(events.empty());

  sm().playVoiceOff("v2", true);
  EXPECT_EQ(played().back(), kVoiceB);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], event(false, v1, 3, "v1"));

  // With the flag off and the channel busy, the call returns false and leaves v2 playing. Left
  // out, the flag is true here, while playVoiceOff takes it as false.
  EXPECT_FALSE(sm().directPlayVoiceOff("G_10.mp3", "resource/speech/", false));
  EXPECT_EQ(played().size(), 2u);
  EXPECT_TRUE(sm().directPlayVoiceOff("G_10.mp3"));  // interrupts unless told not to
  EXPECT_EQ(played().back(), kVoiceA);
  EXPECT_EQ(events.back()["id"], "v2");
  EXPECT_EQ(events.back()["completed"], false);
}

TEST_F(SoundTest, ADirectVoiceOverSpeaksTheLanguageAndIsToldByItsFileName) {
  struct Case {
    std::string configured;
    std::optional<std::string> asked;
    std::string file;
  };
  // The path is the folder, the language and the file name. A language given in the call wins over
  // the configured one, and "la" is used as it is.
  for (const Case& c : std::vector<Case>{{"fr", std::nullopt, "resource/speech/fr/G_10.mp3"},
                                         {"fr", "ru", "resource/speech/ru/G_10.mp3"},
                                         {"la", std::nullopt, "resource/speech/la/G_10.mp3"}}) {
    // Each round ends with one event, so the list is emptied to keep the count below at one.
    events.clear();
    gConfig->setLanguage(c.configured);
    ASSERT_TRUE(sm().directPlayVoiceOff("G_10.mp3", "resource/speech/", true, c.asked));
    EXPECT_EQ(played().back(), c.file);
    EXPECT_EQ(device().entries(Kind::Play).back().loops, 0);
    runOut(c.file);
    ASSERT_EQ(events.size(), 1u) << c.file;
    EXPECT_EQ(events[0]["id"], "G_10.mp3");
    EXPECT_EQ(events[0]["completed"], true);
    EXPECT_EQ(events[0]["channel"], 3);
    // Loaded for that one play: freed once it has ended.
    EXPECT_EQ(audio().path(engine::SoundHandle{events[0]["handler"].get<std::uint32_t>()}), "");
  }
}

TEST_F(SoundTest, ADirectVoiceOverThatDoesNotExistPlaysNothingAndSaysFalse) {
  preload("v1", kVoiceA);
  sm().playVoiceOff("v1");
  // A missing file and a path that climbs out of the speech folder. Both calls would interrupt by
  // default, so the file has to be loaded before the channel is stopped, or the failure would
  // silence the current voice.
  for (const std::string& file : {std::string("nothing.mp3"), std::string("../../etc/passwd")}) {
    engine::LogCapture log;
    EXPECT_FALSE(sm().directPlayVoiceOff(file)) << file;
    EXPECT_TRUE(log.contains("[SOUND MANAGER] - Error:")) << log.text();
  }
  // The voice-over that was playing goes on untouched.
  EXPECT_TRUE(audio().isPlaying(3));
  EXPECT_EQ(played(), std::vector<std::string>{kVoiceA});
  EXPECT_TRUE(events.empty());
}

TEST_F(SoundTest, ExclusiveEffectsWaitForTheirChannelOthersPlayAlongsideAndNoneIsTold) {
  preload("fx", kEffect);
  sm().playFX("fx", 0, true);
  // The channel is still busy with the first effect, so this exclusive call is dropped and only
  // one play is logged.
  sm().playFX("fx", 0, true);
  EXPECT_EQ(device().entries(Kind::Play).size(), 1u);
  EXPECT_EQ(device().entries(Kind::Play)[0].channel, 4);
  // Set low on purpose: finding 1.0 afterwards proves that playFX sets the volume of whichever
  // channel it gets.
  audio().setVolume(5, 0.3);
  sm().playFX("fx", 2);
  const auto plays = device().entries(Kind::Play);
  ASSERT_EQ(plays.size(), 2u);
  // An effect that is not exclusive takes the first free channel beyond the four reserved ones,
  // here 5, and plays alongside channel 4.
  EXPECT_EQ(plays[1].channel, 5);
  EXPECT_EQ(plays[1].loops, 2);
  EXPECT_DOUBLE_EQ(audio().volume(4), 1.0);
  EXPECT_DOUBLE_EQ(audio().volume(5), 1.0);
  sm().pauseFX();
  EXPECT_TRUE(audio().isPaused(4));
  sm().playFX("fx", 0, true);  // a paused channel is not playing
  EXPECT_TRUE(audio().isPlaying(4));
  env.advance(10000);
  sm().stopFX();
  EXPECT_TRUE(events.empty());
}

TEST_F(SoundTest, AMusicVolumeIsHeardFromTheNextStart) {
  preload("maintheme", kMusic);
  preload("endgame", kOtherMusic);
  sm().playMusic("maintheme");
  sm().setMusicVolume(0.2);
  // Only the stored value has changed. The channel keeps 0.4 until the next music starts on it
  // with 0.2.
  EXPECT_DOUBLE_EQ(audio().volume(2), 0.4);
  sm().playMusic("endgame");
  EXPECT_DOUBLE_EQ(audio().volume(2), 0.2);
  // Called without a value, it goes back to the default of 0.4.
  sm().setMusicVolume();
  EXPECT_DOUBLE_EQ(sm().pMusicVolume, 0.4);
}

TEST_F(SoundTest, AmbienceLoopsQuietlyOnItsChannel) {
  preload("wind", kEffect);
  sm().playAmbience("wind");
  const auto play = device().entries(Kind::Play).back();
  EXPECT_EQ(play.channel, 1);
  EXPECT_EQ(play.loops, -1);
  EXPECT_DOUBLE_EQ(audio().volume(1), 0.05);
  sm().pauseAmbience();
  EXPECT_TRUE(audio().isPaused(1));
  sm().resumeAmbience();
  EXPECT_TRUE(audio().isPlaying(1));
  sm().stopAmbience();
  EXPECT_FALSE(audio().isPlaying(1));
  // Pausing and resuming are not told; the one event comes from the stop.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["id"], "wind");
}

TEST_F(SoundTest, PauseAllHoldsEveryReservedChannel) {
  // Two ids share one file, which is allowed, since sounds are kept by id and not by path.
  const std::vector<std::pair<std::string, std::string>> sounds{{"m", kMusic}, {"a", kEffect}, {"v", kVoiceA}, {"fx", kEffect}};
  for (const auto& [id, file] : sounds) preload(id, file);
  sm().playMusic("m");
  sm().playAmbience("a");
  sm().playVoiceOff("v");
  // The exclusive flag is needed to fill channel 4. Without it the effect would land on an
  // unreserved channel, and the check of channel 4 below would fail.
  sm().playFX("fx", 0, true);
  sm().pauseAll();
  for (int channel = 1; channel <= 4; ++channel) EXPECT_TRUE(audio().isPaused(channel)) << channel;
}

TEST_F(SoundTest, AVoiceOverSequencePlaysStepByStepAndAStopEndsIt) {
  preload("s1", kVoiceA);
  preload("s2", kVoiceB);
  sm().playVoiceOffSequence({"s1", "ghost", "s2"});
  EXPECT_EQ(played(), std::vector<std::string>{kVoiceA});
  runOut(kVoiceA);
  // A step with nothing loaded is passed over.
  EXPECT_EQ(played(), (std::vector<std::string>{kVoiceA, kVoiceB}));
  runOut(kVoiceB);
  EXPECT_TRUE(sm().voiceOffSequence().empty());
  EXPECT_TRUE(events.empty());  // steps are not told

  // Empties the device's log so that played() counts only the second sequence.
  device().clearLog();
  sm().playVoiceOffSequence({"s1", "s2"});
  env.advance(100);
  sm().stopVoiceOff();
  // Long enough for s2 to have begun if the stop had been taken for the normal end of a step.
  env.advance(20000);
  EXPECT_EQ(played(), std::vector<std::string>{kVoiceA});
  EXPECT_TRUE(sm().voiceOffSequence().empty());
}

TEST_F(SoundTest, ANewSequenceIsNotEndedByTheStepItCutsOff) {
  preload("s1", kVoiceA);
  preload("s2", kVoiceB);
  sm().playVoiceOffSequence({"s1", "s1"});
  env.advance(100);
  sm().playVoiceOffSequence({"s2", "s1"});
  env.advance(100);
  // The sequence is s2, s1 and this moves from s2 to s1, so the position, counted from 1, becomes
  // 2. Were the stop of s2 taken as the end of a step, it would move past the last one and clear
  // the sequence too early.
  sm().nextVoiceOff();  // moved on by hand: the step it cuts off must not end the sequence
  EXPECT_EQ(sm().voiceOffPosition(), 2u);
  runOut(kVoiceA);
  EXPECT_EQ(played(), (std::vector<std::string>{kVoiceA, kVoiceB, kVoiceA}));
  EXPECT_TRUE(sm().voiceOffSequence().empty());
}

TEST_F(SoundTest, AMissingSoundIsLoggedAndEverythingGoesOn) {
  engine::LogCapture log;
  // The failed load leaves no trace under the id: no handle and no entry in the list. The play
  // calls below then find nothing and neither reach the device nor tell an event.
  EXPECT_FALSE(sm().preload("ghost", "resource/common/sound/none.mp3", engine::BaseFolder::Resource));
  EXPECT_TRUE(log.contains("[SOUND MANAGER] - Error: cannot load the sound \"resource/common/sound/none.mp3\""))
      << log.text();
  EXPECT_FALSE(sm().getHandlerById("ghost"));
  EXPECT_TRUE(sm().getLoadedSounds().empty());
  sm().playMusic("ghost");
  sm().playVoiceOff("ghost");
  sm().playFX("ghost");
  sm().playAmbience("ghost");
  env.advance(1000);
  EXPECT_TRUE(device().entries(Kind::Play).empty());
  EXPECT_TRUE(events.empty());
}

TEST_F(SoundTest, PreloadingAPlayingIdAgainKeepsItPlayingUntilItStops) {
  preload("maintheme", kMusic);
  auto first = sm().getHandlerById("maintheme");
  sm().playMusic("maintheme");
  preload("maintheme", kMusic);
  auto second = sm().getHandlerById("maintheme");
  // The id now points to a new handle, while the old sound has to stay loaded because channel 2 is
  // still playing it.
  EXPECT_NE(first, second);
  EXPECT_TRUE(audio().isPlaying(2));
  EXPECT_EQ(audio().path(first).empty(), false);
  // The music is recognised by its id, so it goes on although the handle behind that id has
  // changed.
  sm().playMusic("maintheme");
  EXPECT_EQ(played().size(), 1u);
  sm().stopMusic();
  EXPECT_EQ(audio().path(first), "");  // freed once nothing plays it
  EXPECT_NE(audio().path(second), "");
}

TEST_F(SoundTest, DisposeKeepsTheUndisposableAndDestroyKeepsNothing) {
  preload("maintheme", kMusic, true);
  preload("voice", kVoiceA);
  auto keep = sm().getHandlerById("maintheme");
  auto voice = sm().getHandlerById("voice");
  sm().playVoiceOff("voice");
  // Stops and frees what was loaded without the undisposable flag and tells the cut-off voice as
  // not completed. The theme stays loaded and can be played right after.
  sm().dispose();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], event(false, voice, 3, "voice"));
  EXPECT_EQ(sm().getLoadedSounds(), std::vector<std::string>{"maintheme"});
  EXPECT_EQ(audio().path(voice), "");
  sm().playMusic("maintheme");
  sm().destroy();
  EXPECT_TRUE(sm().getLoadedSounds().empty());
  EXPECT_EQ(audio().path(keep), "");
  EXPECT_FALSE(audio().isPlaying(0));
  env.advance(1000);
  // One event for the voice cut off by dispose and one for the music cut off by destroy. The time
  // that passes afterwards adds no late report.
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(SoundTest, AManagerGoneBeforeItsSoundsEndIsNotCalledBack) {
  preload("v", kVoiceA);
  sm().playVoiceOff("v");
  // The voice is still playing on the device when the manager goes. The fixture's listener stays
  // registered, so the empty list shows that the sound's end no longer leads to an event.
  gSoundManager.reset();
  runOut(kVoiceA);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace zendra
