#pragma once
// Sound on numbered channels, over a device backend (SDL_mixer) or the
// virtual backend of headless runs and tests.
//
// Channels count from 1 to channelCount(). The first reservedChannels() of
// them (the app reserves 1 to 4 for its ambience, music, voice-over and
// effects) are only ever used when asked for by number: a play without a
// channel takes the lowest free channel above them.
//
// Every play may carry a completion, called once when its sound ends:
// completed is true when it played to its end, false when it was stopped
// (by stop(), by another play on its channel, or by dispose()). Completions
// always run on the event loop, in the runtime's Timers step of the frame
// after the end, whichever thread the device reported the end on.
//
// Bad input (a missing or undecodable file, an empty or disposed handle, a
// channel out of range) is logged under the tag "Audio" and does nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audiobackend.h"
#include "engine/core/lifetime.h"
#include "engine/core/runtime.h"

namespace engine {

class VirtualAudioBackend;

// A loaded sound; the empty handle (id 0) stands for a sound that could not
// be loaded. Handles are never reused within one Audio.
struct SoundHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SoundHandle&) const = default;
};

struct AudioCompletion {
  SoundHandle handle;
  int channel = 0;
  bool completed = false;
};

struct PlayOptions {
  // 0: the lowest free channel that is not reserved.
  int channel = 0;
  // -1 endless; n plays the sound n more times after the first.
  int loops = 0;
  std::function<void(const AudioCompletion&)> onComplete;
  // When bound, the completion is dropped once its owner has ended.
  LifeWatch owner;
};

// DeviceAfterFirstFrame: the device opens in the second frame's audio step
// (deferreddevice.h), so that opening it does not hold up the first frame.
enum class AudioOutput { Device, DeviceAfterFirstFrame, Virtual };

class Audio {
 public:
  static constexpr int kDefaultChannels = 32;

  Audio(Runtime& runtime, std::unique_ptr<AudioBackend> backend, int channels = kDefaultChannels);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Device: SDL_mixer when a device opens, else the virtual backend, which
  // is said once in the log; DeviceAfterFirstFrame the same, a frame later.
  // Virtual: always the virtual backend.
  static std::unique_ptr<Audio> open(Runtime& runtime, AudioOutput output);

  // A sound is decoded whole (on a device, at its first play); a stream may
  // be decoded as it plays (SDL_mixer's music player, one at a time). The
  // empty handle when the file is missing or undecodable.
  SoundHandle loadSound(const std::string& path);
  SoundHandle loadStream(const std::string& path);
  // Stops the sound wherever it plays (completed false), then frees it.
  void dispose(SoundHandle handle);
  // The file the handle was loaded from; "" for none.
  std::string path(SoundHandle handle) const;

  int channelCount() const { return static_cast<int>(channels_.size()); }
  // Stops what plays on channels that go away.
  void setChannelCount(int count);
  void reserveChannels(int count);
  int reservedChannels() const { return reserved_; }

  // channel 0: every channel. Volumes are clamped to 0..1 and stay with the
  // channel from play to play; a new channel starts at 1.
  void setVolume(int channel, double volume);
  // channel 0: the mean over all channels.
  double volume(int channel) const;

  // The channel it plays on, or nothing (empty handle, no free channel, bad
  // channel). A given channel that has a sound is stopped first.
  std::optional<int> play(SoundHandle handle, PlayOptions options = {});

  // channel 0: every channel.
  void stop(int channel = 0);
  void pause(int channel = 0);
  void resume(int channel = 0);

  // Playing and paused exclude each other; channel 0 asks about any channel.
  // A sound counts as playing until the step that takes the device's report
  // of its end, so that state and completion change together.
  bool isPlaying(int channel) const;
  bool isPaused(int channel) const;
  // The lowest free channel above the reserved ones.
  std::optional<int> findFreeChannel() const;

  AudioBackend& backend() { return *backend_; }
  // The virtual backend with its log (also when it stands in for a device
  // that could not be opened), or nullptr on a device.
  VirtualAudioBackend* virtualBackend();

 private:
  struct Loaded {
    std::string path;
  };
  struct Play {
    std::uint64_t id = 0;
    SoundHandle handle;
    int channel = 0;
    bool stopped = false;
    std::function<void(const AudioCompletion&)> onComplete;
    LifeWatch owner;
  };
  struct Channel {
    std::optional<std::uint64_t> current;  // the play the channel holds
    bool paused = false;
    double volume = 1.0;
    // Plays started here whose end the backend has not reported yet, oldest
    // first: the backend reports exactly one end per play, in this order.
    std::deque<std::uint64_t> started;
  };

  SoundHandle load(const std::string& path, bool stream);
  bool validChannel(int channel, const char* action) const;
  void stopChannel(int number);
  void collectFinished();
  void frame();
  Channel& channel(int number) { return channels_[static_cast<std::size_t>(number - 1)]; }
  const Channel& channel(int number) const { return channels_[static_cast<std::size_t>(number - 1)]; }
  template <typename Fn>
  void forChannels(int number, const char* action, Fn fn);

  Runtime& runtime_;
  std::unique_ptr<AudioBackend> backend_;
  std::shared_ptr<FinishedChannels> finished_ = std::make_shared<FinishedChannels>();
  std::vector<Channel> channels_;
  int reserved_ = 0;
  std::map<std::uint32_t, Loaded> sounds_;
  std::map<std::uint64_t, Play> plays_;
  std::vector<std::uint64_t> ended_;  // plays whose completion is due
  std::uint32_t lastHandle_ = 0;
  std::uint64_t lastPlay_ = 0;
  ListenerId frameStep_ = 0;
  LifeGuard life_;
};

}  // namespace engine
