#pragma once
// "scenes.users.selectuser": the player selection. The stored players as
// avatar tiles, three a row, over the background, with the trash in the
// bottom right corner. Tapping a tile makes that player the current one and
// opens the main menu; a tile dropped within 130 units of the trash deletes
// its player (and photo) after a confirmation; the new-player button opens
// the new-player overlay while a slot is free, and the overlay opens by
// itself when there is no player at all.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/scene/scene.h"

namespace zendra {

class SelectUser : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.users.selectuser";
  static inline const std::string kCreateUser = "scenes.users.createuser";
  static inline const std::string kTag = "SELECT USER";
  static inline const std::string kLayoutFile = "resource/users/selectuser.xml";
  static inline const std::string kResourcePath = "resource/users/";
  static constexpr double kTrashNear = 269;  // the lid opens while a tile is dragged this near
  static constexpr double kTrashDrop = 130;  // a tile dropped nearer is deleted
  static constexpr double kHomeSlack = 20;   // a release this near home is a tap
  static constexpr double kOpenDelayMs = 300;
  static constexpr double kFirstOpenDelayMs = 100;
  static constexpr double kDragScale = 0.8;
  static constexpr double kSpringMs = 1000;
  static constexpr double kThrowScale = 0.1;

  struct Tile {
    engine::GroupPtr group;
    UserRecord player;
    engine::Point home;
  };

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  bool onSelectUser(const engine::GroupPtr& tile, const engine::TouchEvent& event);
  bool onTouchNewUserButton(const engine::TouchEvent& event);
  void onDeleteUser(bool answer);
  // Between the tile's centre and the trash's, in content units.
  double trashDistance(const engine::DisplayObject& tile) const;

  std::unique_ptr<SceneLayer> pLayer;
  engine::GroupPtr pGrid;
  std::vector<Tile> pTiles;
  engine::GroupPtr pNewUserButton;
  engine::DisplayObjectPtr pTrash;
  engine::DisplayObjectPtr pTrashOpened;
  engine::GroupPtr pDeleting;
  std::optional<engine::TimerId> pPendingOpen;

 private:
  Tile* tileFor(const engine::DisplayObject* group);
  void addTile(const UserRecord& player);
  void addNewUserButton(std::size_t cellIndex, double scale);
  void showTrashOpen(bool open);
  void openCreateUser(double delayMs, nlohmann::json params);
  void cancelPendingOpen();
  void selectPlayer(Tile& tile);
  void askToDelete(const engine::GroupPtr& tile);
  void throwAway(const engine::GroupPtr& tile);
  void relayOut();

  engine::Point grab_;  // the tile's place less the finger's, while dragged
  bool focused_ = false;
  bool newUserFocused_ = false;
  engine::SoundHandle deleteVoice_;
  engine::LifeGuard life_;
};

}  // namespace zendra
