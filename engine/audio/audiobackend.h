#pragma once
// What a sound device must do for Audio (audio.h), which keeps all the
// bookkeeping (handles, reserved channels, completion callbacks) above it.
// Channels are numbered from 1 here as in the rest of the app; a backend
// maps them to its own numbering.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The backend's key of a loaded sound, chosen by Audio.
using SoundKey = std::uint32_t;

// Channels whose sound ended, in the order they ended. A backend may report
// from its own audio thread; Audio takes them on the event loop.
class FinishedChannels {
 public:
  void push(int channel) {
    std::lock_guard lock(mutex_);
    channels_.push_back(channel);
  }
  std::vector<int> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(channels_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<int> channels_;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string_view name() const = 0;

  // Where the backend reports ends: exactly one report for every play that
  // started, whether the sound ran out or was halted.
  virtual void setFinishedChannels(std::shared_ptr<FinishedChannels> finished) = 0;

  // Loads a file; false, with a logged error, when it is missing or cannot
  // be decoded. A stream may be decoded bit by bit by the backend; it still
  // plays on a channel like any sound.
  virtual bool load(SoundKey key, const std::string& path, bool stream) = 0;
  // Only called for a key that plays on no channel.
  virtual void unload(SoundKey key) = 0;

  virtual void allocateChannels(int count) = 0;
  virtual void reserveChannels(int count) = 0;

  // Plays on a channel that is free; loops as given (-1 endless, n extra
  // repeats).
  virtual bool play(int channel, SoundKey key, int loops) = 0;
  virtual void halt(int channel) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  // 0 to 1.
  virtual void setVolume(int channel, double volume) = 0;

  // Called at the start of every frame's audio step, with the runtime's time.
  virtual void update(double nowMs) {}
};

}  // namespace engine
