#pragma once
// The app's press feel: a pressed image squashes to 0.8 of its width and
// 0.7 of its height while the finger is down, and springs back to full size
// with an out-elastic ease when it is lifted, with the shared tap sound.
// The elastic button, the back button and the game's play button share it.
#include <functional>
#include <memory>

#include "engine/anim/transitions.h"
#include "engine/display/displayobject.h"

namespace zendra::elasticpress {

constexpr double kSquashX = 0.8;
constexpr double kSquashY = 0.7;

// Cancels the object's running transitions and squashes it.
void squash(const engine::DisplayObjectPtr& object);
// Springs back to scale 1 in ms; onComplete runs when the spring ends.
engine::TransitionId springBack(const engine::DisplayObjectPtr& object, double ms,
                                std::function<void()> onComplete = {});
// The shared "tap" sound on a free channel.
void playTapSound();

struct Options {
  double springMs = 1000;
  // After the squash of a touch that began on the object.
  std::function<void()> onPress;
  // After the release has started the spring.
  std::function<void()> onRelease;
  // When the spring has ended.
  std::function<void()> onSpringEnd;
};

// One touch event of a press target: a touch that begins on the object
// takes the focus (focused remembers it) and squashes it; its end or
// cancellation releases the focus, plays the tap sound and springs the
// object back wherever the finger is. Always handled.
bool handleTouch(const engine::DisplayObjectPtr& object, bool& focused, const engine::TouchEvent& event,
                 const Options& options);

// Makes the object a press target: it takes every touch and tap that
// reaches it; a touch that begins there keeps the focus until it ends or is
// cancelled, and its end springs the object back wherever the finger is.
// Everything stops with the object.
void attach(const engine::DisplayObjectPtr& object, Options options);

}  // namespace zendra::elasticpress
