#include "engine/anim/timers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// Frame times are sums of 1000/30; the tolerance keeps a timer due at 500 ms
// from slipping a whole frame over a rounding error.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

struct Timers::Entry {
  Timer timer;
  Callback fn;
  LifeWatch owner;
  double due = 0;
  double left = 0;  // time still to wait while paused
  bool paused = false;
  bool done = false;

  bool live() const { return !done && owner.alive(); }
  bool endless() const { return timer.iterations <= 0; }
};

Timers::Timers(Runtime& runtime) : runtime_(runtime) {
  step_ = runtime_.addFrameStep(FramePhase::Timers, [this](const FrameEvent& ev) { update(ev.time); });
}

Timers::~Timers() { runtime_.removeFrameStep(step_); }

TimerId Timers::performWithDelay(double delayMs, Callback fn, int iterations, LifeWatch owner) {
  if (!fn) {
    log::error("Timer", "performWithDelay without a function");
    return 0;
  }
  if (!(delayMs >= 0) || !std::isfinite(delayMs)) {
    log::error("Timer", "bad delay " + std::to_string(delayMs) + ", using 0");
    delayMs = 0;
  }
  Entry e;
  e.timer.id = ++lastId_;
  e.timer.delay = delayMs;
  e.timer.iterations = iterations;
  e.fn = std::move(fn);
  e.owner = owner;
  e.due = runtime_.now() + delayMs;
  entries_.push_back(std::move(e));
  return lastId_;
}

bool Timers::cancel(TimerId id) {
  Entry* e = find(id);
  if (!e) return false;
  e->done = true;
  compact();
  return true;
}

bool Timers::pause(TimerId id) {
  Entry* e = find(id);
  if (!e || e->paused) return false;
  e->paused = true;
  e->left = std::max(0.0, e->due - runtime_.now());
  return true;
}

bool Timers::resume(TimerId id) {
  Entry* e = find(id);
  if (!e || !e->paused) return false;
  e->paused = false;
  e->due = runtime_.now() + e->left;
  return true;
}

void Timers::cancelAll() {
  for (auto& e : entries_) e.done = true;
  compact();
}

bool Timers::isActive(TimerId id) const { return find(id) != nullptr; }

std::size_t Timers::count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live(); }));
}

void Timers::update(double now) {
  updating_ = true;
  // Timers made by the callbacks below wait for the next frame.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    if (e.done || e.paused || now + kTimeTolerance < e.due) continue;
    if (!e.owner.alive()) {
      entries_[i].done = true;
      continue;
    }
    fire(i, now);
  }
  updating_ = false;
  compact();
}

void Timers::fire(std::size_t index, double now) {
  Entry& e = entries_[index];
  e.timer.count++;
  const bool last = !e.endless() && e.timer.count >= e.timer.iterations;
  if (last) {
    e.done = true;
  } else {
    // Count from the due time, not the frame, but never fire twice a frame.
    e.due = std::max(e.due + e.timer.delay, now + kTimeTolerance * 2);
  }
  const Timer snapshot = e.timer;
  // The callback may add timers (entries_ may move), so it runs from a local
  // and goes back in place if the timer is still on.
  Callback fn = std::move(e.fn);
  Runtime::guarded("timer", [&] { fn(snapshot); });
  if (!entries_[index].done) entries_[index].fn = std::move(fn);
}

const Timers::Entry* Timers::find(TimerId id) const {
  for (const auto& e : entries_) {
    if (e.timer.id == id) return e.live() ? &e : nullptr;
  }
  return nullptr;
}

Timers::Entry* Timers::find(TimerId id) { return const_cast<Entry*>(std::as_const(*this).find(id)); }

void Timers::compact() {
  if (updating_) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.live(); });
}

}  // namespace engine
