#pragma once
// The sound device of headless runs and tests. Nothing is heard: every sound
// lasts as long as its file says (soundduration.h), ends on the runtime's
// clock, and all that happens to it is written into a log that tests read.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audiobackend.h"
#include "engine/core/runtime.h"

namespace engine {

struct AudioLogEntry {
  enum class Kind { Play, Stop, Pause, Resume, Volume, End };
  Kind kind = Kind::Play;
  int channel = 0;
  std::string file;  // "" for a volume change on a silent channel
  int loops = 0;     // Play
  double volume = 0; // Volume
  double time = 0;   // the runtime's time, ms
};

// "play", "stop", "pause", "resume", "volume", "end".
std::string_view audioLogKindName(AudioLogEntry::Kind kind);

class VirtualAudioBackend : public AudioBackend {
 public:
  explicit VirtualAudioBackend(const Runtime& runtime) : runtime_(runtime) {}

  std::string_view name() const override { return "virtual"; }

  const std::vector<AudioLogEntry>& log() const { return log_; }
  std::vector<AudioLogEntry> entries(AudioLogEntry::Kind kind) const;
  void clearLog() { log_.clear(); }
  // The length of a loaded sound in ms, or nothing.
  std::optional<double> duration(SoundKey key) const;

  void setFinishedChannels(std::shared_ptr<FinishedChannels> finished) override { finished_ = std::move(finished); }
  bool load(SoundKey key, const std::string& path, bool stream) override;
  void unload(SoundKey key) override { sounds_.erase(key); }
  void allocateChannels(int count) override;
  void reserveChannels(int) override {}
  bool play(int channel, SoundKey key, int loops) override;
  void halt(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void setVolume(int channel, double volume) override;
  void update(double nowMs) override;

 private:
  struct Sound {
    std::string path;
    double duration = 0;
  };
  struct Voice {
    std::string file;
    double end = 0;        // when it ends unpaused; infinite for endless loops
    double remaining = 0;  // while paused
    bool paused = false;
  };

  Voice* voice(int channel);
  void record(AudioLogEntry::Kind kind, int channel, const std::string& file);
  void finish(int channel, AudioLogEntry::Kind kind);

  const Runtime& runtime_;
  std::shared_ptr<FinishedChannels> finished_;
  std::map<SoundKey, Sound> sounds_;
  std::vector<std::optional<Voice>> voices_;
  std::vector<AudioLogEntry> log_;
};

}  // namespace engine
