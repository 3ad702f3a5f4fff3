#pragma once
// "core.usersmanagement.progressmanager": the current player and what each
// player has completed (gProgressManager), kept in "usersdata.json" in the
// documents folder:
//
//   { "<player id>": { "<book id>": { "<game name>": { "completed": true, "level": 3 } },
//                      "defaultLevel": 2 } }
//
// The game name is the id of the book scene that holds the game. Player ids
// are written as their number's text and read back as the same numbers.
// The store is read on first use; a damaged file is handled as the players'
// file is (usersmanager.h).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/libs/itemregistry.h"
#include "app/core/usersmanagement/usersmanager.h"

namespace zendra {

struct GameProgress {
  bool completed = false;
  std::optional<int> level;
};

class ProgressManager {
 public:
  static inline const std::string kTag = "Progress Manager";
  static inline const std::string kFileName = "usersdata.json";
  static inline const std::string kGameCompletedScene = "scenes.gamecompleted";
  // The player that is current until one is chosen; its progress counts
  // for slot 3.
  static UserRecord builtInUser() { return UserRecord{3, "uniqueUser", 1, std::nullopt}; }

  nlohmann::ordered_json pData = nlohmann::ordered_json::object();
  bool pLoaded = false;
  UserRecord pCurrentUser = builtInUser();
  // The game item handed to the game-completed overlay: the overlay's
  // params carry only its id, the item itself is reached here.
  std::weak_ptr<SceneItem> pCompletedGameItem;

  ProgressManager() = default;
  ProgressManager(const ProgressManager&) = delete;
  ProgressManager& operator=(const ProgressManager&) = delete;

  // Reads "usersdata.json"; an empty store when it is missing.
  void load();
  bool save();

  // Opens the overlay "scenes.gamecompleted" (params: gameitem, the item's
  // id, and data), then records the completion for the current player, the
  // book and the current book scene at the game's level (1 when it has
  // none). The overlay thus sees the store as it was before this win.
  void gameCompleted(const SceneItemPtr& gameItem, const std::optional<nlohmann::json>& data = std::nullopt);
  // Keeps the highest level; saves the whole store even when nothing
  // changed. Does nothing for an absent id or name.
  void completeGame(std::optional<int> playerId, const std::optional<std::string>& bookId,
                    const std::optional<std::string>& gameName, int level);
  // Nothing when an argument is absent; otherwise whether the entry exists
  // with completed true, and its level.
  std::optional<GameProgress> isGameCompleted(std::optional<int> playerId, const std::optional<std::string>& bookId,
                                              const std::optional<std::string>& gameName);
  // The level stored for the current book scene (the gameName argument is
  // not used); else the player's defaultLevel; else 1.
  int getGameLevel(const std::optional<std::string>& gameName = std::nullopt,
                   std::optional<std::string> bookId = std::nullopt, std::optional<int> playerId = std::nullopt);
  void setDefaultLevel(int level, std::optional<int> playerId = std::nullopt);
  std::vector<GameProgress> getCurrentUserCompletedGames(std::optional<int> playerId = std::nullopt);
  // Removes the player's progress and saves (the store is read first when
  // it was not yet).
  void deleteUserProgress(int playerId);
  // Reads the store unless that was done; screens that read or write pData
  // themselves call it first.
  void ensureLoaded();
};

}  // namespace zendra
