/*
 * Builds the overlay in layers: a backdrop that closes it, the card and buttons from the layout
 * file, and on top a grid of avatar tiles ending with the camera. Tapping a tile records the
 * choice in pChosenAvatar and reveals OK, which turns that choice into a stored player and leaves
 * for the main menu. Touch listeners that use the scene are tied to life_, so they stop when the
 * scene is destroyed.
 */
#include "app/scenes/users/createuser.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "app/entryscript.h"
#include "app/scenes/genericpopup.h"
#include "app/scenes/overlaybackdrop.h"
#include "app/scenes/screenlayer.h"
#include "app/scenes/users/usersgrid.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// Returning true claims the event. Without it a touch on the card would fall through to the
// backdrop, whose listener closes the overlay.
void swallowTouches(engine::DisplayObject& object) {
  object.touch().add([](const engine::TouchEvent&) { return true; }, object.watch());
  object.tap().add([](const engine::TapEvent&) { return true; }, object.watch());
}

}  // namespace

void closeCreateUser() {
  if (gEngine && gEngine->scenes().overlaySceneName() == CreateUser::kName)
    gEngine->scenes().hideOverlay("fade", usersgrid::kFadeMs);
}

// Gives null when the layer was not built or has no such id, so callers test the result before
// using it.
engine::DisplayObjectPtr CreateUser::layerObject(const std::string& id) const {
  if (!pLayer) return nullptr;
  auto found = pLayer->getItemById(id);
  return found ? found->first->pDisplayGroup : nullptr;
}

void CreateUser::create(const engine::SceneEvent& event) {
  if (!gEngine) return;
  // Speech is on unless the params hold a boolean false; a missing or differently typed value
  // leaves it on. SelectUser passes false when it plays a voice of its own.
  const bool speech = !(event.params.is_object() && event.params.contains("speech") &&
                        event.params["speech"].is_boolean() && !event.params["speech"].get<bool>());
  auto backdrop = addOverlayBackdrop(view(), kBackdropAlpha);
  // The backdrop's own touch listeners are removed and replaced by one that closes on the first
  // contact and claims the later phases too.
  backdrop->touch().clear();
  backdrop->touch().add(
      [alive = life_.watch()](const engine::TouchEvent& touch) {
        if (alive.alive() && touch.phase == engine::TouchPhase::Began) closeCreateUser();
        return true;
      },
      backdrop->watch());
  // The layer sets the texts' language to the configured one.
  if (engine::GroupPtr group = buildScreenLayer(pLayer, kLayoutFile, kResourcePath, kTag)) view().insert(group);
  if (speech) usersgrid::playSpeech("G_38.mp3");
  if (auto card = layerObject("card")) swallowTouches(*card);
  if (auto closeButton = layerObject("closebutton")) {
    elasticpress::Options options;
    options.onRelease = [this] { onCloseButton(); };
    elasticpress::attach(closeButton, options);
  }
  pOkButton = layerObject("okbutton");
  if (pOkButton) {
    pOkButton->isVisible = false;
    // Starts hidden and tiny, for tapAvatar to spring it up at the first choice.
    pOkButton->xScale = pOkButton->yScale = 0.0001;
    elasticpress::Options options;
    options.onRelease = [this] { onOkButton(); };
    elasticpress::attach(pOkButton, options);
  }
  pGrid = engine::make<engine::Group>(&view());
  pGrid->name = "avatars";
  // Avatars in use leave no gap: with 2 and 4 taken, 1, 3 and 5 stand in cells 0 to 2 and the
  // camera in cell 3. Without a users manager all five are offered.
  for (int avatar = 1; avatar <= kDrawnAvatars; ++avatar) {
    if (!gUsersManager || !gUsersManager->isAvatarUsed(avatar)) addAvatarTile(avatar);
  }
  addCameraTile();
  // Comes after the last tile, because the grid is centred with its full contents.
  usersgrid::centreOnce(*pGrid, {kGridCentreX, gEngine->stage().contentArea().height / 2});
}

