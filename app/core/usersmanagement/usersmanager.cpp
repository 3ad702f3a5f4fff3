/*
 * Turns the JSON store files into trees and back, and keeps the player list on top of that.
 * SalvageReader builds a tree while the parser runs, so text that breaks off still leaves its
 * finished part; readStore judges the result, and readMembers hands each top-level member to a
 * manager's callback. When something was damaged, the file is moved aside first and the manager
 * then saves what it took. UsersManager changes its slot map in memory and writes it out whole
 * after a change, loading it first if needed.
 */
#include "app/core/usersmanagement/usersmanager.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "app/core/globals.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/jsonfile.h"
#include "engine/io/storedfile.h"
#include "engine/system/engine.h"

namespace zendra {

using Json = nlohmann::ordered_json;

std::unique_ptr<UsersManager> gUsersManager;

// ---------------------------------------------------------------- reading

namespace userstore {

namespace {

// Builds the tree of what was read. Containers still open when the text
// breaks off keep the members completed before the break.
class SalvageReader {
 public:
  Json root;
  bool failed = false;

  bool null() { return add(Json(nullptr), false); }
  bool boolean(bool v) { return add(Json(v), false); }
  bool number_integer(Json::number_integer_t v) { return add(Json(v), true); }
  bool number_unsigned(Json::number_unsigned_t v) { return add(Json(v), true); }
  bool number_float(Json::number_float_t v, const std::string&) { return add(Json(v), true); }
  bool string(std::string& v) { return add(Json(v), false); }
  bool binary(Json::binary_t&) { return add(Json(nullptr), false); }
  // Nesting beyond the bound is damage: the containers still open are kept
  // as they are, as for text cut short.
  bool start_object(std::size_t) { return tooDeep() ? false : open(Json::object()); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return tooDeep() ? false : open(Json::array()); }
  bool end_array() { return close(); }
  // A key alone stores nothing until its value arrives. Clearing the mark protects the number
  // before it: in {"a":5,"b":- the 5 is complete and stays, although the text ends on a numeric
  // character.
  bool key(std::string& k) {
    key_ = k;
    lastWasNumber_ = false;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    failed = true;
    return false;
  }
  // Asked before a container opens: with kMaxJsonDepth containers already open, one more is
  // refused and parsing stops.
  bool tooDeep() {
    if (stack_.size() < static_cast<std::size_t>(engine::kMaxJsonDepth)) return false;
    failed = true;
    return true;
  }

  // A number that the text ends on may have lost digits: forget it.
  void dropCutNumber(const std::string& text) {
    // A file cut inside 123 can end as {"level":12, and the parser reports the number 12 before it
    // notices the break, so that value is removed. Had the text ended on a comma after the 12, the
    // number would be known to be finished and would stay. Trailing blanks are skipped, so a last
    // number followed only by blanks goes too.
    if (!lastWasNumber_ || stack_.empty()) return;
    std::size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return;
    char c = text[end];
    bool numeric = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    if (!numeric) return;
    Json& top = *stack_.back();
    if (top.is_object()) top.erase(lastKey_);
    if (top.is_array() && !top.empty()) top.erase(top.size() - 1);
  }

 private:
  // Places a value as the root, as the member under the last key, or at the end of the open array.
  // A repeated key overwrites the earlier value.
  bool add(Json value, bool isNumber) {
    lastWasNumber_ = isNumber;
    lastKey_ = key_;
    if (stack_.empty()) {
      root = std::move(value);
    } else if (stack_.back()->is_object()) {
      (*stack_.back())[key_] = std::move(value);
    } else {
      stack_.back()->push_back(std::move(value));
    }
    return true;
  }
  bool open(Json container) {
    add(std::move(container), false);
    Json* placed = &root;
    if (stack_.size() > 0) {
      Json& top = *stack_.back();
      // The pointer goes into the parent's own storage. It stays valid because values are added
      // only to the innermost container, so the parent cannot grow and move its children until
      // this one is closed and popped.
      placed = top.is_object() ? &top[key_] : &top.back();
    }
    stack_.push_back(placed);
    return true;
  }
  bool close() {
    lastWasNumber_ = false;
    if (!stack_.empty()) stack_.pop_back();
    return true;
  }

