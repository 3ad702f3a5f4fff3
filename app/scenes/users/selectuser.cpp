/*
 * Shows the stored players as tiles in a grid, followed by a new-player button while a slot is
 * free. One touch handler serves both tapping and dragging: where a tile is let go decides whether
 * its player is chosen, the tile slides home, or a popup asks about deleting it. A confirmed
 * deletion removes the tile from pTiles first and then lays out the rest, so a tile's position in
 * that list is also its grid cell. The overlay for a new player opens through a single delayed
 * timer that a new press or leaving the screen cancels.
 */
#include "app/scenes/users/selectuser.h"

#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/entryscript.h"
#include "app/scenes/genericpopup.h"
#include "app/scenes/screenlayer.h"
#include "app/scenes/users/usersgrid.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// Without a translator the text is shown as it is written in the code.
std::string translated(const std::string& text) { return _ ? _->t(text) : text; }

double distanceBetween(engine::Point a, engine::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

engine::Point centreOf(const engine::DisplayObject& object) { return object.localToContent({0, 0}); }

}  // namespace

void SelectUser::create(const engine::SceneEvent&) {
  if (!gEngine) return;
  // Forgets which voice instructions were already given, so that screens marking them here, such
  // as the game popup, speak again.
  gSoundInstructions.clear();
  if (engine::GroupPtr group = buildScreenLayer(pLayer, kLayoutFile, kResourcePath, kTag)) {
    view().insert(group);
    if (auto trash = pLayer->getItemById("trash")) pTrash = trash->first->pDisplayGroup;
    if (auto opened = pLayer->getItemById("trashopened")) pTrashOpened = opened->first->pDisplayGroup;
    showTrashOpen(false);
  }
  pGrid = engine::make<engine::Group>(&view());
  pGrid->name = "grid";
  if (gUsersManager) {
    gUsersManager->ensureLoaded();
    // Slots count from 1 and may have gaps; an empty one adds no tile, so players in slots 1 and 3
    // stand in cells 0 and 1.
    for (int slot = 1; slot <= UsersManager::kSlots; ++slot) {
      if (const UserRecord* player = gUsersManager->getUser(slot)) addTile(*player);
    }
  }
  if (pTiles.size() < std::size_t(UsersManager::kSlots)) addNewUserButton(pTiles.size(), 1);
  const engine::ContentArea& area = gEngine->stage().contentArea();
  usersgrid::centreOnce(*pGrid, {area.width / 2, area.height / 2});
  playMainMusic("maintheme");
}

void SelectUser::addTile(const UserRecord& player) {
  engine::GroupPtr group = usersgrid::makePlayerTile(*pGrid, player);
  // The cell is taken before the tile is added, so the first tile gets cell 0.
  const engine::Point home = usersgrid::cell(pTiles.size());
  group->x = home.x;
  group->y = home.y;
  engine::GroupPtr held = group;
  group->touch().add([this, held](const engine::TouchEvent& event) { return onSelectUser(held, event); },
                     life_.watch());
  group->tap().add([](const engine::TapEvent&) { return true; }, group->watch());
  pTiles.push_back({group, player, home});
}

void SelectUser::addNewUserButton(std::size_t cellIndex, double scale) {
  pNewUserButton = engine::make<engine::Group>(pGrid.get());
  pNewUserButton->name = "newuserbutton";
  newImage(pNewUserButton.get(), usersgrid::kFolder + "newuserbutton.png", 251, 248);
  const engine::Point at = usersgrid::cell(cellIndex);
  pNewUserButton->x = at.x;
  pNewUserButton->y = at.y;
  pNewUserButton->xScale = pNewUserButton->yScale = scale;
  pNewUserButton->touch().add([this](const engine::TouchEvent& event) { return onTouchNewUserButton(event); },
                              life_.watch());
  pNewUserButton->tap().add([](const engine::TapEvent&) { return true; }, pNewUserButton->watch());
}

void SelectUser::show(const engine::SceneEvent& event) {
  if (!gEngine) return;
  if (event.phase == "will") {
    gEngine->scenes().removeHidden();
    if (gBackButton && gBackButton->pDisplayGroup) gBackButton->pDisplayGroup->isVisible = false;
    return;
  }
  if (event.phase != "did") return;
  // With no players the new-player overlay opens by itself. Its speech is turned off because this
  // screen's voice is playing.
  if (pTiles.empty()) {
    openCreateUser(kFirstOpenDelayMs, {{"speech", false}});
    usersgrid::playSpeech("0_01.mp3");
  } else {
    usersgrid::playSpeech("G_37.mp3");
  }
}

