/*
 * Plays sounds on numbered channels and pairs each start with the end the backend reports later. A
 * play gets a fresh id, kept in plays_ and queued on its channel; the backend puts channel numbers
 * into the shared finished_ list, and collectFinished() matches each number to the oldest queued
 * id and moves that id to ended_. Once a frame, frame() updates the backend, collects the ends and
 * calls the completions that are due. Stopping takes the same path, so to a completion a halted
 * sound and one that ran out differ only by the play's stopped flag.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/deferreddevice.h"
#include "engine/audio/sdlmixerbackend.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/core/log.h"
#include "engine/io/files.h"

namespace engine {
namespace {
constexpr std::string_view kTag = "Audio";
}  // namespace

Audio::Audio(Runtime& runtime, std::unique_ptr<AudioBackend> backend, int channels)
    : runtime_(runtime),
      backend_(backend ? std::move(backend) : std::make_unique<VirtualAudioBackend>(runtime)) {
  backend_->setFinishedChannels(finished_);
  setChannelCount(channels);
  frameStep_ = runtime_.addFrameStep(FramePhase::Timers, [this](const FrameEvent&) { frame(); }, life_.watch());
}

Audio::~Audio() {
  // A completion may destroy this object from inside frame(); ending the life first lets that
  // frame() see it and return without touching members again.
  life_.end();
  runtime_.removeFrameStep(frameStep_);
  // Completions are dropped: whoever waits for them goes with the audio.
  for (int n = 1; n <= channelCount(); ++n) {
    // The backend must not unload a key that still plays, so the channels are halted first.
    if (channel(n).current) backend_->halt(n);
  }
  for (const auto& [key, sound] : sounds_) backend_->unload(key);
}

std::unique_ptr<Audio> Audio::open(Runtime& runtime, AudioOutput output) {
  const DeviceOpener mixer = [](std::string& whyNot) -> std::unique_ptr<AudioBackend> {
    return SdlMixerBackend::open(whyNot);
  };
  switch (output) {
    case AudioOutput::Device: return std::make_unique<Audio>(runtime, deviceOrVirtual(runtime, mixer));
    case AudioOutput::DeviceAfterFirstFrame:
      return std::make_unique<Audio>(runtime, std::make_unique<DeferredDevice>(runtime, mixer));
    case AudioOutput::Virtual: break;
  }
  return std::make_unique<Audio>(runtime, std::make_unique<VirtualAudioBackend>(runtime));
}

VirtualAudioBackend* Audio::virtualBackend() {
  if (auto* deferred = dynamic_cast<DeferredDevice*>(backend_.get())) {
    return dynamic_cast<VirtualAudioBackend*>(deferred->device());
  }
  return dynamic_cast<VirtualAudioBackend*>(backend_.get());
}

SoundHandle Audio::loadSound(const std::string& path) { return load(path, false); }
SoundHandle Audio::loadStream(const std::string& path) { return load(path, true); }

SoundHandle Audio::load(const std::string& path, bool stream) {
  if (path.empty() || !files::exists(path) || files::isFolder(path)) {
    log::error(kTag, "cannot load the sound \"" + path + "\": no such file");
    return {};
  }
  // The key is used up only when the load succeeds: after handle 4, a failed load tries 5 and the
  // next load tries 5 again. Starting at 1 keeps 0 for the empty handle.
  const SoundKey key = lastHandle_ + 1;
  if (!backend_->load(key, path, stream)) return {};
  lastHandle_ = key;
  sounds_[key] = Loaded{path};
  return SoundHandle{key};
}

void Audio::dispose(SoundHandle handle) {
  auto it = sounds_.find(handle.id);
  if (it == sounds_.end()) return;
  for (int n = 1; n <= channelCount(); ++n) {
    const auto& current = channel(n).current;
    if (current && plays_[*current].handle == handle) stopChannel(n);
  }
  backend_->unload(handle.id);
  sounds_.erase(it);
}

std::string Audio::path(SoundHandle handle) const {
  auto it = sounds_.find(handle.id);
  return it == sounds_.end() ? std::string() : it->second.path;
}

void Audio::setChannelCount(int count) {
  if (count < 0) {
    log::error(kTag, "a channel count cannot be negative: " + std::to_string(count));
    return;
  }
  for (int n = count + 1; n <= channelCount(); ++n) {
    stopChannel(n);
    // An end the device has yet to report would come for a channel that no
    // longer exists: the play is over now.
    for (auto id : channel(n).started) ended_.push_back(id);
  }
  channels_.resize(static_cast<std::size_t>(count));
  backend_->allocateChannels(count);
  if (reserved_ > count) reserveChannels(count);
}

void Audio::reserveChannels(int count) {
  const int clamped = std::clamp(count, 0, channelCount());
  if (clamped != count) {
    log::warning(kTag, "cannot reserve " + std::to_string(count) + " of " + std::to_string(channelCount()) +
                           " channels; reserving " + std::to_string(clamped));
  }
  reserved_ = clamped;
  backend_->reserveChannels(clamped);
}

bool Audio::validChannel(int number, const char* action) const {
  if (number >= 1 && number <= channelCount()) return true;
  log::error(kTag, std::string("cannot ") + action + " channel " + std::to_string(number) + ": channels are 1 to " +
                       std::to_string(channelCount()));
  return false;
}

template <typename Fn>
void Audio::forChannels(int number, const char* action, Fn fn) {
  // Taking reported ends first lets fn see a channel whose sound is over as empty, so pause() does
  // not mark a finished play as paused.
  collectFinished();
  if (number == 0) {
    for (int n = 1; n <= channelCount(); ++n) fn(n);
  } else if (validChannel(number, action)) {
    fn(number);
  }
}

void Audio::setVolume(int number, double volume) {
  // std::clamp would pass NaN on, since every ordering comparison with it is false.
  if (!std::isfinite(volume)) {
    log::error(kTag, "a volume must be a number from 0 to 1");
    return;
  }
  volume = std::clamp(volume, 0.0, 1.0);
  forChannels(number, "set the volume of", [&](int n) {
    channel(n).volume = volume;
    backend_->setVolume(n, volume);
  });
}

double Audio::volume(int number) const {
  if (number == 0) {
    if (channels_.empty()) return 0;
    double sum = 0;
    for (const auto& c : channels_) sum += c.volume;
    return sum / static_cast<double>(channels_.size());
  }
  return validChannel(number, "read the volume of") ? channel(number).volume : 0.0;
}

std::optional<int> Audio::play(SoundHandle handle, PlayOptions options) {
  if (!handle) return std::nullopt;
  auto sound = sounds_.find(handle.id);
  if (sound == sounds_.end()) {
    log::error(kTag, "cannot play a sound that was disposed of");
    return std::nullopt;
  }
  // A channel whose end has been reported but not yet taken becomes free here, in time for the
  // search below.
  collectFinished();
  int number = options.channel;
  if (number == 0) {
    auto free = findFreeChannel();
    if (!free) {
      log::warning(kTag, "no free channel for " + sound->second.path);
      return std::nullopt;
    }
    number = *free;
  } else if (!validChannel(number, "play on")) {
    return std::nullopt;
  }
  int loops = options.loops;
  if (loops < -1) {
    log::error(kTag, "loops must be -1 (endless) or more; playing " + sound->second.path + " once");
    loops = 0;
  }
  // The backend plays only on a free channel, so the old sound goes first; it stays stopped even
  // when the backend then refuses the new one.
  stopChannel(number);
  if (!backend_->play(number, handle.id, loops)) return std::nullopt;
  // An id is queued only for a play the backend accepted: one that never started would get no
  // report of its own and would take the report of the next play on the channel.
  const std::uint64_t id = ++lastPlay_;
  plays_[id] = Play{id, handle, number, false, std::move(options.onComplete), options.owner};
  Channel& ch = channel(number);
  ch.current = id;
  ch.paused = false;
  ch.started.push_back(id);
  return number;
}

void Audio::stopChannel(int number) {
  Channel& ch = channel(number);
  if (!ch.current) return;
  // Set before the halt, because the completion reads it to tell completed false, and
  // collectFinished() below may already move the play to ended_.
  plays_[*ch.current].stopped = true;
  backend_->halt(number);
  collectFinished();
  // Should the device have ended the sound on its own at this very moment,
  // its report is still to come; it will match the play, which is already
  // over for everyone asking.
  ch.current.reset();
  ch.paused = false;
}

void Audio::stop(int number) {
  forChannels(number, "stop", [&](int n) { stopChannel(n); });
}

void Audio::pause(int number) {
  forChannels(number, "pause", [&](int n) {
    Channel& ch = channel(n);
    if (!ch.current || ch.paused) return;
    backend_->pause(n);
    ch.paused = true;
  });
}

void Audio::resume(int number) {
  forChannels(number, "resume", [&](int n) {
    Channel& ch = channel(n);
    if (!ch.current || !ch.paused) return;
    backend_->resume(n);
    ch.paused = false;
  });
}

bool Audio::isPlaying(int number) const {
  auto playing = [](const Channel& c) { return c.current && !c.paused; };
  if (number == 0) return std::any_of(channels_.begin(), channels_.end(), playing);
  return number >= 1 && number <= channelCount() && playing(channel(number));
}

bool Audio::isPaused(int number) const {
  auto paused = [](const Channel& c) { return c.current && c.paused; };
  if (number == 0) return std::any_of(channels_.begin(), channels_.end(), paused);
  return number >= 1 && number <= channelCount() && paused(channel(number));
}

std::optional<int> Audio::findFreeChannel() const {
  // With 4 reserved the search starts at 5. A paused channel still holds its play and is not free.
  for (int n = reserved_ + 1; n <= channelCount(); ++n) {
    if (!channel(n).current) return n;
  }
  return std::nullopt;
}

void Audio::collectFinished() {
  for (int number : finished_->take()) {
    // A report can arrive for a channel that setChannelCount() has since removed; its plays were
    // ended there.
    if (number < 1 || number > channelCount()) continue;
    Channel& ch = channel(number);
    if (ch.started.empty()) continue;
    const std::uint64_t id = ch.started.front();
    ch.started.pop_front();
    // Only the play the channel still holds is cleared. If play 7 was stopped with its report
    // outstanding and play 8 started, the queue is 7, 8: the first report ends 7 and leaves 8
    // playing, the second ends 8.
    if (ch.current == id) {
      ch.current.reset();
      ch.paused = false;
    }
    ended_.push_back(id);
  }
}

void Audio::frame() {
  // The update comes first, so an end it reports is told in this same frame.
  backend_->update(runtime_.now());
  collectFinished();
  const LifeWatch self = life_.watch();
  // Ends that completions cause (a completion that stops another sound) are
  // told in the next frame, so that no chain of them can hold up this one.
  for (std::uint64_t id : std::exchange(ended_, {})) {
    auto it = plays_.find(id);
    if (it == plays_.end()) continue;
    // The play leaves the map before its completion runs, so the call is free to start, stop or
    // dispose of sounds, and no play is told twice.
    Play play = std::move(it->second);
    plays_.erase(it);
    if (!play.onComplete || !play.owner.alive()) continue;
    const AudioCompletion done{play.handle, play.channel, !play.stopped};
    Runtime::guarded("sound completion", [&] { play.onComplete(done); });
    if (!self.alive()) return;
  }
}

}  // namespace engine
