#pragma once
// "core.booksystem.soundmanager": all managed sound of the app on four
// reserved channels of the engine's audio: 1 ambience, 2 music, 3 voice-over,
// 4 exclusive effects. Sounds are loaded once under an id and played by id;
// voice-overs can also be played straight from a language's voice folder.
//
// Whenever a sound started by a forced play or a direct voice-over ends or is
// stopped, the global channel (runtime().events().app) hears "soundManager"
// with { completed, handler, channel, id }: speech buttons, texts and games
// wait on it. `handler` is the sound handle's number (SoundHandle::id).
//
// The music and voice switches of gConfig hold music and voice-over paused
// at their start while the switch is off.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/io/folders.h"

namespace zendra {

class SoundManager {
 public:
  static constexpr int pAmbienceChannel = 1;
  static constexpr int pMusicChannel = 2;
  static constexpr int pVoiceOffChannel = 3;
  static constexpr int pFXChannel = 4;
  static constexpr int kEndless = -1;

  double pAmbienceVolume = 0.05;
  double pMusicVolume = 0.4;
  double pDefaultMusicVolume = 0.4;
  double pVoiceOffVolume = 1.0;
  std::optional<std::string> pCurrentMusicId;

  // The folder preload() reads from when none is given: the book manager's
  // base folder once it exists (it sets this), the resource folder before.
  std::function<engine::BaseFolder()> pDefaultBaseFolder = [] { return engine::BaseFolder::Resource; };

  SoundManager() = default;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Channel volumes (1: 0.05, 2: 0.4, 3: 1) and the four reserved channels.
  void init();

  // Loads the file and keeps its handle under the id, replacing (and freeing)
  // an earlier one. An undisposable id survives dispose(). The empty handle,
  // with a logged error, when the file cannot be loaded. A stream (long
  // music) is decoded bit by bit as it plays, not whole.
  engine::SoundHandle preload(const std::string& id, const std::string& path,
                              std::optional<engine::BaseFolder> folder = std::nullopt, bool undisposable = false,
                              bool stream = false);
  // The empty handle when nothing is loaded under the id.
  engine::SoundHandle getHandlerById(const std::string& id) const;
  std::vector<std::string> getLoadedSounds() const;

  // Effects send no event. Exclusive: on channel 4 only while it is silent;
  // otherwise on any free unreserved channel. Volume 1 either way.
  void playFX(const std::string& id, int loops = 0, bool exclusive = false);
  void stopFX();
  void pauseFX();

  void playAmbience(const std::string& id);
  void stopAmbience();
  void pauseAmbience();
  void resumeAmbience();

  // The same id again goes on while it plays and starts anew when it was
  // stopped or paused; another id replaces the music.
  void playMusic(const std::string& id, int loops = kEndless);
  void stopMusic();
  void pauseMusic();
  // Nothing while the music switch is off.
  void resumeMusic();

  // Plays a preloaded voice-over once on channel 3; while one plays, only
  // when interrupt is true.
  void playVoiceOff(const std::string& id, bool interrupt = false);
  // Plays folder + language + "/" + file from the resource folder once on
  // channel 3. Interrupts a playing voice-over unless interrupt is false, in
  // which case it returns false. Returns false too when the file cannot be
  // loaded (nothing plays, the channel is left as it was); true otherwise.
  // The language defaults to gConfig's.
  bool directPlayVoiceOff(const std::string& file, const std::string& folder = "resource/speech/",
                          bool interrupt = true, std::optional<std::string> language = std::nullopt);
  // Plays the ids one after the other on channel 3; a stopped step ends it.
  void playVoiceOffSequence(std::vector<std::string> ids);
  void nextVoiceOff(std::optional<engine::AudioCompletion> completion = std::nullopt);
  void stopVoiceOff();
  void pauseVoiceOff();
  // Nothing while the voice switch is off.
  void resumeVoiceOff();

  // Stops what the channel holds (its end is announced, completed false),
  // then plays the id there at the volume. Returns the handle, or the empty
  // handle when nothing is loaded under the id (the channel stays silent).
  engine::SoundHandle forcePlaySound(const std::string& id, int channel, int loops = kEndless, double volume = 1.0);
  // Sends "soundManager" for a completion of a sound played under the id.
  void onAudioComplete(const engine::AudioCompletion& completion, const std::string& id);

  void pauseAll();
  // Without a volume, back to pDefaultMusicVolume; heard from the next start.
  void setMusicVolume(std::optional<double> volume = std::nullopt);

  // Stops everything, then frees every sound not marked undisposable.
  void dispose();
  // Stops everything, then frees every sound.
  void destroy();

  // The voice-over sequence and the position reached (0 before the first).
  const std::vector<std::string>& voiceOffSequence() const { return pVoiceOffSequence; }
  std::size_t voiceOffPosition() const { return pVoiceOffPosition; }

 private:
  // One sound this manager started. A stop that the manager makes itself is
  // announced at once, as the stop happens; the engine's own report of that
  // end comes a frame later and is then ignored, so that a listener never
  // hears a stale end after the next sound has begun.
  struct Play {
    engine::SoundHandle handle;
    int channel = 0;
    std::function<void(const engine::AudioCompletion&)> onEnd;
  };
  using PlayPtr = std::shared_ptr<Play>;

  engine::Audio* audio() const;
  bool hasSound(int channel) const;
  PlayPtr playOn(engine::SoundHandle handle, int channel, int loops,
                 std::function<void(const engine::AudioCompletion&)> onEnd = {});
  void finish(const PlayPtr& play, const engine::AudioCompletion& completion);
  // Stops the channel when it holds a sound and announces the end.
  void haltChannel(int channel);
  void pauseChannel(int channel);
  void resumeChannel(int channel);
  void holdSwitchedOff();
  void announce(const engine::AudioCompletion& completion, const std::string& id);
  bool inUse(engine::SoundHandle handle) const;
  // Frees sounds no longer held under an id once nothing plays them.
  void sweepRetired();
  void stopEverything();
  void releaseAll(bool keepUndisposable);

  std::map<std::string, engine::SoundHandle> pHandlers;
  std::map<std::string, bool> pUnDisposableHandlers;
  std::vector<std::string> pVoiceOffSequence;
  std::size_t pVoiceOffPosition = 0;
  std::uint64_t sequenceStep_ = 0;
  std::vector<PlayPtr> plays_;
  std::vector<engine::SoundHandle> retired_;
  engine::LifeGuard life_;
};

// The shared one-off sounds "tap", "snap" and "crowd", played straight on any
// free unreserved channel by buttons and games; no event is sent.
class SoundHandlers {
 public:
  SoundHandlers() = default;
  SoundHandlers(const SoundHandlers&) = delete;
  SoundHandlers& operator=(const SoundHandlers&) = delete;

  // Loads the three from "resource/common/sound/" in the resource folder.
  void load();
  // The channel it plays on, or nothing (unknown id, not loaded, no free
  // channel).
  std::optional<int> play(const std::string& id);
  engine::SoundHandle handle(const std::string& id) const;

 private:
  std::map<std::string, engine::SoundHandle> handles_;
};

}  // namespace zendra
