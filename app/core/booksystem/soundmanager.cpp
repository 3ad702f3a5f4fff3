/*
 * Loads sounds under ids, plays them on the engine's channels and reports their ends. A managed
 * play goes through playOn, which keeps a record in plays_. Its end arrives from the engine's
 * callback or from haltChannel; finish acts on the first of the two, drops the record and runs the
 * end callback, which may start the next sound. Handles no longer wanted go to retired_, and
 * sweepRetired disposes of them once no record uses them. init must come before the first play,
 * since it reserves the channels. SoundHandlers plays outside these records.
 */
#include "app/core/booksystem/soundmanager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

std::unique_ptr<SoundManager> gSoundManager;
std::unique_ptr<SoundHandlers> gSoundHandlers;

namespace {

constexpr std::string_view kTag = "SOUND MANAGER";

// Without a gConfig both switches count as on, so sound does not depend on the options being
// loaded.
bool musicOn() { return !gConfig || gConfig->getMusicOn(); }
bool voiceOn() { return !gConfig || gConfig->getVoiceOn(); }

// The full path of a sound file, or nothing (logged) when the name is unsafe
// or there is no engine.
std::optional<std::string> soundPath(const std::string& name, engine::BaseFolder folder) {
  if (!gEngine) {
    engine::log::error(kTag, "no engine to load " + name + " with");
    return std::nullopt;
  }
  auto path = gEngine->folders().resolve(name, folder);
  if (!path) return std::nullopt;
  return path->string();
}

}  // namespace

engine::Audio* SoundManager::audio() const { return gEngine ? &gEngine->audio() : nullptr; }

// A paused sound still occupies its channel, so haltChannel stops and announces it like a playing
// one.
bool SoundManager::hasSound(int channel) const {
  auto* a = audio();
  return a && (a->isPlaying(channel) || a->isPaused(channel));
}

void SoundManager::init() {
  auto* a = audio();
  if (!a) {
    engine::log::error(kTag, "no engine: sound stays off");
    return;
  }
  a->setVolume(pAmbienceChannel, pAmbienceVolume);
  a->setVolume(pMusicChannel, pMusicVolume);
  a->setVolume(pVoiceOffChannel, pVoiceOffVolume);
  // Passing the highest channel number reserves all four because they run from 1 to 4 without a
  // gap.
  a->reserveChannels(pFXChannel);
}

// ---- loaded sounds ----

engine::SoundHandle SoundManager::preload(const std::string& id, const std::string& path,
                                          std::optional<engine::BaseFolder> folder, bool undisposable, bool stream) {
  if (auto old = pHandlers.find(id); old != pHandlers.end()) {
    // A sound may still be playing under the id (the music a screen preloads
    // again): it is freed when it ends, not cut off now.
    retired_.push_back(old->second);
    // The id is emptied before the load: if the new file fails, getHandlerById returns the empty
    // handle and not the replaced sound.
    pHandlers.erase(old);
  }
  // The latest call decides: preloading an undisposable id again without the flag makes it
  // disposable.
  pUnDisposableHandlers[id] = undisposable;
  engine::SoundHandle handle;
  auto* a = audio();
  // value_or evaluates its argument even when a folder is given, so pDefaultBaseFolder must always
  // hold a callable; an empty std::function would throw here.
  if (auto full = soundPath(path, folder.value_or(pDefaultBaseFolder())); full && a) {
    handle = stream ? a->loadStream(*full) : a->loadSound(*full);
  }
  if (handle) {
    pHandlers[id] = handle;
  } else {
    engine::log::error(kTag, "cannot load the sound \"" + path + "\" for the id \"" + id + "\"; it plays nothing");
  }
  sweepRetired();
  return handle;
}

engine::SoundHandle SoundManager::getHandlerById(const std::string& id) const {
  auto it = pHandlers.find(id);
  return it == pHandlers.end() ? engine::SoundHandle{} : it->second;
}

// The ids come in the map's sorted order; one whose load failed is absent.
std::vector<std::string> SoundManager::getLoadedSounds() const {
  std::vector<std::string> ids;
  for (const auto& [id, handle] : pHandlers) ids.push_back(id);
  return ids;
}

// ---- plays and their ends ----

