#pragma once
// SDL_mixer, loaded when the first sound device opens rather than with the
// program. SDL_mixer brings several dozen codec, synthesiser and sound
// server libraries with it; a run that opens no device (headless, the
// tests) would spend a good part of its start-up loading them for nothing.
#include <SDL_mixer.h>

#include <string>

namespace engine {

// The functions of SDL_mixer the device backend calls.
struct MixerLibrary {
  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_ReserveChannels) reserveChannels = nullptr;
  decltype(&Mix_ChannelFinished) channelFinished = nullptr;
  decltype(&Mix_LoadMUS) loadMusic = nullptr;
  decltype(&Mix_FreeMusic) freeMusic = nullptr;
  decltype(&Mix_LoadWAV) loadWav = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannel) playChannel = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Pause) pause = nullptr;
  decltype(&Mix_Resume) resume = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  // The music player: one stream at a time, with its own volume.
  decltype(&Mix_PlayMusic) playMusic = nullptr;
  decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
  decltype(&Mix_PauseMusic) pauseMusic = nullptr;
  decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
  decltype(&Mix_HaltMusic) haltMusic = nullptr;
  decltype(&Mix_HookMusicFinished) hookMusicFinished = nullptr;
};

// SDL_mixer's functions, loaded on the first call and kept until the
// process ends (SDL_mixer's state is the process's, like the device it
// drives); null, with the reason in whyNot, when the library or one of its
// functions is missing.
const MixerLibrary* mixerLibrary(std::string& whyNot);

}  // namespace engine