void SelectUser::hide(const engine::SceneEvent& event) {
  if (event.phase != "will") return;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  cancelPendingOpen();
}

void SelectUser::destroy(const engine::SceneEvent&) {
  // The timer and the watched listeners are stopped before the sound, the tiles and the layer they
  // could reach are released.
  cancelPendingOpen();
  life_.end();
  if (gEngine && deleteVoice_) gEngine->audio().dispose(deleteVoice_);
  deleteVoice_ = {};
  pTiles.clear();
  pDeleting.reset();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
}

// Cancels an opening still waiting, so repeated taps show one overlay. The params are held by the
// callback until the delay is over.
void SelectUser::openCreateUser(double delayMs, nlohmann::json params) {
  cancelPendingOpen();
  pPendingOpen = gEngine->timers().performWithDelay(
      delayMs,
      [this, params](const engine::Timer&) {
        pPendingOpen.reset();
        engine::OverlayOptions options;
        options.effect = "fade";
        options.time = usersgrid::kFadeMs;
        options.isModal = true;
        options.params = params;
        gEngine->scenes().showOverlay(kCreateUser, options);
      },
      1, life_.watch());
}

void SelectUser::cancelPendingOpen() { usersgrid::cancelTimer(pPendingOpen); }

void SelectUser::showTrashOpen(bool open) {
  if (pTrash) pTrash->isVisible = !open;
  if (pTrashOpened) pTrashOpened->isVisible = open;
}

double SelectUser::trashDistance(const engine::DisplayObject& tile) const {
  // An infinite distance is never below a limit, so without a trash picture a tile can be chosen
  // or moved but not deleted.
  if (!pTrash) return INFINITY;
  // The tile lives in the grid and the trash in the layer, so both centres are turned into content
  // coordinates before they are compared.
  return distanceBetween(centreOf(tile), centreOf(*pTrash));
}

// Finds the tile by its group, since indices shift when a player is deleted. A tile being thrown
// away is no longer listed and gives null, which makes onSelectUser ignore its touches.
SelectUser::Tile* SelectUser::tileFor(const engine::DisplayObject* group) {
  for (Tile& tile : pTiles)
    if (tile.group.get() == group) return &tile;
  return nullptr;
}

bool SelectUser::onSelectUser(const engine::GroupPtr& group, const engine::TouchEvent& event) {
  Tile* tile = tileFor(group.get());
  if (!tile || !gEngine) return true;
  // In the grid's coordinates, the same as the tile's x, y and home.
  const engine::Point finger = pGrid->contentToLocal({event.x, event.y});
  if (event.phase == engine::TouchPhase::Began) {
    gEngine->input().setFocus(group.get(), event.id);
    focused_ = true;
    // A tile caught while sliding home must stop there, or the transition would pull it from under
    // the finger.
    gEngine->transitions().cancel(group.get());
    cancelPendingOpen();
    group->xScale = group->yScale = kDragScale;
    // Keeps the tile from jumping to the finger: a tile at x 300 pressed at 320 stores -20, and a
    // finger moved to 400 puts it at 380.
    grab_ = {group->x - finger.x, group->y - finger.y};
    group->toFront();
    pDeleting.reset();
    return true;
  }
  if (!focused_) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    group->x = finger.x + grab_.x;
    group->y = finger.y + grab_.y;
    showTrashOpen(trashDistance(*group) < kTrashNear);
    return true;
  }
  // Any phase other than Began and Moved ends the drag here, a cancelled touch included.
  gEngine->input().setFocus(nullptr, event.id);
  focused_ = false;
  // The trash is tested first, then the distance from home. A tile that has hardly moved counts as
  // tapped, so a slightly shaky finger still chooses the player.
  const double distance = trashDistance(*group);
  showTrashOpen(distance < kTrashDrop);
  if (distance < kTrashDrop) {
    askToDelete(group);
  } else if (distanceBetween({group->x, group->y}, tile->home) > kHomeSlack) {
    usersgrid::slideHome(group, tile->home);
  } else {
    selectPlayer(*tile);
  }
  return true;
}

