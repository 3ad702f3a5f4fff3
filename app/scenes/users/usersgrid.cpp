/*
 * Lays out, builds and moves the player tiles, and gives the player screens their common ways of
 * changing scene, cancelling a timer and speaking. The functions keep no state of their own: they
 * reach the engine, the stored players and the sound through globals. A screen typically takes a
 * place from cell, puts a tile there, centres the finished grid once and later slides tiles back
 * to their places.
 */
#include "app/scenes/users/usersgrid.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/scenes/genericpopup.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::usersgrid {
namespace {

constexpr double kPhotoSize = 208;
constexpr engine::Point kPhotoAt{-7, -5};
const std::string kTag = "USERS";

// The mask is stretched to the photo's size whatever its own: one 104 wide gets a scale of 208 /
// 104 = 2. A mask side of zero leaves that scale untouched.
void addMaskedPhoto(engine::Group& tile, const std::string& fileName) {
  auto photo = newImage(&tile, fileName, engine::BaseFolder::Documents, kPhotoSize, kPhotoSize);
  photo->name = "photo";
  photo->x = kPhotoAt.x;
  photo->y = kPhotoAt.y;
  auto maskPath = gEngine->folders().resolve(kFolder + "avatarmask.png", engine::BaseFolder::Resource);
  auto mask = maskPath ? gEngine->masks().get(maskPath->string()) : nullptr;
  if (!mask) {
    engine::log::error(kTag, "the avatar mask cannot be read; the photo shows square");
    return;
  }
  photo->setMask(mask);
  if (mask->width() > 0) photo->setProperty("maskScaleX", kPhotoSize / mask->width());
  if (mask->height() > 0) photo->setProperty("maskScaleY", kPhotoSize / mask->height());
}

}  // namespace

// Tile 2 stands at (580, 0), and tile 4 at (290, 290), the middle of the second row.
engine::Point cell(std::size_t k) {
  return {kCellStep * double(k % kPerRow), kCellStep * double(k / kPerRow)};
}

void centreOnce(engine::Group& group, engine::Point centre) {
  // Set to zero first, so the box is measured from the group's own origin. A box centred on x =
  // 290 with a target of 500 then puts the group at 210. An empty group has no box and goes
  // straight to the point.
  group.x = 0;
  group.y = 0;
  const engine::Bounds box = group.boundsInParent();
  if (box.empty()) {
    group.x = centre.x;
    group.y = centre.y;
    return;
  }
  group.x = centre.x - box.center().x;
  group.y = centre.y - box.center().y;
}

engine::TransitionId slideHome(const engine::DisplayObjectPtr& object, engine::Point home, double ms) {
  if (!gEngine || !object) return 0;
  // A slide or scaling still running would pull the object elsewhere, so it is cancelled first.
  // The result is 0 when nothing was started.
  gEngine->transitions().cancel(object.get());
  engine::TransitionParams params;
  params.set("x", home.x).set("y", home.y).set("xScale", 1).set("yScale", 1);
  params.time = ms;
  params.easing = engine::easing::outQuad;
  return gEngine->transitions().to(object, params);
}

engine::GroupPtr makePlayerTile(engine::Group& parent, const UserRecord& player) {
  auto tile = engine::make<engine::Group>(&parent);
  tile->name = "player_" + std::to_string(player.id);
  if (player.avatarId != kPhotoAvatar) {
    newImage(tile.get(), kFolder + "player" + std::to_string(player.avatarId) + ".png", kTileWidth, kTileHeight);
    return tile;
  }
  // Only a plain name inside the documents folder is ever opened.
  if (UsersManager::avatarPath(player) && fileExists(*player.avatarImage, engine::BaseFolder::Documents)) {
    addMaskedPhoto(*tile, *player.avatarImage);
  } else {
    engine::log::error(kTag, "player " + std::to_string(player.id) + " has no photo to show; the frame stays empty");
  }
  // Inserted after the photo, so the frame covers its edge.
  newImage(tile.get(), kFolder + "avatarframe.png", kTileWidth, kTileHeight);
  return tile;
}

void sayNoRoom(const std::string& tag) {
  engine::log::error(tag, "every player slot is taken; no player was made");
  if (!gEngine) return;
  GenericPopupParams params;
  params.message = _ ? _->t(kNoRoomMessage) : kNoRoomMessage;
  params.okbuttontext = _ ? _->t("Ok") : "Ok";
  showGenericPopup(gEngine->scenes(), std::move(params));
  // After the popup's opening, which silences the voice-over.
  playSpeech(kNoRoomVoice);
}

bool hasFreeSlot() {
  if (!gUsersManager) return false;
  // The players must be loaded before they are counted, or taken slots could pass for free ones.
  // Without a users manager no slot counts as free.
  gUsersManager->ensureLoaded();
  return gUsersManager->pData.size() < std::size_t(UsersManager::kSlots);
}

void fadeTo(const std::string& scene, double ms) {
  engine::SceneOptions options;
  options.effect = "fade";
  options.time = ms;
  zendra::gotoScene(scene, options);
}

// The id is forgotten even without an engine, so a second call does nothing.
void cancelTimer(std::optional<engine::TimerId>& timer) {
  if (timer && gEngine) gEngine->timers().cancel(*timer);
  timer.reset();
}

void playSpeech(const std::string& file) {
  if (!gSoundManager) return;
  gSoundManager->directPlayVoiceOff(file);
}

}  // namespace zendra::usersgrid
