#pragma once
// One-shot and repeating timers on the runtime's clock. The callback gets its
// timer (how many times it has fired, its handle). A timer bound to an owner
// ends, uncalled, when the owner ends.
//
// A timer fires at the first frame whose time has reached its due time. The
// count starts at the time of the frame being run (or of the last one), so a
// timer made inside a callback counts from that frame and fires at the
// earliest on the next one. A repeating timer's next due time counts from the
// previous due time, so it keeps its rhythm instead of drifting by the
// frame's lateness; it fires at most once a frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/runtime.h"

namespace engine {

using TimerId = std::uint64_t;  // 0 is no timer

struct Timer {
  TimerId id = 0;
  double delay = 0;    // ms between firings
  int iterations = 1;  // 0 or -1: endless
  int count = 0;       // firings so far, this one included during the call
};

class Timers {
 public:
  using Callback = std::function<void(const Timer&)>;

  explicit Timers(Runtime& runtime);
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  TimerId performWithDelay(double delayMs, Callback fn, int iterations = 1, LifeWatch owner = {});
  bool cancel(TimerId id);
  bool pause(TimerId id);   // keeps the time left
  bool resume(TimerId id);
  void cancelAll();
  // Still to fire (paused ones included).
  bool isActive(TimerId id) const;
  std::size_t count() const;

 private:
  struct Entry;
  void update(double now);
  void fire(std::size_t index, double now);
  Entry* find(TimerId id);
  const Entry* find(TimerId id) const;
  void compact();

  Runtime& runtime_;
  ListenerId step_ = 0;
  std::vector<Entry> entries_;
  TimerId lastId_ = 0;
  bool updating_ = false;  // entries are only erased outside update()
};

}  // namespace engine