  std::vector<Json*> stack_;
  std::string key_;
  std::string lastKey_;
  bool lastWasNumber_ = false;
};

}  // namespace

Loaded readStore(const std::filesystem::path& path) {
  Loaded loaded;
  // A missing file is no damage: found stays false and the data empty, as on a first start.
  if (!engine::files::exists(path)) return loaded;
  loaded.found = true;
  if (engine::storedfile::isOversized(path)) {
    loaded.damaged = true;  // nothing of it is read: the size alone shows the damage
    return loaded;
  }
  auto text = engine::files::readText(path);
  if (!text) {
    loaded.damaged = true;
    return loaded;
  }
  SalvageReader reader;
  Json::sax_parse(*text, &reader);
  if (reader.failed) reader.dropCutNumber(*text);
  loaded.damaged = reader.failed;
  if (reader.root.is_object()) {
    loaded.data = std::move(reader.root);
  } else {
    loaded.damaged = true;
  }
  return loaded;
}

void keepBadFile(const std::filesystem::path& path, const std::string& tag) {
  if (auto bad = engine::storedfile::keepAside(path, tag)) {
    engine::log::error(tag, "the file " + path.string() + " is damaged; kept as " + bad->string() +
                                ", going on with what could be read");
  }
}

std::optional<std::filesystem::path> documentsFile(const std::string& fileName, const std::string& tag) {
  if (!gEngine) {
    engine::log::error(tag, "no engine to reach the documents folder with");
    return std::nullopt;
  }
  return gEngine->folders().resolve(fileName, engine::BaseFolder::Documents);
}

bool readMembers(const std::string& fileName, const std::string& tag,
                 const std::function<bool(const std::string& key, const Json& value)>& take) {
  auto path = documentsFile(fileName, tag);
  if (!path) return false;
  Loaded loaded = readStore(*path);
  bool damaged = loaded.damaged;
  for (const auto& [key, value] : loaded.data.items()) {
    if (!take(key, value)) damaged = true;
  }
  if (!damaged || !loaded.found) return false;
  // Moved before returning true, because the caller then saves under the same name and would
  // overwrite the only copy.
  keepBadFile(*path, tag);
  return true;
}

std::optional<int> wholeNumber(const Json& value) {
  if (value.is_number_integer()) {
    auto v = value.get<long long>();
    if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    return std::nullopt;
  }
  if (value.is_number_float()) {
    double v = value.get<double>();
    // 3.0 gives 3 and 2.5 nothing. The bound keeps the cast inside the range of int, beyond which
    // it is undefined.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 2e9) return static_cast<int>(v);
    return std::nullopt;
  }
  if (value.is_string()) return wholeNumber(value.get<std::string>());
  return std::nullopt;
}

std::optional<int> wholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The text must be used up to its end: "3" gives 3, while "3a", " 3" and an overflowing number
  // give nothing.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace userstore

// ---------------------------------------------------------------- records

bool isBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 makes the NUL part of the set; without it the string would end there.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

Json UserRecord::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["name"] = name;
  out["avatarId"] = avatarId;
  if (avatarImage) out["avatarImage"] = *avatarImage;
  return out;
}

std::optional<UserRecord> UserRecord::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  UserRecord record;
  auto id = value.contains("id") ? userstore::wholeNumber(value["id"]) : std::nullopt;
  auto avatar = value.contains("avatarId") ? userstore::wholeNumber(value["avatarId"]) : std::nullopt;
  if (!id || !avatar) return std::nullopt;
  record.id = *id;
  record.avatarId = *avatar;
  record.name = value.contains("name") && value["name"].is_string() ? value["name"].get<std::string>()
                                                                     : "user" + std::to_string(*avatar);
  if (value.contains("avatarImage") && value["avatarImage"].is_string()) {
    std::string image = value["avatarImage"].get<std::string>();
    // A refused image costs only the image; the record still counts as whole in load.
    if (isBareFileName(image)) {
      record.avatarImage = std::move(image);
    } else {
      engine::log::error(UsersManager::kTag, "player " + std::to_string(record.id) +
                                                 ": the avatar image is not a plain file name; left out");
    }
  }
  return record;
}

