#pragma once
// Runs a function in the input phase of every frame for as long as this
// object lives: the one place where network work meets the event loop.
#include <functional>

#include "engine/core/runtime.h"

namespace engine {

class FramePoll {
 public:
  FramePoll(Runtime& runtime, std::function<void()> fn) : runtime_(runtime) {
    step_ = runtime_.addFrameStep(
        FramePhase::Input, [f = std::move(fn)](const FrameEvent&) { f(); }, guard_.watch());
  }
  ~FramePoll() {
    guard_.end();
    runtime_.removeFrameStep(step_);
  }
  FramePoll(const FramePoll&) = delete;
  FramePoll& operator=(const FramePoll&) = delete;

  Runtime& runtime() const { return runtime_; }

 private:
  Runtime& runtime_;
  LifeGuard guard_;
  ListenerId step_ = 0;
};

}  // namespace engine