void CreateUser::addAvatarTile(int avatarId) {
  AvatarTile tile;
  tile.avatarId = avatarId;
  tile.group = engine::make<engine::Group>(pGrid.get());
  tile.group->name = "avatar_" + std::to_string(avatarId);
  const engine::Point at = usersgrid::cell(pTiles.size() + (pCameraTile ? 1 : 0));
  tile.group->x = at.x;
  tile.group->y = at.y;
  const std::string stem = usersgrid::kFolder + "player" + std::to_string(avatarId);
  tile.plain = newImage(tile.group.get(), stem + ".png", usersgrid::kTileWidth, usersgrid::kTileHeight);
  tile.chosen = newImage(tile.group.get(), stem + "_sel.png", usersgrid::kTileWidth, usersgrid::kTileHeight);
  tile.chosen->isVisible = false;
  // The listeners keep the index, not a reference: pTiles may move its elements when the next tile
  // is pushed.
  const std::size_t index = pTiles.size();
  tile.group->touch().add(
      [this, index](const engine::TouchEvent& event) {
        // The focused test below lets a press already under way run to its end even if its avatar
        // is the chosen one.
        AvatarTile& self = pTiles[index];
        // The chosen avatar takes no more presses.
        if (pChosenAvatar == self.avatarId && !self.focused) return true;
        elasticpress::Options options;
        options.onRelease = [this, index] { tapAvatar(pTiles[index]); };
        return elasticpress::handleTouch(self.group, self.focused, event, options);
      },
      life_.watch());
  tile.group->tap().add([](const engine::TapEvent&) { return true; }, tile.group->watch());
  pTiles.push_back(std::move(tile));
}

void CreateUser::addCameraTile() {
  pCameraTile = engine::make<engine::Group>(pGrid.get());
  pCameraTile->name = "camera";
  newImage(pCameraTile.get(), usersgrid::kFolder + "camera.png", 251, 248);
  const engine::Point at = usersgrid::cell(pTiles.size());
  pCameraTile->x = at.x;
  pCameraTile->y = at.y;
  if (!photos_ || !photos_->hasCamera()) {
    // Hidden, it takes no touches, but it keeps its cell.
    pCameraTile->isVisible = false;
    return;
  }
  pCameraTile->touch().add(
      [this](const engine::TouchEvent& event) {
        elasticpress::Options options;
        options.onRelease = [this] { tapCamera(); };
        return elasticpress::handleTouch(pCameraTile, cameraFocused_, event, options);
      },
      life_.watch());
  pCameraTile->tap().add([](const engine::TapEvent&) { return true; }, pCameraTile->watch());
}

void CreateUser::tapAvatar(AvatarTile& tile) {
  // Every tile is reset first, so that exactly one shows its chosen picture whatever was chosen
  // before.
  for (AvatarTile& other : pTiles) {
    other.plain->isVisible = true;
    other.chosen->isVisible = false;
  }
  tile.plain->isVisible = false;
  tile.chosen->isVisible = true;
  pChosenAvatar = tile.avatarId;
  // Only the first choice springs the button up; changing the avatar afterwards leaves it as it
  // is.
  if (pOkButton && !pOkButton->isVisible) {
    pOkButton->isVisible = true;
    elasticpress::springBack(pOkButton, 1000);
  }
}

void CreateUser::tapCamera() {
  usersgrid::fadeTo(kTakePicture);
}

void CreateUser::onCloseButton() { closeCreateUser(); }

void CreateUser::onOkButton() {
  if (!pChosenAvatar || !gUsersManager) return;
  std::optional<UserRecord> player = gUsersManager->createNewUser(*pChosenAvatar);
  // No player was stored, so the current player stays unchanged and the overlay remains open.
  if (!player) {
    usersgrid::sayNoRoom(kTag);
    return;
  }
  // Set before the fade, so that the main menu opens with the new player as the current one.
  if (gProgressManager) gProgressManager->pCurrentUser = *player;
  usersgrid::fadeTo(kMainMenuScene);
}

void CreateUser::hide(const engine::SceneEvent& event) {
  if (event.phase == "will" && gSoundManager) gSoundManager->stopVoiceOff();
}

void CreateUser::destroy(const engine::SceneEvent&) {
  // Ends the listeners before the tiles go, as they index into pTiles.
  life_.end();
  pTiles.clear();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
}

}  // namespace zendra
