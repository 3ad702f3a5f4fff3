/*
 * Checks that a player's stored photo name can only mean a file directly in the documents folder.
 * One test parses single records and looks at whether the name survives; the other goes from a
 * users file through loading to deletion and looks at what is left on disk. The second needs the
 * environment before the managers, which are globals.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/core/globals.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "engine/system/engine.h"
#include "support/appenvironment.h"

namespace zendra::testing {
namespace {

TEST(AvatarStore, OnlyABareFileNameIsKeptAsAPhoto) {
  struct Case {
    const char* stored;
    bool kept;
  };
  const Case cases[] = {{"avatar1700000000.jpg", true}, {"avatar 2.png", true},  {"../options.cfg", false},
                        {"/etc/passwd", false},         {"photos/a.jpg", false}, {"..\\a.jpg", false},
                        {"..", false},                  {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    nlohmann::ordered_json entry = {{"id", 1}, {"name", "user6"}, {"avatarId", 6}, {"avatarImage", c.stored}};
    auto record = UserRecord::fromJson(entry);
    // A refused name costs the record its photo only; the player itself must still be read.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->avatarImage.has_value(), c.kept);
  }
}

TEST(AvatarStore, ADeletedPlayerTakesItsPhotoAndNothingElse) {
  AppEnvironment env;
  gUsersManager = std::make_unique<UsersManager>();
  gProgressManager = std::make_unique<ProgressManager>();
  const auto docs = env.documents();
  std::ofstream(docs / "avatar1.jpg") << "photo";
  std::ofstream(docs / "keep.jpg") << "other";
  // A file naming a path outside the folder is read without it.
  std::ofstream(docs / "users.json") << R"({"1": {"id": 1, "name": "user6", "avatarId": 6, "avatarImage": "avatar1.jpg"},
    "2": {"id": 2, "name": "user6", "avatarId": 6, "avatarImage": "../documents/keep.jpg"}})";
  gUsersManager->load();
  gUsersManager->deleteUser(1);
  gUsersManager->deleteUser(2);
  EXPECT_FALSE(std::filesystem::exists(docs / "avatar1.jpg"));
  // Player 2 named this file by a path, so deleting that player must leave it alone.
  EXPECT_TRUE(std::filesystem::exists(docs / "keep.jpg"));
  EXPECT_TRUE(gUsersManager->pData.empty());
}

}  // namespace
}  // namespace zendra::testing
