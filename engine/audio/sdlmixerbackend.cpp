#include "engine/audio/sdlmixerbackend.h"

#include <SDL.h>

#include <cmath>
#include <mutex>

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

std::string mixError() { return Mix_GetError(); }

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
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(*mix));
}

SdlMixerBackend::~SdlMixerBackend() {
  mix_.channelFinished(nullptr);
  mix_.haltChannel(-1);
  chunks_.clear();
  mix_.closeAudio();
  mix_.quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::lock_guard lock(route().mutex);
  route().target.reset();
  route().open = false;
}

void SdlMixerBackend::setFinishedChannels(std::shared_ptr<FinishedChannels> finished) {
  std::lock_guard lock(route().mutex);
  route().target = std::move(finished);
}

bool SdlMixerBackend::load(SoundKey key, const std::string& path, bool) {
  // Opening the file as music reads its headers only: a file that is not a
  // sound fails here, as a whole decode would.
  Mix_Music* probe = mix_.loadMusic(path.c_str());
  if (!probe) {
    log::error(kTag, "cannot decode the sound " + path + ": " + mixError());
    return false;
  }
  mix_.freeMusic(probe);
  chunks_.erase(key);
  undecoded_[key] = path;
  return true;
}

void SdlMixerBackend::unload(SoundKey key) {
  chunks_.erase(key);
  undecoded_.erase(key);
}

Mix_Chunk* SdlMixerBackend::decoded(SoundKey key) {
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
  auto pending = undecoded_.find(key);
  if (pending == undecoded_.end()) return nullptr;
  const std::string path = pending->second;
  undecoded_.erase(pending);
  Mix_Chunk* chunk = mix_.loadWav(path.c_str());
  if (!chunk) {
    log::error(kTag, "cannot decode the sound " + path + ": " + mixError());
    return nullptr;
  }
  chunks_.insert_or_assign(key, std::unique_ptr<Mix_Chunk, ChunkFree>(chunk, ChunkFree{mix_.freeChunk}));
  return chunk;
}

void SdlMixerBackend::allocateChannels(int count) { mix_.allocateChannels(count); }

void SdlMixerBackend::reserveChannels(int count) { mix_.reserveChannels(count); }

bool SdlMixerBackend::play(int channel, SoundKey key, int loops) {
  Mix_Chunk* chunk = decoded(key);
  if (!chunk) return false;
  if (mix_.playChannel(channel - 1, chunk, loops) < 0) {
    log::error(kTag, "cannot play on channel " + std::to_string(channel) + ": " + mixError());
    return false;
  }
  return true;
}

void SdlMixerBackend::halt(int channel) { mix_.haltChannel(channel - 1); }
void SdlMixerBackend::pause(int channel) { mix_.pause(channel - 1); }
void SdlMixerBackend::resume(int channel) { mix_.resume(channel - 1); }

void SdlMixerBackend::setVolume(int channel, double volume) {
  mix_.volume(channel - 1, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace engine
