/*
 * Works out the opponent's moves as plain arithmetic: the functions keep no state and return a
 * result for the caller to apply. While the puck is followed, track gives each frame's step and
 * mayShoot tells when to stop following; aimShot then gives the strike's time and target.
 */
#include "app/core/booksystem/sceneitems/games/arcade/airhockeybrain.h"

#include <algorithm>
#include <cmath>

namespace zendra::airhockey {
namespace {

// From value towards target by at most step.
double toward(double value, double target, double step) {
  const double gap = target - value;
  if (std::abs(gap) <= step) return target;
  return value + (gap > 0 ? step : -step);
}

}  // namespace

const char* statusName(BrainStatus status) {
  switch (status) {
    case BrainStatus::Idle: return "IDLE";
    case BrainStatus::MustReact: return "MUSTREACT";
    case BrainStatus::Reacting: return "REACTING";
    case BrainStatus::FirstResponse: return "FIRSTRESPONSE";
    case BrainStatus::Shoot: return "SHOOT";
    case BrainStatus::Shooting: return "SHOOTING";
    case BrainStatus::GoBack: return "GOBACK";
    case BrainStatus::GoingBack: return "GOINGBACK";
  }
  return "IDLE";
}

// At speed 9 the pusher moves up to 9 units in y but only 3 in x. A puck at vx -100 draws it
// sideways only, and one moving right leaves it still.
engine::Point track(engine::Point pusher, engine::Point puck, double vx, double speed) {
  const double step = std::max(0.0, speed);
  if (vx < kTrackVerticalBelowVx) pusher.y = toward(pusher.y, puck.y, step);
  if (vx < 0) {
    pusher.x = toward(pusher.x, puck.x, step / 3);
    pusher.x = std::min(pusher.x, kTrackMaxX);
  }
  return pusher;
}

bool mayShoot(engine::Point pusher, engine::Point puck) {
  return std::hypot(puck.x - pusher.x, puck.y - pusher.y) < kShootDistance && puck.x < kShootMaxPuckX;
}

// The lead is one estimate, not a solved meeting point: a puck 300 units ahead takes 200 ms, so at
// vx -500 the aim lies 100 units left of it.
Shot aimShot(engine::Point pusher, engine::Point puck, engine::Point velocity) {
  Shot shot;
  shot.ms = std::hypot(puck.x - pusher.x, puck.y - pusher.y) / kShotSpeed;
  shot.aim = {puck.x + velocity.x * shot.ms / 1000, puck.y + velocity.y * shot.ms / 1000};
  shot.forward = pusher.x < shot.aim.x;
  return shot;
}

}  // namespace zendra::airhockey