SoundManager::PlayPtr SoundManager::playOn(engine::SoundHandle handle, int channel, int loops,
                                           std::function<void(const engine::AudioCompletion&)> onEnd) {
  auto* a = audio();
  if (!a || !handle) return nullptr;
  // The old sound's end is announced before the new one starts. Channel 0 names no channel to
  // clear: the engine picks a free one.
  if (channel != 0) haltChannel(channel);
  auto play = std::make_shared<Play>(Play{handle, channel, std::move(onEnd)});
  engine::PlayOptions options;
  options.channel = channel;
  options.loops = loops;
  options.owner = life_.watch();
  // Only a weak pointer goes to the engine, so plays_ decides how long the record lives. After a
  // halt has finished the play, the engine's late report finds no record and does nothing.
  options.onComplete = [this, weak = std::weak_ptr<Play>(play)](const engine::AudioCompletion& done) {
    if (auto p = weak.lock()) finish(p, done);
  };
  auto playedOn = a->play(handle, std::move(options));
  if (!playedOn) return nullptr;
  // Replaces a requested 0 by the channel really used, so playFX can set its volume and
  // haltChannel can find the record. The record is stored only after a successful start, so a
  // refused play never runs onEnd.
  play->channel = *playedOn;
  plays_.push_back(play);
  return play;
}

void SoundManager::finish(const PlayPtr& play, const engine::AudioCompletion& completion) {
  auto it = std::find(plays_.begin(), plays_.end(), play);
  if (it == plays_.end()) return;  // already announced
  // The record leaves plays_ before onEnd runs, because onEnd may start or stop sounds and so
  // change plays_ or come back here. This copy keeps the callback alive meanwhile.
  PlayPtr keep = *it;
  plays_.erase(it);
  if (keep->onEnd) keep->onEnd(completion);
  // Swept after onEnd, since the end callback of a direct voice-over is what puts its handle into
  // retired_.
  sweepRetired();
}

void SoundManager::haltChannel(int channel) {
  // A channel that has already fallen silent is left alone, so a sound that ended by itself keeps
  // its report from the engine instead of being announced as cut off.
  if (!hasSound(channel)) return;
  PlayPtr current;
  // Searched from the newest record: an older sound on the channel may have ended with its report
  // still to come. With A ended and B playing on channel 3, this finds B.
  for (auto it = plays_.rbegin(); it != plays_.rend(); ++it) {
    if ((*it)->channel == channel) {
      current = *it;
      break;
    }
  }
  // Stopped before the end is announced; the other way round, a sound that a listener starts on
  // this channel would be cut off at once. audio() cannot be null here, as hasSound was true.
  audio()->stop(channel);
  if (current) finish(current, {current->handle, channel, false});
}

void SoundManager::pauseChannel(int channel) {
  if (auto* a = audio(); a && a->isPlaying(channel)) a->pause(channel);
}

void SoundManager::resumeChannel(int channel) {
  if (auto* a = audio(); a && a->isPaused(channel)) a->resume(channel);
}

// Pausing, unlike stopping, keeps the sound on its channel, so resumeMusic or resumeVoiceOff can
// set it going once the switch is on again.
void SoundManager::holdSwitchedOff() {
  if (!musicOn()) pauseChannel(pMusicChannel);
  if (!voiceOn()) pauseChannel(pVoiceOffChannel);
}

void SoundManager::announce(const engine::AudioCompletion& completion, const std::string& id) {
  if (!gEngine) return;
  gEngine->runtime().events().app.dispatchEvent(
      "soundManager", {{"completed", completion.completed},
                       {"handler", completion.handle.id},
                       {"channel", completion.channel},
                       {"id", id}});
}

void SoundManager::onAudioComplete(const engine::AudioCompletion& completion, const std::string& id) {
  announce(completion, id);
}

engine::SoundHandle SoundManager::forcePlaySound(const std::string& id, int channel, int loops, double volume) {
  if (!audio()) return {};
  haltChannel(channel);
  // Looked up after the halt, whose listeners may have loaded or released sounds.
  engine::SoundHandle handle = getHandlerById(id);
  if (!handle) {
    engine::log::warning(kTag, "nothing is loaded under the id \"" + id + "\"");
    return {};
  }
  audio()->setVolume(channel, volume);
  if (!playOn(handle, channel, loops, [this, id](const engine::AudioCompletion& done) { onAudioComplete(done, id); }))
    return {};
  holdSwitchedOff();
  return handle;
}

// ---- effects ----

void SoundManager::playFX(const std::string& id, int loops, bool exclusive) {
  engine::SoundHandle handle = getHandlerById(id);
  if (!handle || !audio()) {
    engine::log::warning(kTag, "nothing is loaded under the effect id \"" + id + "\"");
    return;
  }
  // A paused effect does not count as playing, so a new exclusive one replaces it.
  if (exclusive && audio()->isPlaying(pFXChannel)) return;
  // For a free channel the volume can be set only now, when playOn has told which one it is.
  if (auto play = playOn(handle, exclusive ? pFXChannel : 0, loops)) audio()->setVolume(play->channel, 1.0);
}