void SelectUser::selectPlayer(Tile& tile) {
  elasticpress::playTapSound();
  elasticpress::springBack(tile.group, kSpringMs);
  // Must precede the fade, as the main menu opens for the current player.
  if (gProgressManager) gProgressManager->pCurrentUser = tile.player;
  usersgrid::fadeTo(kMainMenuScene);
}

void SelectUser::askToDelete(const engine::GroupPtr& tile) {
  // Remembers the tile until the popup answers; a new press on a tile clears it, and a late yes
  // then deletes nothing.
  pDeleting = tile;
  // The voice is loaded at the first question and kept for later ones until destroy disposes of
  // it. If the file is not found, the next question tries again.
  if (!deleteVoice_ && gConfig) {
    if (auto path = pathForFile("resource/speech/" + gConfig->getLanguage() + "/G_25.mp3"))
      deleteVoice_ = gEngine->audio().loadSound(*path);
  }
  GenericPopupParams params;
  params.message = translated("Are you sure you want to delete this player?");
  params.okbuttontext = translated("Yes");
  params.cancelbuttontext = translated("No");
  params.audioHandler = deleteVoice_;
  params.callback = [this, alive = life_.watch()](bool answer) {
    if (alive.alive()) onDeleteUser(answer);
  };
  showGenericPopup(gEngine->scenes(), std::move(params));
}

void SelectUser::onDeleteUser(bool answer) {
  if (!answer) {
    pDeleting.reset();
    for (const Tile& tile : pTiles) usersgrid::slideHome(tile.group, tile.home);
    return;
  }
  // This pointer keeps the group alive after its entry leaves pTiles, as throwAway still has to
  // animate it.
  engine::GroupPtr chosen = std::move(pDeleting);
  pDeleting.reset();
  Tile* tile = chosen ? tileFor(chosen.get()) : nullptr;
  if (!tile) return;
  // Read before the erase, which leaves the tile pointer invalid.
  const int playerId = tile->player.id;
  std::erase_if(pTiles, [&](const Tile& t) { return t.group == chosen; });
  if (gUsersManager) gUsersManager->deleteUser(playerId);
  throwAway(chosen);
  relayOut();
}

void SelectUser::throwAway(const engine::GroupPtr& tile) {
  // Into the view, where it stands on screen, so that it can fly over
  // everything to the trash.
  const engine::Point at = view().contentToLocal(tile->localToContent({0, 0}));
  // The tile loses the grid's scale when it leaves it: one at 1.2 in a grid at 0.5 is drawn at 0.6
  // and must keep that size in the view.
  const double scale = tile->xScale * pGrid->xScale;
  view().insert(tile);
  tile->x = at.x;
  tile->y = at.y;
  tile->xScale = tile->yScale = scale;
  engine::Point target = at;
  if (pTrash) target = view().contentToLocal(centreOf(*pTrash));
  gEngine->transitions().cancel(tile.get());
  engine::TransitionParams params;
  params.set("x", target.x).set("y", target.y).set("alpha", 0).set("xScale", kThrowScale).set("yScale", kThrowScale);
  params.time = usersgrid::kSlideMs;
  // The tile is removed in any case, but the trash is closed only while the scene still lives.
  params.onComplete = [this, alive = life_.watch()](engine::DisplayObject& object) {
    object.removeSelf();
    if (alive.alive()) showTrashOpen(false);
  };
  gEngine->transitions().to(tile, params);
}

// Closes the gap: of four tiles, deleting the second moves the last two to cells 1 and 2 and the
// button to cell 3.
void SelectUser::relayOut() {
  for (std::size_t k = 0; k < pTiles.size(); ++k) {
    pTiles[k].home = usersgrid::cell(k);
    usersgrid::slideHome(pTiles[k].group, pTiles[k].home);
  }
  // With every slot taken there was no button; the deletion has freed one, so it is made now,
  // tiny, in the first free cell.
  if (!pNewUserButton) addNewUserButton(pTiles.size(), 0.0001);
  usersgrid::slideHome(pNewUserButton, usersgrid::cell(pTiles.size()));
}

bool SelectUser::onTouchNewUserButton(const engine::TouchEvent& event) {
  elasticpress::Options options;
  // The press also stops the automatic opening that show may have started.
  options.onPress = [this] { cancelPendingOpen(); };
  options.onRelease = [this] { openCreateUser(kOpenDelayMs, nlohmann::json::object()); };
  return elasticpress::handleTouch(pNewUserButton, newUserFocused_, event, options);
}

}  // namespace zendra
