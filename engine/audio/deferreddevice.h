#pragma once
// A sound device opened once the first frame is out. Opening SDL_mixer
// loads its decoders and starts the audio driver, some 40 ms that the first
// frame does not need; until then this backend keeps what Audio asks of it
// (loads, channels, volumes, plays, pauses and halts) and hands it all to
// the device when it opens, so a sound asked for on the first frame starts
// a frame or two late instead of holding the frame up.
//
// A device that cannot be opened is replaced by the virtual backend, which
// is said once in the log, as Audio::open does. A file the device cannot
// decode is only found out when it opens: its load was taken, a play of it
// asked for before ends then (its completion comes as for a sound that ran
// out, since nothing is left to wait for), and later plays of it fail.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audiobackend.h"
#include "engine/core/runtime.h"

namespace engine {

// Opens a real device, or returns null and says why.
using DeviceOpener = std::function<std::unique_ptr<AudioBackend>(std::string& whyNot)>;

// The device open() gives, or else the virtual backend, which is said once
// in the log.
std::unique_ptr<AudioBackend> deviceOrVirtual(const Runtime& runtime, const DeviceOpener& open);

class DeferredDevice : public AudioBackend {
 public:
  using Opener = DeviceOpener;

  // The device opens in the update after `framesBefore` updates.
  DeferredDevice(const Runtime& runtime, Opener open, int framesBefore = 1);

  std::string_view name() const override;
  // The opened device (or its virtual stand-in); null before it opens.
  AudioBackend* device() { return device_.get(); }
  // Opens it now if it is not open yet.
  void openNow();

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
  void update(double nowMs) override;

 private:
  struct Load {
    std::string path;
    bool stream = false;
  };
  struct Waiting {
    SoundKey key = 0;
    int loops = 0;
    bool paused = false;
  };

  void handOver();

  const Runtime& runtime_;
  Opener open_;
  int framesLeft_;
  std::unique_ptr<AudioBackend> device_;
  std::shared_ptr<FinishedChannels> finished_;
  // What was asked before the device opened.
  std::map<SoundKey, Load> loads_;
  std::map<int, Waiting> plays_;
  std::map<int, double> volumes_;
  int channels_ = 0;
  int reserved_ = 0;
};

}  // namespace engine