void SoundManager::stopFX() { haltChannel(pFXChannel); }
void SoundManager::pauseFX() { pauseChannel(pFXChannel); }

// ---- ambience and music ----

void SoundManager::playAmbience(const std::string& id) {
  stopAmbience();
  forcePlaySound(id, pAmbienceChannel, kEndless, pAmbienceVolume);
}

void SoundManager::stopAmbience() { haltChannel(pAmbienceChannel); }
void SoundManager::pauseAmbience() { pauseChannel(pAmbienceChannel); }
void SoundManager::resumeAmbience() { resumeChannel(pAmbienceChannel); }

void SoundManager::playMusic(const std::string& id, int loops) {
  if (pCurrentMusicId == id) {
    // The music asked for goes on; stopped or paused, it starts anew.
    if (audio() && audio()->isPlaying(pMusicChannel)) return;
    forcePlaySound(id, pMusicChannel, loops, pMusicVolume);
    return;
  }
  stopMusic();
  forcePlaySound(id, pMusicChannel, loops, pMusicVolume);
  // Set last, so listeners to the old music's end still see the old id. It is set even if nothing
  // was loaded: asking for the same id again finds the channel silent and tries anew.
  pCurrentMusicId = id;
}

void SoundManager::stopMusic() { haltChannel(pMusicChannel); }
void SoundManager::pauseMusic() { pauseChannel(pMusicChannel); }

void SoundManager::resumeMusic() {
  if (musicOn()) resumeChannel(pMusicChannel);
}

void SoundManager::setMusicVolume(std::optional<double> volume) { pMusicVolume = volume.value_or(pDefaultMusicVolume); }

// ---- voice-over ----

void SoundManager::playVoiceOff(const std::string& id, bool interrupt) {
  if (!interrupt && audio() && audio()->isPlaying(pVoiceOffChannel)) return;
  stopVoiceOff();
  forcePlaySound(id, pVoiceOffChannel, 0, pVoiceOffVolume);
}

bool SoundManager::directPlayVoiceOff(const std::string& file, const std::string& folder, bool interrupt,
                                      std::optional<std::string> language) {
  auto* a = audio();
  if (!a) return false;
  if (!interrupt && a->isPlaying(pVoiceOffChannel)) return false;
  const std::string lang = language.value_or(gConfig ? gConfig->getLanguage() : std::string("en"));
  // The folder must bring its own trailing slash: "resource/speech/" with "en" and "a.mp3" gives
  // "resource/speech/en/a.mp3".
  const std::string name = folder + lang + "/" + file;
  engine::SoundHandle handle;
  if (auto full = soundPath(name, engine::BaseFolder::Resource)) handle = a->loadSound(*full);
  if (!handle) {
    // Nothing to say: the voice-over that plays, if any, goes on.
    engine::log::error(kTag, "the voice-over \"" + name + "\" cannot be loaded; nothing plays");
    return false;
  }
  stopVoiceOff();
  // Loaded for this play only: freed once it has ended.
  auto play = playOn(handle, pVoiceOffChannel, 0, [this, file, handle](const engine::AudioCompletion& done) {
    retired_.push_back(handle);
    // Listeners get the file name as passed in, without folder or language, in place of a preload
    // id.
    announce(done, file);
  });
  if (!play) {
    // A play that never started runs no end callback, so the handle has to be retired here or it
    // would stay loaded.
    retired_.push_back(handle);
    sweepRetired();
    return false;
  }
  return true;
}

void SoundManager::playVoiceOffSequence(std::vector<std::string> ids) {
  // Stop first, store second: cutting off a running step calls nextVoiceOff with completed false,
  // which clears pVoiceOffSequence and would wipe the new ids.
  stopVoiceOff();
  pVoiceOffSequence = std::move(ids);
  pVoiceOffPosition = 0;
  nextVoiceOff();
}

