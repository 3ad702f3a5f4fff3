/*
 * Turns clock time into frames. advance() and step() move the virtual clock to multiples of
 * kFrameMs, while pump() reads whichever clock it was given; each ends in runFrame(), which walks
 * the phase-ordered steps and sends enterFrame once among them.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace engine {

Runtime::Runtime(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  if (!clock_) {
    auto v = std::make_unique<VirtualClock>();
    virtualClock_ = v.get();
    clock_ = std::move(v);
  } else if (clock_->isVirtual()) {
    // The cast requires that a clock reporting isVirtual() really is a VirtualClock.
    virtualClock_ = static_cast<VirtualClock*>(clock_.get());
  }
}

void Runtime::advance(double ms) {
  if (!virtualClock_) {
    log::error("Runtime", "advance() needs the virtual clock");
    return;
  }
  // The target accumulates, so short advances add up: from zero, advance(20) runs nothing, and a
  // second one reaches 40 and runs the frame at 33.3.
  target_ += std::max(0.0, ms);
  // A small tolerance keeps 1000/30 rounding from dropping the last frame.
  while (static_cast<double>(frameCount_ + 1) * kFrameMs <= target_ + 1e-6) step();
}

void Runtime::step() {
  if (!virtualClock_) {
    log::error("Runtime", "step() needs the virtual clock");
    return;
  }
  double t = static_cast<double>(frameCount_ + 1) * kFrameMs;
  virtualClock_->set(t);
  target_ = std::max(target_, t);
  runFrame(t);
}

double Runtime::pump() {
  double t = clock_->now();
  // Counted from when the last frame actually ran, so a late frame pushes back the next and missed
  // frames are not made up.
  double due = frameTime_ + kFrameMs;
  if (frameCount_ == 0 || t >= due) {
    runFrame(t);
    return kFrameMs;
  }
  return due - t;
}

ListenerId Runtime::addFrameStep(FramePhase phase, FrameStep fn, LifeWatch owner) {
  ListenerId id = ++lastStepId_;
  Step s{id, phase, std::move(fn), owner};
  // Keep the list ordered by phase; steps of one phase run in the order added.
  auto at = std::upper_bound(steps_.begin(), steps_.end(), phase,
                             [](FramePhase p, const Step& other) { return p < other.phase; });
  steps_.insert(at, std::move(s));
  return id;
}

void Runtime::removeFrameStep(ListenerId id) {
  for (auto& s : steps_) {
    if (s.id == id) s.removed = true;
  }
  // During a frame the step is only marked; runFrame() skips it and erases it at the end.
  if (!inFrame_) std::erase_if(steps_, [](const Step& s) { return s.removed; });
}

void Runtime::notifyApplicationExit() {
  if (exitNotified_) return;
  // Set before dispatching, so a listener that calls this again does not send the event twice.
  exitNotified_ = true;
  guarded("applicationExit", [this] { events_.system.dispatch(SystemEvent{kApplicationExit}); });
}

void Runtime::guarded(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    log::error("Runtime", std::string(what) + " failed: " + e.what());
  } catch (...) {
    log::error("Runtime", std::string(what) + " failed");
  }
}

void Runtime::runFrame(double time) {
  FrameEvent ev;
  ev.delta = frameCount_ == 0 ? kFrameMs : time - frameTime_;
  ev.time = time;
  ev.frame = ++frameCount_;
  frameTime_ = time;

  inFrame_ = true;
  bool enterFrameSent = false;
  // Index loop: a step may add steps; those run from the next frame on.
  const std::size_t count = steps_.size();
  // Ids are used because a step added mid-frame is inserted by phase and shifts the positions
  // after it.
  std::vector<ListenerId> ids;
  ids.reserve(count);
  for (const auto& s : steps_) ids.push_back(s.id);
  auto sendEnterFrame = [&] {
    if (enterFrameSent) return;
    enterFrameSent = true;
    guarded("enterFrame", [&] { events_.enterFrame.dispatch(ev); });
  };
  for (ListenerId id : ids) {
    auto it = std::find_if(steps_.begin(), steps_.end(), [id](const Step& s) { return s.id == id; });
    if (it == steps_.end() || it->removed) continue;
    if (!it->owner.alive()) {
      it->removed = true;
      continue;
    }
    if (it->phase > FramePhase::EnterFrame) sendEnterFrame();
    // Copied because fn may add a step, which can reallocate steps_ while the function is still
    // running.
    FrameStep fn = it->fn;
    guarded("frame step", [&] { fn(ev); });
  }
  // Covers a frame in which no step of a later phase ran.
  sendEnterFrame();
  inFrame_ = false;
  std::erase_if(steps_, [](const Step& s) { return s.removed; });
}

}  // namespace engine
