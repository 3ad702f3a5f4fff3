#pragma once
// The air hockey opponent's mind: eight states that the game steps once a
// frame while a point is played.
//
//   IDLE          nothing, until a point is served
//   MUSTREACT     starts the reaction delay          -> REACTING
//   REACTING      waits for the delay                -> FIRSTRESPONSE
//   FIRSTRESPONSE follows the puck; near and on its own half -> SHOOT
//   SHOOT         aims where the puck will be, moves -> SHOOTING
//   SHOOTING      waits for the move                 -> GOBACK
//   GOBACK        heads home                         -> GOINGBACK
//   GOINGBACK     waits for the way home             -> MUSTREACT
//
// A hit by the child and every serve put it back to MUSTREACT. What each
// state does to the pusher lives in the game; the pure parts of the moves
// are here.
#include <string>

#include "engine/anim/timers.h"
#include "engine/display/geometry.h"

namespace zendra::airhockey {

enum class BrainStatus { Idle, MustReact, Reacting, FirstResponse, Shoot, Shooting, GoBack, GoingBack };

// "IDLE", "MUSTREACT", ...
const char* statusName(BrainStatus status);

struct Brain {
  BrainStatus status = BrainStatus::Idle;
  double minReactionTime = 0, maxReactionTime = 0;  // ms
  double minforce = 0, maxforce = 0, serveforce = 0;
  double speed = 0;  // design units per frame
  engine::TimerId pTimer = 0;
};

// The puck's horizontal speed (units per second) below which the opponent
// starts following it up and down.
inline constexpr double kTrackVerticalBelowVx = -200;
// The opponent stays on its end of the table while it follows the puck.
inline constexpr double kTrackMaxX = 350;
// How near and how far left the puck must be for the opponent to shoot.
inline constexpr double kShootDistance = 500;
inline constexpr double kShootMaxPuckX = 500;
// The shot's speed: units per ms.
inline constexpr double kShotSpeed = 1.5;

// One frame of following: the pusher's new place for the puck at puck
// moving at (vx, vy) units per second.
engine::Point track(engine::Point pusher, engine::Point puck, double vx, double speed);
// Whether the opponent shoots now.
bool mayShoot(engine::Point pusher, engine::Point puck);

struct Shot {
  double ms = 0;            // the move's time
  engine::Point aim;        // where the puck will be by then
  bool forward = false;     // the aim lies ahead of the pusher: a move at all
};
// The shot at a puck at puck moving at velocity (units per second).
Shot aimShot(engine::Point pusher, engine::Point puck, engine::Point velocity);

}  // namespace zendra::airhockey
