#pragma once
// The sound device of the window build, on SDL_mixer.
//
// Channel n of the app is SDL_mixer's channel n - 1; the app's reserved
// channels 1 to 4 are SDL_mixer's 0 to 3, which Mix_ReserveChannels(4)
// keeps from Mix_PlayChannel(-1) as well.
//
// Sounds are decoded whole into a Mix_Chunk on their first play. A stream
// plays through SDL_mixer's music player, decoded bit by bit, yet still
// stands for the channel Audio gave it: halt, pause, resume and volume of
// that channel reach the player, and the player's end is reported as the
// channel's. The player holds one music at a time, so a stream asked while
// another plays is decoded whole and played as a chunk on its channel, and
// no stream cuts another off.
//
// SDL_mixer's channel-finished and music-finished callbacks take no
// context and come from the audio thread (or from inside Mix_HaltChannel
// and Mix_HaltMusic on the caller's); they only queue the channel for Audio
// to take on the event loop. As SDL_mixer has one device per process, only
// one SdlMixerBackend can be open at a time.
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
  bool playChunk(int channel, SoundKey key, int loops);
  // False, with the player untouched, when another stream holds it.
  bool playStream(int channel, Mix_Music* music, int loops);
  // Whether the channel's sound plays through the music player.
  bool streaming(int channel) const;
  double volumeOf(int channel) const;

  struct ChunkFree {
    decltype(&Mix_FreeChunk) free = nullptr;
    void operator()(Mix_Chunk* chunk) const { free(chunk); }
  };
  struct MusicFree {
    decltype(&Mix_FreeMusic) free = nullptr;
    void operator()(Mix_Music* music) const { free(music); }
  };
  struct Sound {
    std::string path;
    // Opened at load, when the sound is a stream: its headers read, its
    // samples decoded only as the player plays them.
    std::unique_ptr<Mix_Music, MusicFree> music;
    bool undecodable = false;
  };
  const MixerLibrary& mix_;
  // Every loaded sound. Their files were opened and their format recognised
  // at load; chunks are decoded on first play, so that what a screen
  // preloads costs neither time nor memory until it sounds.
  std::map<SoundKey, Sound> sounds_;
  std::map<SoundKey, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
  // The channels' volumes as last set, which a stream takes to the player.
  std::map<int, double> volumes_;
};

}  // namespace engine
