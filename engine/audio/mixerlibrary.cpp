/*
 * Fills a table of SDL_mixer function pointers from the shared library at run time. The first call
 * to mixerLibrary runs load, whose lambda looks up the functions by name; the result stays in a
 * function-local static, which later calls only read. SdlMixerBackend keeps a reference to the
 * returned table for its whole life, so the table must outlive it, as the static does.
 */
#include "engine/audio/mixerlibrary.h"

#include "engine/core/sharedlibrary.h"

namespace engine {
namespace {

// The file the dynamic linker would have loaded for the program.
constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.so.0";

LoadedFunctions<MixerLibrary> load() {
  auto take = [](const SharedLibrary& library, MixerLibrary& f, std::string& missing) {
    // The compiler cannot check that a string and its field belong together: a wrong pair would
    // call one function through another's signature. A field added to MixerLibrary needs its own
    // line here, or it stays null.
    library.resolve("Mix_Init", f.init, missing);
    library.resolve("Mix_Quit", f.quit, missing);
    library.resolve("Mix_OpenAudio", f.openAudio, missing);
    library.resolve("Mix_CloseAudio", f.closeAudio, missing);
    library.resolve("Mix_AllocateChannels", f.allocateChannels, missing);
    library.resolve("Mix_ReserveChannels", f.reserveChannels, missing);
    library.resolve("Mix_ChannelFinished", f.channelFinished, missing);
    library.resolve("Mix_LoadMUS", f.loadMusic, missing);
    library.resolve("Mix_FreeMusic", f.freeMusic, missing);
    library.resolve("Mix_LoadWAV", f.loadWav, missing);
    library.resolve("Mix_FreeChunk", f.freeChunk, missing);
    library.resolve("Mix_PlayChannel", f.playChannel, missing);
    library.resolve("Mix_HaltChannel", f.haltChannel, missing);
    library.resolve("Mix_Pause", f.pause, missing);
    library.resolve("Mix_Resume", f.resume, missing);
    library.resolve("Mix_Volume", f.volume, missing);
    library.resolve("Mix_PlayMusic", f.playMusic, missing);
    library.resolve("Mix_VolumeMusic", f.volumeMusic, missing);
    library.resolve("Mix_PauseMusic", f.pauseMusic, missing);
    library.resolve("Mix_ResumeMusic", f.resumeMusic, missing);
    library.resolve("Mix_HaltMusic", f.haltMusic, missing);
    library.resolve("Mix_HookMusicFinished", f.hookMusicFinished, missing);
  };
  return loadFunctions<MixerLibrary>(kLibraryFile, take);
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string& whyNot) {
  // Loaded once; a library that failed to load is not tried again.
  static const LoadedFunctions<MixerLibrary> loaded = load();
  return loaded.get(whyNot);
}

}  // namespace engine
