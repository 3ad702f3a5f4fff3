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
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
  if ((Mix_Init(wanted) & wanted) != wanted) log::warning(kTag, "MP3 or Ogg decoding is missing: " + mixError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    whyNot = mixError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  {
    std::lock_guard lock(route().mutex);
    route().open = true;
  }
  Mix_ChannelFinished(onChannelFinished);
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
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
  Mix_Music* probe = Mix_LoadMUS(path.c_str());
  if (!probe) {
    log::error(kTag, "cannot decode the sound " + path + ": " + mixError());
    return false;
  }
  Mix_FreeMusic(probe);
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
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    log::error(kTag, "cannot decode the sound " + path + ": " + mixError());
    return nullptr;
  }
  chunks_[key].reset(chunk);
  return chunk;
}

void SdlMixerBackend::allocateChannels(int count) { Mix_AllocateChannels(count); }

void SdlMixerBackend::reserveChannels(int count) { Mix_ReserveChannels(count); }

bool SdlMixerBackend::play(int channel, SoundKey key, int loops) {
  Mix_Chunk* chunk = decoded(key);
  if (!chunk) return false;
  if (Mix_PlayChannel(channel - 1, chunk, loops) < 0) {
    log::error(kTag, "cannot play on channel " + std::to_string(channel) + ": " + mixError());
    return false;
  }
  return true;
}

void SdlMixerBackend::halt(int channel) { Mix_HaltChannel(channel - 1); }
void SdlMixerBackend::pause(int channel) { Mix_Pause(channel - 1); }
void SdlMixerBackend::resume(int channel) { Mix_Resume(channel - 1); }

void SdlMixerBackend::setVolume(int channel, double volume) {
  Mix_Volume(channel - 1, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace engine
