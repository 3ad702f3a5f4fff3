#pragma once
// Audio on SDL_mixer's device (the dummy driver under ctest); a test is
// skipped where no device opens. Completions are collected in `done`.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sdlmixerbackend.h"
#include "engine/core/runtime.h"

namespace engine {

class MixerDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    auto device = SdlMixerBackend::open(whyNot);
    if (!device) GTEST_SKIP() << "no audio device: " << whyNot;
    audio = std::make_unique<Audio>(runtime, std::move(device));
    audio->reserveChannels(4);
  }
  PlayOptions on(int channel, int loops) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = [this](const AudioCompletion& c) { done.push_back(c); };
    return o;
  }

  Runtime runtime;
  std::unique_ptr<Audio> audio;
  std::vector<AudioCompletion> done;
};

}  // namespace engine
