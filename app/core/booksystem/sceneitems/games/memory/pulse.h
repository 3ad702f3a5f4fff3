#pragma once
// The beat of a picture or button while its sound plays: from a smaller
// scale it grows to full size in 300 ms, again and again, starting 100 ms
// after the sound, until stopped, when it stands at full size.
#include <memory>

#include "engine/display/displayobject.h"

namespace zendra {

class Pulse {
 public:
  static constexpr double kStartDelayMs = 100;
  static constexpr double kBeatMs = 300;

  void start(const engine::DisplayObjectPtr& object, double fromScale);
  void stop();
  bool running() const { return running_; }

 private:
  void beat(double delay);

  std::weak_ptr<engine::DisplayObject> object_;
  double fromScale_ = 1;
  bool running_ = false;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace zendra
