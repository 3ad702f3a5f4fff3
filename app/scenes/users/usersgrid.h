#pragma once
// What the player screens share: the grid of avatar tiles (three a row, 290
// units apart both ways), placing a grid once by its content box, the slide
// of a tile to its place and the images of a player's tile.
#include <cstddef>
#include <optional>
#include <string>

#include "app/core/usersmanagement/usersmanager.h"
#include "engine/anim/timers.h"
#include "engine/anim/transitions.h"
#include "engine/display/group.h"

namespace zendra::usersgrid {

inline const std::string kFolder = "resource/users/";
constexpr double kCellStep = 290;
constexpr std::size_t kPerRow = 3;
constexpr double kTileWidth = 364;
constexpr double kTileHeight = 269;
constexpr double kSlideMs = 300;
constexpr double kFadeMs = 300;
constexpr int kPhotoAvatar = 6;

// The place of the k-th tile (from 0) in its grid.
engine::Point cell(std::size_t k);
// Places the group so that the box of what it holds now is centred on the
// point; later moves of its tiles do not move it.
void centreOnce(engine::Group& group, engine::Point centre);
// Slides the object to (x, y) and back to scale 1 (out-quad).
engine::TransitionId slideHome(const engine::DisplayObjectPtr& object, engine::Point home,
                               double ms = kSlideMs);
// A player's tile: the drawn avatar, or the photo under its round mask with
// the frame over it (the frame alone when the photo is missing).
engine::GroupPtr makePlayerTile(engine::Group& parent, const UserRecord& player);
// Every slot is taken and no player was made: logged under the tag, and the
// message popup says so (it takes the place of an overlay on screen).
inline const std::string kNoRoomMessage = "There is no room for another player.";
inline const std::string kNoRoomVoice = "players_full.mp3";
void sayNoRoom(const std::string& tag);
// Whether a slot is free for a new player.
bool hasFreeSlot();
// The app's recorded scene change with a fade.
void fadeTo(const std::string& scene, double ms = kFadeMs);
// Cancels the timer, if any, and forgets it.
void cancelTimer(std::optional<engine::TimerId>& timer);
// Plays a voice of "resource/speech/<language>/" on the voice-over channel.
void playSpeech(const std::string& file);

}  // namespace zendra::usersgrid
