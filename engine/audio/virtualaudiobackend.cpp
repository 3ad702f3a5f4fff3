/*
 * Simulates playback by arithmetic on the runtime's clock: load reads a file's length, play turns
 * it into an end time in the channel's slot, and update ends the voices that are due. Channel n
 * sits at index n - 1, and allocateChannels must have made the slot before play can succeed. A
 * sound that is stopped, replaced or run out leaves through finish, which logs it, frees the slot
 * and queues the channel in finished_.
 */
#include "engine/audio/virtualaudiobackend.h"

#include <limits>

#include "engine/audio/soundduration.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Frame times are sums of 1000/30; a sound due at 500 ms ends in the frame
// at 499.99999...
constexpr double kTimeTolerance = 1e-6;
}  // namespace

std::string_view audioLogKindName(AudioLogEntry::Kind kind) {
  switch (kind) {
    case AudioLogEntry::Kind::Play: return "play";
    case AudioLogEntry::Kind::Stop: return "stop";
    case AudioLogEntry::Kind::Pause: return "pause";
    case AudioLogEntry::Kind::Resume: return "resume";
    case AudioLogEntry::Kind::Volume: return "volume";
    case AudioLogEntry::Kind::End: return "end";
  }
  return "unknown";
}

std::vector<AudioLogEntry> VirtualAudioBackend::entries(AudioLogEntry::Kind kind) const {
  std::vector<AudioLogEntry> out;
  for (const auto& e : log_) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

std::optional<double> VirtualAudioBackend::duration(SoundKey key) const {
  auto it = sounds_.find(key);
  if (it == sounds_.end()) return std::nullopt;
  return it->second.duration;
}

// The stream flag changes nothing here, as no samples are decoded. A failed load leaves an earlier
// sound under the same key in place.
bool VirtualAudioBackend::load(SoundKey key, const std::string& path, bool) {
  auto length = readSoundDuration(path);
  if (!length) {
    log::error("Audio", "cannot decode the sound " + path + ": not a WAV, MP3 or Ogg file we can read");
    return false;
  }
  sounds_[key] = Sound{path, *length};
  return true;
}

void VirtualAudioBackend::allocateChannels(int count) {
  // Going from 4 channels to 2 stops channels 3 and 4 first, so their ends are still reported;
  // finish needs the slots that resize then drops.
  for (std::size_t i = static_cast<std::size_t>(count); i < voices_.size(); ++i) {
    if (voices_[i]) finish(static_cast<int>(i) + 1, AudioLogEntry::Kind::Stop);
  }
  voices_.resize(static_cast<std::size_t>(count));
}

VirtualAudioBackend::Voice* VirtualAudioBackend::voice(int channel) {
  if (channel < 1 || channel > static_cast<int>(voices_.size())) return nullptr;
  auto& v = voices_[static_cast<std::size_t>(channel - 1)];
  return v ? &*v : nullptr;
}

void VirtualAudioBackend::record(AudioLogEntry::Kind kind, int channel, const std::string& file) {
  AudioLogEntry e;
  e.kind = kind;
  e.channel = channel;
  e.file = file;
  e.time = runtime_.now();
  log_.push_back(std::move(e));
}

// The slot must hold a voice, which callers check first. The entry is recorded before the reset
// because the file name lives in the slot.
void VirtualAudioBackend::finish(int channel, AudioLogEntry::Kind kind) {
  auto& slot = voices_[static_cast<std::size_t>(channel - 1)];
  record(kind, channel, slot->file);
  slot.reset();
  if (finished_) finished_->push(channel);
}

bool VirtualAudioBackend::play(int channel, SoundKey key, int loops) {
  auto sound = sounds_.find(key);
  if (sound == sounds_.end() || channel < 1 || channel > static_cast<int>(voices_.size())) return false;
  // Reached only once the new play is sure to succeed, so a refused one leaves the current sound
  // running.
  if (voice(channel)) finish(channel, AudioLogEntry::Kind::Stop);
  // Loops count repeats after the first play: 500 ms with loops 2 lasts 1500 ms. An endless sound
  // gets an infinite end, which update never reaches.
  const double length = loops < 0 ? std::numeric_limits<double>::infinity()
                                   : sound->second.duration * static_cast<double>(loops + 1);
  voices_[static_cast<std::size_t>(channel - 1)] = Voice{sound->second.path, runtime_.now() + length};
  record(AudioLogEntry::Kind::Play, channel, sound->second.path);
  log_.back().loops = loops;
  return true;
}

void VirtualAudioBackend::halt(int channel) {
  if (voice(channel)) finish(channel, AudioLogEntry::Kind::Stop);
}

void VirtualAudioBackend::pause(int channel) {
  Voice* v = voice(channel);
  if (!v || v->paused) return;
  v->paused = true;
  // With an end at 1500, pausing at 600 keeps 900, and resuming at 2000 moves the end to 2900. An
  // infinite end stays infinite through both steps.
  v->remaining = v->end - runtime_.now();
  record(AudioLogEntry::Kind::Pause, channel, v->file);
}

void VirtualAudioBackend::resume(int channel) {
  Voice* v = voice(channel);
  if (!v || !v->paused) return;
  v->paused = false;
  v->end = runtime_.now() + v->remaining;
  record(AudioLogEntry::Kind::Resume, channel, v->file);
}

void VirtualAudioBackend::setVolume(int channel, double volume) {
  Voice* v = voice(channel);
  record(AudioLogEntry::Kind::Volume, channel, v ? v->file : std::string());
  log_.back().volume = volume;
}

void VirtualAudioBackend::update(double nowMs) {
  // Sounds due in the same update are reported in channel order, not by end time. Finishing one
  // empties its slot without resizing voices_, so the loop can go on.
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    const auto& v = voices_[i];
    if (v && !v->paused && v->end <= nowMs + kTimeTolerance) finish(static_cast<int>(i) + 1, AudioLogEntry::Kind::End);
  }
}

}  // namespace engine
