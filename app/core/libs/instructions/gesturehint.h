#pragma once
// What every gesture hint of "core.libs.instructions" shares. A hint shows
// the child what to do in a game: a game makes one with its parameter
// record, starts it with startAnimation(), fades it with hide() once the
// child acts, and keeps it in its pInstructions so that the game base
// destroys it with the game.
//
// Every hint is made hidden. Its loop runs on the app's transitions and
// ends with destroy(); a hint dropped without destroy() destroys itself, so
// no transition ever calls into a hint that is gone.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/core/lifetime.h"
#include "engine/display/displayobject.h"
#include "engine/display/geometry.h"

namespace engine {
class Group;
}  // namespace engine

namespace zendra::instructions {

// The centre of the design space, where a hint goes when its caller gives
// no position.
constexpr engine::Point kCentre{666, 480};
inline const std::string kImagesFolder = "resource/common/instructions/";
// Finger images of the drag, circular-drag and slice hints.
inline const std::string kFingerImage = kImagesFolder + "dragicon.png";
constexpr double kFingerWidth = 109;
constexpr double kFingerHeight = 96;
// The fades that frame each travel.
constexpr double kFadeMs = 300;
constexpr double kHideMs = 500;
constexpr double kDefaultDuration = 500;

// A point given by a game; a missing coordinate takes the centre's.
struct HintPoint {
  std::optional<double> x, y;
  engine::Point orCentre() const { return {x.value_or(kCentre.x), y.value_or(kCentre.y)}; }
};

class GestureHint {
 public:
  GestureHint() = default;
  virtual ~GestureHint() = default;
  GestureHint(const GestureHint&) = delete;
  GestureHint& operator=(const GestureHint&) = delete;

  virtual void startAnimation() = 0;
  virtual void hide() = 0;
  // Stops the loop and removes the display object; a second call does
  // nothing.
  virtual void destroy() = 0;

  // The image, group or skeletal object the hint shows; games read and move
  // it.
  engine::DisplayObjectPtr pDisplayGroup;
  // Travel time in ms.
  double pDuration = kDefaultDuration;

 protected:
  // A completion that runs the next step only while the hint lives.
  std::function<void(engine::DisplayObject&)> then(std::function<void()> step) const;
  // Starts a transition of the object on the app's transitions.
  static engine::TransitionId animate(const engine::DisplayObjectPtr& object, engine::TransitionParams params);
  // A transition of the values over time ms after delay ms.
  static engine::TransitionParams move(double time, double delay = 0, engine::Easing easing = engine::easing::linear);
  static void cancel(const engine::DisplayObjectPtr& object);
  // Fades the object out in 500 ms and then hides it.
  static void fadeOutAndHide(const engine::DisplayObjectPtr& object);
  // Cancels the object's transitions and removes it.
  static void removeObject(engine::DisplayObjectPtr& object);
  engine::LifeWatch watch() const { return life_.watch(); }
  void endLife() { life_.end(); }

 private:
  engine::LifeGuard life_;
};

using GestureHintPtr = std::unique_ptr<GestureHint>;

// The group a hint goes into; a null parent leaves it outside any group.
void insertInto(engine::Group* parent, const engine::DisplayObjectPtr& object);

}  // namespace zendra::instructions
