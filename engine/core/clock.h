#pragma once
// The runtime's clock. Everything that measures time (timers, transitions,
// sound lengths, skeletons, particles) reads it, never the wall clock.
#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the clock started.
  virtual double now() const = 0;
  virtual bool isVirtual() const = 0;
};

// Wall time, for the window.
class RealClock : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double now() const override {
    auto d = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration<double, std::milli>(d).count();
  }
  bool isVirtual() const override { return false; }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Time that moves only when told to: headless runs and tests.
class VirtualClock : public Clock {
 public:
  double now() const override { return now_; }
  bool isVirtual() const override { return true; }
  void set(double ms) { now_ = ms; }

 private:
  double now_ = 0;
};

}  // namespace engine
