#include "engine/audio/sdlmixerbackend.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "Audio";

// Where the context-free callback sends its reports. This is the one piece
// of process-wide state, mirroring SDL_mixer's own single device.
struct FinishedRoute {
  std::mutex mutex;
  std::shared_ptr<FinishedChannels> target;
  bool open = false;
  // The app's channel whose stream the music player holds; 0 while it is
  // free. Cleared by the player's end, which frees the player.
  int musicChannel = 0;
};

FinishedRoute& route() {
  static FinishedRoute r;
  return r;
}

void onChannelFinished(int sdlChannel) {
  FinishedRoute& r = route();
  std::lock_guard lock(r.mutex);
  if (r.target) r.target->push(sdlChannel + 1);
}

void onMusicFinished() {
  FinishedRoute& r = route();
  std::lock_guard lock(r.mutex);
  const int channel = std::exchange(r.musicChannel, 0);
  if (r.target && channel != 0) r.target->push(channel);
}

std::string mixError() { return Mix_GetError(); }

int mixVolume(double volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// A chunk's loops are repeats after the first play; the music player's are
// plays in all (0 and 1 alike play once).
int musicLoops(int loops) { return loops < 0 ? -1 : std::min(loops, INT_MAX - 1) + 1; }

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string& whyNot) {
  {
    std::lock_guard lock(route().mutex);
    if (route().open) {
      whyNot = "the audio device is already in use";
      return nullptr;
    }
  }
  const MixerLibrary* mix = mixerLibrary(whyNot);
  if (!mix) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
  if ((mix->init(wanted) & wanted) != wanted) log::warning(kTag, "MP3 or Ogg decoding is missing: " + mixError());
  if (mix->openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    whyNot = mixError();
    mix->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  {
    std::lock_guard lock(route().mutex);
    route().open = true;
  }
  mix->channelFinished(onChannelFinished);
  mix->hookMusicFinished(onMusicFinished);
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(*mix));
}

SdlMixerBackend::~SdlMixerBackend() {
  mix_.channelFinished(nullptr);
  mix_.hookMusicFinished(nullptr);
  mix_.haltMusic();
  mix_.haltChannel(-1);
  sounds_.clear();
  chunks_.clear();
  mix_.closeAudio();
  mix_.quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::lock_guard lock(route().mutex);
  route().target.reset();
  route().open = false;
  route().musicChannel = 0;
}

void SdlMixerBackend::setFinishedChannels(std::shared_ptr<FinishedChannels> finished) {
  std::lock_guard lock(route().mutex);
  route().target = std::move(finished);
}

bool SdlMixerBackend::load(SoundKey key, const std::string& path, bool stream) {
  // Opening the file as music reads its headers only: a file that is not a
  // sound fails here, as a whole decode would.
  std::unique_ptr<Mix_Music, MusicFree> music(mix_.loadMusic(path.c_str()), MusicFree{mix_.freeMusic});
  if (!music) {
    log::error(kTag, "cannot decode the sound " + path + ": " + mixError());
    return false;
  }
  if (!stream) music.reset();
  chunks_.erase(key);
  sounds_.insert_or_assign(key, Sound{path, std::move(music), false});
  return true;
}

void SdlMixerBackend::unload(SoundKey key) {
  chunks_.erase(key);
  sounds_.erase(key);
}

Mix_Chunk* SdlMixerBackend::decoded(SoundKey key) {
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
  auto sound = sounds_.find(key);
  if (sound == sounds_.end() || sound->second.undecodable) return nullptr;
  const std::string& path = sound->second.path;
  Mix_Chunk* chunk = mix_.loadWav(path.c_str());
  if (!chunk) {
    // Said once: later plays of it fail without trying again.
    sound->second.undecodable = true;
    log::error(kTag, "cannot decode the sound " + path + ": " + mixError());
    return nullptr;
  }
  chunks_.insert_or_assign(key, std::unique_ptr<Mix_Chunk, ChunkFree>(chunk, ChunkFree{mix_.freeChunk}));
  return chunk;
}

void SdlMixerBackend::allocateChannels(int count) { mix_.allocateChannels(count); }

void SdlMixerBackend::reserveChannels(int count) { mix_.reserveChannels(count); }

bool SdlMixerBackend::play(int channel, SoundKey key, int loops) {
  auto sound = sounds_.find(key);
  if (sound == sounds_.end()) return false;
  if (Mix_Music* music = sound->second.music.get(); music && playStream(channel, music, loops)) return true;
  return playChunk(channel, key, loops);
}

bool SdlMixerBackend::playChunk(int channel, SoundKey key, int loops) {
  Mix_Chunk* chunk = decoded(key);
  if (!chunk) return false;
  if (mix_.playChannel(channel - 1, chunk, loops) < 0) {
    log::error(kTag, "cannot play on channel " + std::to_string(channel) + ": " + mixError());
    return false;
  }
  return true;
}

bool SdlMixerBackend::playStream(int channel, Mix_Music* music, int loops) {
  {
    // Taken before the player starts, so that its end, however soon, finds
    // the channel to report.
    std::lock_guard lock(route().mutex);
    if (route().musicChannel != 0) return false;
    route().musicChannel = channel;
  }
  mix_.volumeMusic(mixVolume(volumeOf(channel)));
  if (mix_.playMusic(music, musicLoops(loops)) == 0) return true;
  log::warning(kTag, "cannot stream on channel " + std::to_string(channel) + " (" + mixError() +
                         "); decoding the sound whole");
  std::lock_guard lock(route().mutex);
  if (route().musicChannel == channel) route().musicChannel = 0;
  return false;
}

bool SdlMixerBackend::streaming(int channel) const {
  std::lock_guard lock(route().mutex);
  return route().musicChannel == channel;
}

double SdlMixerBackend::volumeOf(int channel) const {
  auto it = volumes_.find(channel);
  return it == volumes_.end() ? 1.0 : it->second;
}

// Should the stream end on its own between the check and the call, the
// player is already free and the call does nothing: its end is reported once.
void SdlMixerBackend::halt(int channel) {
  if (streaming(channel)) {
    mix_.haltMusic();
  } else {
    mix_.haltChannel(channel - 1);
  }
}

void SdlMixerBackend::pause(int channel) {
  if (streaming(channel)) {
    mix_.pauseMusic();
  } else {
    mix_.pause(channel - 1);
  }
}

void SdlMixerBackend::resume(int channel) {
  if (streaming(channel)) {
    mix_.resumeMusic();
  } else {
    mix_.resume(channel - 1);
  }
}

void SdlMixerBackend::setVolume(int channel, double volume) {
  volumes_[channel] = volume;
  // The channel keeps it for the chunks it plays later, as the player does
  // for a stream it holds now.
  mix_.volume(channel - 1, mixVolume(volume));
  if (streaming(channel)) mix_.volumeMusic(mixVolume(volume));
}

}  // namespace engine
