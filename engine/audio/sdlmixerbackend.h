#pragma once
// The sound device of the window build, on SDL_mixer.
//
// Channel n of the app is SDL_mixer's channel n - 1; the app's reserved
// channels 1 to 4 are SDL_mixer's 0 to 3, which Mix_ReserveChannels(4)
// keeps from Mix_PlayChannel(-1) as well.
//
// Sounds and streams are both decoded whole into a Mix_Chunk, on their
// first play: SDL_mixer's
// music API has one unnumbered slot, while the app plays its music on a
// channel of its own with the channel's volume.
//
// SDL_mixer's channel-finished callback takes no context and comes from the
// audio thread (or from inside Mix_HaltChannel on the caller's); it only
// queues the channel for Audio to take on the event loop. As SDL_mixer has
// one device per process, only one SdlMixerBackend can be open at a time.
// SDL_mixer itself is loaded by the first open (engine/audio/mixerlibrary).
#include <map>
#include <memory>
#include <string>

#include <SDL_mixer.h>

#include "engine/audio/audiobackend.h"
#include "engine/audio/mixerlibrary.h"

namespace engine {

class SdlMixerBackend : public AudioBackend {
 public:
  // Nothing, with the reason in whyNot, when no device opens.
  static std::unique_ptr<SdlMixerBackend> open(std::string& whyNot);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  std::string_view name() const override { return "SDL_mixer"; }
  void setFinishedChannels(std::shared_ptr<FinishedChannels> finished) override;
  bool load(SoundKey key, const std::string& path, bool stream) override;
  void unload(SoundKey key) override;
  void allocateChannels(int count) override;
  void reserveChannels(int count) override;
  bool play(int channel, SoundKey key, int loops) override;
  void halt(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void setVolume(int channel, double volume) override;

 private:
  explicit SdlMixerBackend(const MixerLibrary& mix) : mix_(mix) {}
  // The sound's samples, decoded now if this is its first play; null when
  // the key is unknown or the file cannot be decoded (logged).
  Mix_Chunk* decoded(SoundKey key);

  struct ChunkFree {
    decltype(&Mix_FreeChunk) free = nullptr;
    void operator()(Mix_Chunk* chunk) const { free(chunk); }
  };
  const MixerLibrary& mix_;
  std::map<SoundKey, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
  // Loaded sounds not yet played: their files were opened and their format
  // recognised at load, and they are decoded on first play, so that what a
  // screen preloads costs neither time nor memory until it sounds.
  std::map<SoundKey, std::string> undecoded_;
};

}  // namespace engine
