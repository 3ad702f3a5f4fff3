#pragma once
// "core.booksystem.sceneitems.games.language.piecehold": the hold of a
// dragged piece, shared by the drag games. A press takes the touch's focus,
// brings the piece to the front and grows it with an elastic ease; a release
// gives the focus back and shrinks it again. The game keeps which touch holds
// the piece and where the finger grabbed it.
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/display/touchevent.h"

namespace zendra::piecehold {

inline constexpr double kGrowScale = 1.07;
inline constexpr double kElasticMs = 500;

// Picks the group up under the finger (a point in the group's parent's
// space); returns the finger's offset from the group's position.
engine::Point grab(const engine::GroupPtr& group, engine::Point finger, engine::TouchId touch);
// Ends the hold of the touch: its focus and the grown scale.
void release(const engine::GroupPtr& group, engine::TouchId touch);
// Keeps the group under the finger at the offset it was grabbed at.
void follow(engine::Group& group, engine::Point finger, engine::Point offset);

}  // namespace zendra::piecehold
