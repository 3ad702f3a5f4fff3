/*
 * Stands in for an audio backend until the real one opens, recording what is asked of it and
 * replaying it then. Without device_, each request is stored by key or channel; update() counts
 * frames down, opens a device or the virtual backend, and handOver() passes the stored state on.
 * With device_ set, the calls go straight to it.
 */
#include "engine/audio/deferreddevice.h"

#include <utility>

#include "engine/audio/virtualaudiobackend.h"
#include "engine/core/log.h"

namespace engine {

DeferredDevice::DeferredDevice(const Runtime& runtime, Opener open, int framesBefore)
    : runtime_(runtime), open_(std::move(open)), framesLeft_(framesBefore) {}

std::string_view DeferredDevice::name() const { return device_ ? device_->name() : "device, not open yet"; }

void DeferredDevice::setFinishedChannels(std::shared_ptr<FinishedChannels> finished) {
  finished_ = std::move(finished);
  if (device_) device_->setFinishedChannels(finished_);
}

bool DeferredDevice::load(SoundKey key, const std::string& path, bool stream) {
  if (device_) return device_->load(key, path, stream);
  // Accepted without looking at the file; whether the device can decode it shows only at the
  // hand-over.
  loads_[key] = Load{path, stream};
  return true;
}

void DeferredDevice::unload(SoundKey key) {
  if (device_) return device_->unload(key);
  loads_.erase(key);
}

void DeferredDevice::allocateChannels(int count) {
  if (device_) return device_->allocateChannels(count);
  channels_ = count;
}

void DeferredDevice::reserveChannels(int count) {
  if (device_) return device_->reserveChannels(count);
  reserved_ = count;
}

bool DeferredDevice::play(int channel, SoundKey key, int loops) {
  if (device_) return device_->play(channel, key, loops);
  if (!loads_.count(key)) return false;
  plays_[channel] = Waiting{key, loops, false};
  return true;
}

void DeferredDevice::halt(int channel) {
  if (device_) return device_->halt(channel);
  // A waiting play was started as far as Audio knows: it ends here.
  if (plays_.erase(channel) && finished_) finished_->push(channel);
}

void DeferredDevice::pause(int channel) {
  if (device_) return device_->pause(channel);
  if (auto it = plays_.find(channel); it != plays_.end()) it->second.paused = true;
}

void DeferredDevice::resume(int channel) {
  if (device_) return device_->resume(channel);
  if (auto it = plays_.find(channel); it != plays_.end()) it->second.paused = false;
}

void DeferredDevice::setVolume(int channel, double volume) {
  if (device_) return device_->setVolume(channel, volume);
  volumes_[channel] = volume;
}

void DeferredDevice::update(double nowMs) {
  // With framesLeft_ at 1, the first update finds 1 and leaves 0, and the second finds 0 and
  // opens. The new device gets its first update in the same call.
  if (!device_ && framesLeft_-- <= 0) openNow();
  if (device_) device_->update(nowMs);
}

std::unique_ptr<AudioBackend> deviceOrVirtual(const Runtime& runtime, const DeviceOpener& open) {
  std::string whyNot;
  if (auto device = open ? open(whyNot) : nullptr) return device;
  log::warning("Audio", "no audio device could be opened (" + whyNot + "); sound runs on the virtual backend");
  return std::make_unique<VirtualAudioBackend>(runtime);
}

void DeferredDevice::openNow() {
  if (device_) return;
  device_ = deviceOrVirtual(runtime_, open_);
  handOver();
}

void DeferredDevice::handOver() {
  // The order matters: the list is set before a play can end, channels exist before their volumes
  // and plays, and sounds are loaded before the plays that need them.
  device_->setFinishedChannels(finished_);
  device_->allocateChannels(channels_);
  device_->reserveChannels(reserved_);
  for (const auto& [channel, volume] : volumes_) device_->setVolume(channel, volume);
  for (const auto& [key, load] : loads_) device_->load(key, load.path, load.stream);
  for (const auto& [channel, waiting] : plays_) {
    if (!device_->play(channel, waiting.key, waiting.loops)) {
      // Audio already counts this play as started and waits for its end, so a refusal is reported
      // as one; otherwise the channel would stay taken.
      if (finished_) finished_->push(channel);
      continue;
    }
    if (waiting.paused) device_->pause(channel);
  }
  loads_.clear();
  plays_.clear();
  volumes_.clear();
}

}  // namespace engine
