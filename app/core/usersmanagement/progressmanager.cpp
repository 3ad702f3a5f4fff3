/*
 * Keeps one JSON tree of players, their books and the games in them, and answers which games are
 * done and at what level. Loading passes each player through cleaning filters, so the tree starts
 * out holding game entries that readEntry accepts. Queries and changes call ensureLoaded before
 * they touch pData, and a change writes the whole tree back. A win arrives through gameCompleted,
 * which takes book and scene from gBookManager and ends in completeGame.
 */
#include "app/core/usersmanagement/progressmanager.h"

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/booksystem/bookmanager.h"
#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/io/jsonfile.h"
#include "engine/system/engine.h"

namespace zendra {

using Json = nlohmann::ordered_json;

std::unique_ptr<ProgressManager> gProgressManager;

namespace {

const char* const kDefaultLevel = "defaultLevel";

// A game entry as stored; nothing when it is not one.
std::optional<GameProgress> readEntry(const Json& value) {
  // contains is asked before the lookup because operator[] on a const object requires the key to
  // exist, so the order of these tests matters.
  if (!value.is_object() || !value.contains("completed") || !value["completed"].is_boolean()) return std::nullopt;
  GameProgress entry;
  entry.completed = value["completed"].get<bool>();
  if (value.contains("level")) {
    // The level may be absent, but a present one that is no whole number rejects the entire entry:
    // 3 and "3" give 3, 2.5 gives nothing.
    entry.level = userstore::wholeNumber(value["level"]);
    if (!entry.level) return std::nullopt;
  }
  return entry;
}

// The readable part of one book's table; damaged is set when something
// had to be left out.
Json cleanBook(const Json& book, bool& damaged) {
  Json out = Json::object();
  for (const auto& [game, value] : book.items()) {
    if (readEntry(value)) {
      out[game] = value;
    } else {
      damaged = true;
    }
  }
  return out;
}

// defaultLevel shares the object with the book ids, so it is told apart by its key alone and must
// be a number, while any other key must hold an object. damaged is raised but never cleared: one
// bad game marks the player yet costs just that game.
Json cleanPlayer(const Json& player, bool& damaged) {
  Json out = Json::object();
  for (const auto& [key, value] : player.items()) {
    if (key == kDefaultLevel) {
      if (value.is_number()) {
        out[key] = value;
      } else {
        damaged = true;
      }
    } else if (value.is_object()) {
      out[key] = cleanBook(value, damaged);
    } else {
      damaged = true;
    }
  }
  return out;
}

std::optional<std::string> currentBookId() { return gBookManager ? gBookManager->pId : std::nullopt; }

std::optional<std::string> currentSceneName() {
  return gBookManager ? gBookManager->getCurrentSceneName() : std::nullopt;
}

}  // namespace

void ProgressManager::load() {
  pData = Json::object();
  pLoaded = true;
  bool repair = userstore::readMembers(kFileName, kTag, [this](const std::string& key, const Json& value) {
    if (!userstore::wholeNumber(key) || !value.is_object()) {
      engine::log::error(kTag, "a progress entry \"" + key + "\" cannot be read; left out");
      return false;
    }
    bool damaged = false;
    // The cleaned player is kept even when parts were dropped; answering false only makes
    // readMembers treat the file as damaged.
    pData[key] = cleanPlayer(value, damaged);
    return !damaged;
  });
  if (repair) save();
}

// Writes pData as it stands without loading it first, so callers must have gone through
// ensureLoaded or load; otherwise an empty tree would replace the stored one.
bool ProgressManager::save() {
  auto path = userstore::documentsFile(kFileName, kTag);
  if (!path) return false;
  return engine::saveJsonFile(*path, pData);
}

void ProgressManager::ensureLoaded() {
  if (!pLoaded) load();
}

void ProgressManager::gameCompleted(const SceneItemPtr& gameItem, const std::optional<nlohmann::json>& data) {
  pCompletedGameItem = gameItem;
  nlohmann::json params = {{"gameitem", gameItem ? nlohmann::json(gameItem->pId) : nlohmann::json()},
                           {"data", data ? *data : nlohmann::json()}};
  // First the overlay, which judges cup or win from the store as it is.
  if (gEngine) {
    gEngine->scenes().showOverlay(kGameCompletedScene, false, "", 0, params);
  } else {
    engine::log::error(kTag, "no engine to open " + kGameCompletedScene + " with");
  }
  int level = 1;
  if (auto* target = dynamic_cast<ActionTarget*>(gameItem.get())) level = target->gameLevel().value_or(1);
  if (!gBookManager) engine::log::error(kTag, "no book manager: the completion cannot be recorded");
  completeGame(pCurrentUser.id, currentBookId(), currentSceneName(), level);
}

void ProgressManager::completeGame(std::optional<int> playerId, const std::optional<std::string>& bookId,
                                   const std::optional<std::string>& gameName, int level) {
  ensureLoaded();
  if (!playerId || !bookId || !gameName) return;
  // A book under this id would put its table where the player's default level number belongs.
  if (*bookId == kDefaultLevel) {
    engine::log::error(kTag, std::string("a book cannot be called ") + kDefaultLevel);
    return;
  }
  // operator[] creates the player, book and game on the way; a fresh game is null, which readEntry
  // refuses, so a first win is written below.
  Json& game = pData[std::to_string(*playerId)][*bookId][*gameName];
  auto entry = readEntry(game);
  // With 3 stored, a win at 2 changes nothing and a win at 4 stores 4; an entry without a level is
  // replaced too.
  if (!entry || !entry->level || *entry->level < level) game = Json{{"completed", true}, {"level", level}};
  save();
}

std::optional<GameProgress> ProgressManager::isGameCompleted(std::optional<int> playerId,
                                                             const std::optional<std::string>& bookId,
                                                             const std::optional<std::string>& gameName) {
  ensureLoaded();
  if (!playerId || !bookId || !gameName) return std::nullopt;
  GameProgress none;
  const std::string player = std::to_string(*playerId);
  // Asked with contains, since operator[] on the non-const pData would add an empty player or book
  // during a mere query.
  if (!pData.contains(player) || !pData[player].contains(*bookId)) return none;
  const Json& book = pData[player][*bookId];
  if (!book.is_object() || !book.contains(*gameName)) return none;
  auto entry = readEntry(book[*gameName]);
  if (!entry || !entry->completed) return none;
  return entry;
}

int ProgressManager::getGameLevel(const std::optional<std::string>&, std::optional<std::string> bookId,
                                  std::optional<int> playerId) {
  ensureLoaded();
  const std::string player = std::to_string(playerId.value_or(pCurrentUser.id));
  if (!pData.contains(player)) return 1;
  const Json& table = pData[player];
  auto book = bookId ? bookId : currentBookId();
  auto scene = currentSceneName();
  if (book && scene && table.contains(*book) && table[*book].is_object() && table[*book].contains(*scene)) {
    if (auto entry = readEntry(table[*book][*scene]); entry && entry->level) return *entry->level;
  }
  if (table.contains(kDefaultLevel)) {
    if (auto level = userstore::wholeNumber(table[kDefaultLevel])) return *level;
  }
  return 1;
}

void ProgressManager::setDefaultLevel(int level, std::optional<int> playerId) {
  ensureLoaded();
  pData[std::to_string(playerId.value_or(pCurrentUser.id))][kDefaultLevel] = level;
  save();
}

std::vector<GameProgress> ProgressManager::getCurrentUserCompletedGames(std::optional<int> playerId) {
  ensureLoaded();
  std::vector<GameProgress> out;
  const std::string player = std::to_string(playerId.value_or(pCurrentUser.id));
  if (!pData.contains(player)) return out;
  for (const auto& [bookId, book] : pData[player].items()) {
    if (bookId == kDefaultLevel || !book.is_object()) continue;
    for (const auto& [game, value] : book.items()) {
      // The result carries no book or game names, so equal levels from different games appear as
      // repeated entries.
      if (auto entry = readEntry(value); entry && entry->completed) out.push_back(*entry);
    }
  }
  return out;
}

void ProgressManager::deleteUserProgress(int playerId) {
  // Loaded first: progress left in the file would pass to the next player
  // who takes the slot.
  ensureLoaded();
  // Erasing an absent key does nothing; the save follows either way.
  pData.erase(std::to_string(playerId));
  save();
}

}  // namespace zendra