void SoundManager::nextVoiceOff(std::optional<engine::AudioCompletion> completion) {
  if (pVoiceOffSequence.empty()) return;
  auto end = [this] {
    pVoiceOffSequence.clear();
    pVoiceOffPosition = 0;
  };
  if (completion && !completion->completed) return end();
  while (true) {
    // The position counts from 1. With two ids, the first call plays step 1, its end moves on to
    // 2, and the next end reaches 3, which is past the size and clears the sequence. The voice
    // switch is checked before each step, so switching it off ends the sequence there.
    ++pVoiceOffPosition;
    if (pVoiceOffPosition > pVoiceOffSequence.size() || !voiceOn()) return end();
    const std::string& id = pVoiceOffSequence[pVoiceOffPosition - 1];
    engine::SoundHandle handle = getHandlerById(id);
    if (!handle) {
      // A step that cannot sound is passed over rather than holding up the
      // rest of the sequence for ever.
      engine::log::warning(kTag, "nothing is loaded under the voice-over id \"" + id + "\"; going on");
      continue;
    }
    // Only the step playing now may move the sequence on: the end of a step
    // that this very play cuts off must not end it.
    const std::uint64_t step = ++sequenceStep_;
    playOn(handle, pVoiceOffChannel, 0, [this, step](const engine::AudioCompletion& done) {
      if (step == sequenceStep_) nextVoiceOff(done);
    });
    return;
  }
}

void SoundManager::stopVoiceOff() { haltChannel(pVoiceOffChannel); }
void SoundManager::pauseVoiceOff() { pauseChannel(pVoiceOffChannel); }

void SoundManager::resumeVoiceOff() {
  if (voiceOn()) resumeChannel(pVoiceOffChannel);
}

// Effects on free channels are not covered; they play on to their end.
void SoundManager::pauseAll() {
  pauseMusic();
  pauseAmbience();
  pauseVoiceOff();
  pauseFX();
}

// ---- releasing ----

bool SoundManager::inUse(engine::SoundHandle handle) const {
  // One handle can sound on several channels at once, so it counts as used until its last play is
  // finished.
  return std::any_of(plays_.begin(), plays_.end(), [&](const PlayPtr& p) { return p->handle == handle; });
}

void SoundManager::sweepRetired() {
  auto* a = audio();
  if (!a) return;
  std::erase_if(retired_, [&](engine::SoundHandle handle) {
    if (inUse(handle)) return false;
    a->dispose(handle);
    return true;
  });
}

void SoundManager::stopEverything() {
  // Halted one by one so that the end callbacks run with completed false; effects on free channels
  // have none and need only the plain stop below.
  for (int channel : {pMusicChannel, pAmbienceChannel, pVoiceOffChannel, pFXChannel}) haltChannel(channel);
  if (auto* a = audio()) a->stop(0);
}

void SoundManager::releaseAll(bool keepUndisposable) {
  for (auto it = pHandlers.begin(); it != pHandlers.end();) {
    if (keepUndisposable && pUnDisposableHandlers[it->first]) {
      ++it;
      continue;
    }
    retired_.push_back(it->second);
    // The flag goes first, while the iterator still gives the id.
    pUnDisposableHandlers.erase(it->first);
    it = pHandlers.erase(it);
  }
  sweepRetired();
}

void SoundManager::dispose() {
  stopEverything();
  releaseAll(true);
}

void SoundManager::destroy() {
  stopEverything();
  releaseAll(false);
  // preload notes a flag even when the load fails, and releaseAll visits loaded ids only, so
  // leftover flags are cleared here.
  pUnDisposableHandlers.clear();
}

// ---- shared one-off sounds ----

void SoundHandlers::load() {
  auto* a = gEngine ? &gEngine->audio() : nullptr;
  const std::pair<const char*, const char*> files[] = {
      {"tap", "resource/common/sound/tap.mp3"},
      {"snap", "resource/common/sound/gamesnap.mp3"},
      {"crowd", "resource/common/sound/crowd.mp3"},
  };
  for (const auto& [id, file] : files) {
    engine::SoundHandle handle;
    if (auto full = soundPath(file, engine::BaseFolder::Resource); full && a) handle = a->loadSound(*full);
    if (!handle) engine::log::error(kTag, std::string("cannot load the shared sound \"") + file + "\"");
    // A failed load stores the empty handle, which play answers with nothing, just as for an
    // unknown id.
    handles_[id] = handle;
  }
}

// Nothing is recorded in plays_, so SoundManager cannot announce the end. Keeping clear of the
// managed channels relies on SoundManager::init having reserved them.
std::optional<int> SoundHandlers::play(const std::string& id) {
  engine::SoundHandle sound = handle(id);
  if (!sound || !gEngine) return std::nullopt;
  return gEngine->audio().play(sound);
}

engine::SoundHandle SoundHandlers::handle(const std::string& id) const {
  auto it = handles_.find(id);
  return it == handles_.end() ? engine::SoundHandle{} : it->second;
}

}  // namespace zendra
