#pragma once
// Calls posted now run on the next frame, so that an asynchronous service
// answers on a later frame even when it knows the answer at once.
#include <functional>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/net/framepoll.h"

namespace engine {

class NextFrameQueue {
 public:
  explicit NextFrameQueue(Runtime& runtime) : poll_(runtime, [this] { run(); }) {}

  // fn is skipped when owner has ended by then.
  void post(std::function<void()> fn, LifeWatch owner = {}) { queue_.push_back({std::move(fn), owner}); }
  std::size_t size() const { return queue_.size(); }

 private:
  struct Call {
    std::function<void()> fn;
    LifeWatch owner;
  };
  void run() {
    // Calls posted while these run wait for the frame after.
    std::vector<Call> due = std::move(queue_);
    queue_.clear();
    for (auto& c : due) {
      if (c.fn && c.owner.alive()) Runtime::guarded("deferred call", c.fn);
    }
  }

  std::vector<Call> queue_;
  FramePoll poll_;
};

}  // namespace engine