// ---------------------------------------------------------------- manager

void UsersManager::load() {
  pData.clear();
  pLoaded = true;
  bool repair = userstore::readMembers(kFileName, kTag, [this](const std::string& key, const Json& value) {
    auto slot = userstore::wholeNumber(key);
    auto record = UserRecord::fromJson(value);
    if (!slot || *slot < 1 || *slot > kSlots || !record) {
      engine::log::error(kTag, "a player entry \"" + key + "\" cannot be read; left out");
      return false;
    }
    // An entry under "2" with id 5 is kept as player 2, but false is returned so that the file is
    // set aside and rewritten with the corrected id.
    const bool whole = record->id == *slot;
    if (!whole) {
      // The slot is what the progress store and the scenes count by.
      engine::log::error(kTag, "player in slot " + key + " says it is " + std::to_string(record->id));
      record->id = *slot;
    }
    pData[*slot] = *record;
    return whole;
  });
  if (repair) save();
}

bool UsersManager::save() {
  auto path = userstore::documentsFile(kFileName, kTag);
  if (!path) return false;
  Json out = Json::object();
  for (const auto& [slot, record] : pData) out[std::to_string(slot)] = record.toJson();
  return engine::saveJsonFile(*path, out);
}

void UsersManager::ensureLoaded() {
  if (!pLoaded) load();
}

std::optional<UserRecord> UsersManager::createNewUser(int avatarId, std::optional<std::string> avatarImage) {
  ensureLoaded();
  for (int slot = 1; slot <= kSlots; ++slot) {
    // With 1, 2 and 4 taken, the new player gets 3.
    if (pData.count(slot)) continue;
    UserRecord record{slot, "user" + std::to_string(avatarId), avatarId, std::move(avatarImage)};
    pData[slot] = record;
    save();
    return record;
  }
  return std::nullopt;
}

bool UsersManager::isAvatarUsed(int avatarId) {
  ensureLoaded();
  for (const auto& [slot, record] : pData) {
    if (record.avatarId == avatarId) return true;
  }
  return false;
}

void UsersManager::deleteUser(int playerId) {
  ensureLoaded();
  if (!pData.count(playerId)) return;
  if (gProgressManager) gProgressManager->deleteUserProgress(playerId);
  // Worked out now, since the record that names the photo is erased next.
  const std::optional<std::filesystem::path> photo = avatarPath(pData[playerId]);
  pData.erase(playerId);
  save();
  if (photo && engine::files::exists(*photo)) {
    std::error_code ec;
    // Runs after the save, so an interruption leaves a stray photo rather than a record naming a
    // missing one. The error_code form does not throw; a failure is only logged.
    std::filesystem::remove(*photo, ec);
    if (ec) engine::log::error(kTag, "the photo " + photo->string() + " could not be removed: " + ec.message());
  }
}

std::optional<std::filesystem::path> UsersManager::avatarPath(const UserRecord& record) {
  // createNewUser stores the name as given, so the check made in fromJson does not cover each
  // record that arrives here.
  if (!record.avatarImage || !isBareFileName(*record.avatarImage)) return std::nullopt;
  return userstore::documentsFile(*record.avatarImage, kTag);
}

// The pointer is into the map: it holds until that player is deleted or load clears the list, and
// adding other players does not disturb it.
const UserRecord* UsersManager::getUser(int playerId) {
  ensureLoaded();
  auto it = pData.find(playerId);
  return it == pData.end() ? nullptr : &it->second;
}

}  // namespace zendra
