#pragma once
// The single event loop. A frame runs its steps in a fixed order: input,
// timers, transitions, the "enterFrame" event, physics, skeletons, sprites,
// particles, then rendering, 30 times a second. In a window the frames follow
// the real clock; headless, advance(ms) runs whole frames on a virtual clock,
// so the same input always gives the same run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/eventchannel.h"
#include "engine/core/events.h"
#include "engine/core/random.h"
#include "engine/core/sensorchannel.h"
#include "engine/core/signal.h"

namespace engine {

enum class FramePhase { Input, Timers, Transitions, EnterFrame, Physics, Skeleton, Sprite, Particles, Render };

// The global channel: typed engine events and the app's named events. The
// sensors' registration can be replaced (sensorchannel.h).
struct GlobalEvents {
  Signal<FrameEvent> enterFrame;
  Signal<KeyEvent> key;
  SensorChannel<AccelerometerEvent> accelerometer;
  SensorChannel<HeadingEvent> heading;
  SensorChannel<LocationEvent> location;
  Signal<OrientationEvent> orientation;
  Signal<SystemEvent> system;
  EventChannel app;
};

inline const std::string kApplicationExit = "applicationExit";

class Runtime {
 public:
  static constexpr double kFrameRate = 30.0;
  static constexpr double kFrameMs = 1000.0 / kFrameRate;

  using FrameStep = std::function<void(const FrameEvent&)>;

  // Without a clock the runtime is headless, on a virtual clock.
  explicit Runtime(std::unique_ptr<Clock> clock = nullptr);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The time of the frame being run, or of the last one (ms).
  double now() const { return frameTime_; }
  std::uint64_t frameCount() const { return frameCount_; }
  bool isHeadless() const { return clock_->isVirtual(); }
  const Clock& clock() const { return *clock_; }

  // Virtual clock: runs every frame whose time falls within the next ms.
  void advance(double ms);
  // Virtual clock: runs exactly one frame.
  void step();
  // Real clock: runs a frame if its time has come; returns the ms to wait
  // before the next one.
  double pump();

  ListenerId addFrameStep(FramePhase phase, FrameStep fn, LifeWatch owner = {});
  void removeFrameStep(ListenerId id);

  GlobalEvents& events() { return events_; }
  Random& random() { return random_; }

  // The app is ending: sends the "system" event "applicationExit", once.
  void notifyApplicationExit();

  // Runs fn, logging instead of letting an exception leave the loop.
  static void guarded(const char* what, const std::function<void()>& fn);

 private:
  void runFrame(double time);

  struct Step {
    ListenerId id;
    FramePhase phase;
    FrameStep fn;
    LifeWatch owner;
    bool removed = false;
  };

  std::unique_ptr<Clock> clock_;
  VirtualClock* virtualClock_ = nullptr;
  GlobalEvents events_;
  Random random_;
  std::vector<Step> steps_;
  ListenerId lastStepId_ = 0;
  double frameTime_ = 0;
  double target_ = 0;
  std::uint64_t frameCount_ = 0;
  bool inFrame_ = false;
  bool exitNotified_ = false;
};

}  // namespace engine
