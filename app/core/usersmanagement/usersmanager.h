#pragma once
// "core.usersmanagement.usersmanager": the players of this device
// (gUsersManager), up to six, one per slot, kept in "users.json" in the
// documents folder. The file is an object keyed by the slot number as text
// ("1" .. "6"), so slot numbers come back as the same keys after a save and
// a load; an empty slot is an absent key.
//
// The stores of players and progress share one reading rule: a file that is
// cut short or malformed is never overwritten with an empty store. It is
// moved aside as "<name>.bad" (then "<name>.bad.1", ..., so that no earlier
// copy is lost), logged, and the app starts from the part that could be
// read. A file far larger than the app ever writes is damaged as a whole.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zendra {

struct UserRecord {
  int id = 0;          // slot 1 to 6
  std::string name;    // "user" + avatar id
  int avatarId = 0;    // 1 to 5: drawn avatars; 6: a photo
  // The photo's file name in the documents folder. Only a bare file name is
  // ever kept: a stored path is dropped on reading, so that no record can
  // point the app at a file elsewhere.
  std::optional<std::string> avatarImage;

  nlohmann::ordered_json toJson() const;
  // Nothing for a record without a whole-number id or avatarId.
  static std::optional<UserRecord> fromJson(const nlohmann::ordered_json& value);
};

// Whether the name is a plain file name: not empty, not "." or "..", and
// free of folder separators and NUL.
bool isBareFileName(const std::string& name);

namespace userstore {

// What could be read of a store file: its top-level object (empty when none
// could be read) and whether the file was damaged.
struct Loaded {
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  bool damaged = false;
  bool found = false;
};

// Reads a JSON object file. Text cut short keeps every value that was
// complete before the cut; a file that is not a JSON object keeps nothing.
Loaded readStore(const std::filesystem::path& path);
// Moves a damaged file aside as "<name>.bad", or the first free
// "<name>.bad.N" when earlier copies are kept, and logs it under the tag.
void keepBadFile(const std::filesystem::path& path, const std::string& tag);
// The file's path in the documents folder; nothing (logged) without an
// engine.
std::optional<std::filesystem::path> documentsFile(const std::string& fileName, const std::string& tag);
// Reads the store file of the documents folder and hands each top-level
// member to take, which answers whether the member was whole. A damaged
// file is moved aside; then true is returned, and the caller writes back
// what it took.
bool readMembers(const std::string& fileName, const std::string& tag,
                 const std::function<bool(const std::string& key, const nlohmann::ordered_json& value)>& take);
// The whole-number value of a JSON number or of a text that is exactly one
// (a key such as "3").
std::optional<int> wholeNumber(const nlohmann::ordered_json& value);
std::optional<int> wholeNumber(const std::string& text);

}  // namespace userstore

class UsersManager {
 public:
  static inline const std::string kTag = "Users Manager";
  static inline const std::string kFileName = "users.json";
  static constexpr int kSlots = 6;

  // Slot number -> player; empty slots are absent.
  std::map<int, UserRecord> pData;
  bool pLoaded = false;

  UsersManager() = default;
  UsersManager(const UsersManager&) = delete;
  UsersManager& operator=(const UsersManager&) = delete;

  // Reads "users.json"; no players when it is missing. A damaged file keeps
  // the players that could be read and is moved aside as "users.json.bad".
  void load();
  // Writes "users.json" whole; false (logged) when it cannot be written.
  bool save();
  // Reads the file unless that was done: every operation starts from the
  // stored players, so a change made before start-up loaded them cannot
  // write an empty list over the file.
  void ensureLoaded();

  // A player with the avatar (and photo) in the lowest free slot, saved;
  // nothing, and nothing saved, when all six slots are taken.
  std::optional<UserRecord> createNewUser(int avatarId, std::optional<std::string> avatarImage = std::nullopt);
  bool isAvatarUsed(int avatarId);
  // Removes the player's progress, then the player, and saves both; the
  // player's photo leaves the documents folder with it. An empty slot is
  // left alone.
  void deleteUser(int playerId);
  // The photo's path in the documents folder, or nothing for a record
  // without one (or without an engine).
  static std::optional<std::filesystem::path> avatarPath(const UserRecord& record);
  const UserRecord* getUser(int playerId);
};

}  // namespace zendra
