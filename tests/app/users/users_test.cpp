// The players of the device and the progress store, in the scratch
// documents folder of the test environment.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/globals.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/jsonfile.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

namespace fs = std::filesystem;

// Each test runs on a new object of this class, so it gets its own env and starts without stores
// unless it writes or copies them. The managers are globals that the tests create themselves;
// helpers such as slots() need them to exist. What reached the disk is checked by letting a
// second, local manager read the same files.
class StoreTest : public ::testing::Test {
 protected:
  testing::AppEnvironment env;

  fs::path doc(const std::string& name) const { return env.documents() / name; }
  // The assertion lives in a void helper, so a failure leaves only the helper and the calling test
  // goes on.
  void write(const std::string& name, const std::string& text) { ASSERT_TRUE(engine::files::writeText(doc(name), text)); }
  void copyFixture(const std::string& name) {
    ASSERT_TRUE(engine::files::copy(fs::path(ZENDRA_FIXTURES_DIR) / "users" / name, doc(name)));
  }
  // A file that cannot be read gives a marker text, which keeps it apart from an empty file. The
  // damaged-file rows need that: an empty store must be found again as an empty ".bad" file.
  std::string read(const std::string& name) const { return engine::files::readText(doc(name)).value_or("<none>"); }
  // The numbers come in the iteration order of pData, and the expected lists are ascending, so the
  // comparisons rely on a map ordered by slot.
  std::vector<int> slots() const {
    std::vector<int> out;
    for (const auto& [slot, user] : gUsersManager->pData) out.push_back(slot);
    return out;
  }
  // Replaces both global managers and reads both stores at once, so fixtures have to be in the
  // documents folder before this call.
  void makeManagers() {
    gUsersManager = std::make_unique<UsersManager>();
    gUsersManager->load();
    gProgressManager = std::make_unique<ProgressManager>();
    gProgressManager->load();
  }
};

// A book manager whose current scene is the one given, in the book "zendra".
void openBook(const std::vector<std::string>& sceneIds, int current = 1) {
  gBookManager = std::make_unique<BookManager>();
  gBookManager->pId = "zendra";
  gBookManager->pScenes.clear();
  for (const auto& id : sceneIds) gBookManager->pScenes.push_back(SceneRecord{id, "bookscene", nullptr});
  // Scenes are counted from 1: with two scenes open, 1 means the first and 2 the second.
  gBookManager->pCurrentScene = current;
}

// ---------------------------------------------------------------- players

TEST_F(StoreTest, PlayersComeBackUnderTheSameSlotNumbers) {
  copyFixture("users.json");
  makeManagers();
  // The gap between 1 and 4 matters: a loader that numbered players by their position would give 1
  // and 2.
  ASSERT_EQ(slots(), (std::vector<int>{1, 4}));
  const UserRecord* photo = gUsersManager->getUser(4);
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->id, 4);
  EXPECT_EQ(photo->name, "user6");
  EXPECT_EQ(photo->avatarImage, "avatar_4.jpg");
  EXPECT_EQ(gUsersManager->getUser(2), nullptr) << "an empty slot stays empty";

  // The argument is an avatar, not a slot. Avatar 3 goes to slot 2, the lowest one free beside 1
  // and 4, and the 3 shows up in the name "user3".
  gUsersManager->createNewUser(3);
  UsersManager again;
  again.load();
  ASSERT_EQ(again.pData.size(), 3u);
  EXPECT_EQ(again.pData.at(2).name, "user3");
  EXPECT_EQ(again.pData.at(2).id, 2);
  EXPECT_FALSE(again.pData.at(2).avatarImage);
  EXPECT_FALSE(again.pData.count(3));
  auto saved = engine::loadJsonFile(doc("users.json"));
  ASSERT_TRUE(saved);
  // The key is looked up before it is indexed, because indexing a mutable JSON object with an
  // absent key would add it. The key is text while the id inside has to stay a number.
  EXPECT_TRUE(saved->contains("2") && (*saved)["2"]["id"].is_number_integer()) << saved->dump();
}

TEST_F(StoreTest, NewPlayersTakeTheLowestFreeSlotAndASeventhIsRefused) {
  makeManagers();
  for (int avatar : {1, 2, 3}) gUsersManager->createNewUser(avatar);
  gUsersManager->deleteUser(2);
  auto next = gUsersManager->createNewUser(5);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, 2) << "the freed slot is reused";
  // Slots 1 to 3 are taken again at this point, so these three players fill 4, 5 and 6.
  for (int avatar : {1, 2, 4}) ASSERT_TRUE(gUsersManager->createNewUser(avatar));
  EXPECT_EQ(slots(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // The text is taken before the refused call, so the comparison after it shows that the stored
  // contents did not change.
  const std::string before = read("users.json");
  EXPECT_FALSE(gUsersManager->createNewUser(6, std::string("me.jpg")));
  EXPECT_EQ(read("users.json"), before) << "nothing saved when every slot is taken";
}

TEST_F(StoreTest, TheAvatarTestLooksAtEverySlot) {
  makeManagers();
  // The players fill slots 1 to 5 in order, so avatar 4 lands in slot 5. Once the first four are
  // deleted, a search running from 1 to the number of players, now 1, would miss it.
  for (int avatar : {1, 1, 1, 1, 4}) gUsersManager->createNewUser(avatar);
  for (int slot : {1, 2, 3, 4}) gUsersManager->deleteUser(slot);
  EXPECT_EQ(slots(), (std::vector<int>{5}));
  EXPECT_TRUE(gUsersManager->isAvatarUsed(4));
  EXPECT_FALSE(gUsersManager->isAvatarUsed(1));
}

TEST_F(StoreTest, DeletingAPlayerRemovesItsProgressFirstAndWritesBothFiles) {
  copyFixture("users.json");
  copyFixture("usersdata.json");
  // makeManagers() is not used here because it would load the progress store, and the test needs
  // that store unread when the player is deleted.
  gUsersManager = std::make_unique<UsersManager>();
  gUsersManager->load();
  // The progress store was never read: the player must still lose its data,
  // or the next child in slot 4 would inherit it.
  gProgressManager = std::make_unique<ProgressManager>();
  gUsersManager->deleteUser(4);
  gUsersManager->deleteUser(2);  // empty: nothing happens

  // Both checks go through new managers, so they see what the deletion wrote to disk and not what
  // the globals hold in memory.
  ProgressManager progress;
  progress.load();
  EXPECT_FALSE(progress.pData.contains("4"));
  EXPECT_TRUE(progress.pData.contains("3")) << "the others keep theirs";
  UsersManager users;
  users.load();
  EXPECT_FALSE(users.pData.count(4));
  EXPECT_TRUE(users.pData.count(1));
}

// ---------------------------------------------------------------- progress

TEST_F(StoreTest, TheHighestLevelIsKept) {
  makeManagers();
  struct Case {
    // Level of an earlier win, or nothing when the game is being won for the first time.
    std::optional<int> stored;
    int completed;
    int kept;
  };
  // The kept level is the higher of the two: a win at 3 followed by one at 2 leaves 3, while 3
  // followed by 4 gives 4.
  const Case cases[] = {{std::nullopt, 2, 2}, {3, 2, 3}, {3, 3, 3}, {3, 4, 4}, {1, 5, 5}};
  int n = 0;
  for (const auto& c : cases) {
    // Each row plays a game of its own, since all rows share player 1 and one book and an earlier
    // row's level would otherwise count.
    const std::string game = "game" + std::to_string(++n);
    if (c.stored) gProgressManager->completeGame(1, std::string("zendra"), game, *c.stored);
    gProgressManager->completeGame(1, std::string("zendra"), game, c.completed);
    // There is no load() call: the query itself has to bring in the stored file.
    ProgressManager reread;
    auto entry = reread.isGameCompleted(1, std::string("zendra"), game);
    ASSERT_TRUE(entry && entry->completed) << game;
    EXPECT_EQ(entry->level, c.kept) << game;
  }
}

TEST_F(StoreTest, AbsentIdsDoNothingAndAGameNeverPlayedIsNotCompleted) {
  makeManagers();
  // Each of the three calls lacks a different id, and any one missing is enough for the win to be
  // ignored.
  gProgressManager->completeGame(std::nullopt, std::string("zendra"), std::string("g"), 1);
  gProgressManager->completeGame(1, std::nullopt, std::string("g"), 1);
  gProgressManager->completeGame(1, std::string("zendra"), std::nullopt, 1);
  EXPECT_FALSE(engine::files::exists(doc("usersdata.json"))) << "nothing was saved";
  EXPECT_FALSE(gProgressManager->isGameCompleted(std::nullopt, std::string("zendra"), std::string("g")));
  // Two kinds of "no" are told apart: a missing id gives an empty optional, while known ids
  // without an entry give a result whose completed flag is false.
  auto never = gProgressManager->isGameCompleted(1, std::string("zendra"), std::string("g"));
  ASSERT_TRUE(never) << "false, not nothing";
  EXPECT_FALSE(never->completed);
}

TEST_F(StoreTest, PlayerIdsAndLevelsRoundTripThroughTheFile) {
  copyFixture("usersdata.json");
  makeManagers();
  openBook({"zendra_paintarea1_3", "zendra_new_1"});
  EXPECT_EQ(gProgressManager->getGameLevel(), 3) << "the current scene's game, for the built-in player 3";
  // The third argument is the player; the two left empty fall back to the open book and its
  // current scene. Without an entry or a default level the answer is 1.
  EXPECT_EQ(gProgressManager->getGameLevel(std::nullopt, std::nullopt, 5), 1) << "player 5 has another game";
  gBookManager->pCurrentScene = 2;
  EXPECT_EQ(gProgressManager->getGameLevel(), 2) << "nothing stored: the default level";
  EXPECT_EQ(gProgressManager->getGameLevel(std::nullopt, std::nullopt, 6), 1) << "no entry for the player";
  EXPECT_EQ(gProgressManager->getCurrentUserCompletedGames().size(), 3u) << "every book, defaultLevel left out";

  // The level comes first, then the player. Player 5 has nothing stored for the second scene, so
  // the new default of 4 is what a reread must return, while the level 2 already won in another
  // game stays.
  gProgressManager->setDefaultLevel(4, 5);
  ProgressManager reread;
  reread.load();
  EXPECT_EQ(reread.pData, gProgressManager->pData);
  EXPECT_EQ(reread.getGameLevel(std::nullopt, std::nullopt, 5), 4);
  auto five = reread.isGameCompleted(5, std::string("zendra"), std::string("zendra_maths1_1"));
  ASSERT_TRUE(five && five->completed);
  EXPECT_EQ(five->level, 2);
}

TEST_F(StoreTest, AGameWonBeforeAPlayerIsChosenCountsForSlotThree) {
  makeManagers();
  // The manager starts with a built-in current player, so a win has somewhere to go before anyone
  // is chosen.
  EXPECT_EQ(gProgressManager->pCurrentUser.id, 3);
  EXPECT_EQ(gProgressManager->pCurrentUser.name, "uniqueUser");
  openBook({"zendra_game_1"});
  engine::LogCapture quiet;  // the overlay scene is not registered here
  // No ids are passed: the player comes from pCurrentUser, the book and the game from the manager
  // set up by openBook().
  gProgressManager->gameCompleted(nullptr);
  auto entry = gProgressManager->isGameCompleted(3, std::string("zendra"), std::string("zendra_game_1"));
  ASSERT_TRUE(entry && entry->completed);
  EXPECT_EQ(entry->level, 1);
}

// ---------------------------------------------------------------- damaged files

struct DamagedCase {
  const char* text;
  std::vector<int> kept;  // player slots (users) that could be read
};

TEST_F(StoreTest, ADamagedPlayersFileIsKeptAsideAndWhatCouldBeReadGoesOn) {
  // The first two rows are cut inside the second player, so only the first survives. In the third,
  // "9" lies outside slots 1 to 6, "x" is no number and "3" has no avatar. In the fourth the key
  // wins over the inner id, so id 6 becomes 2. The last three hold no player at all.
  const DamagedCase cases[] = {
      {R"({"1": {"id": 1, "name": "user2", "avatarId": 2}, "2": {"id": 2, "name": "us)", {1}},
      {R"({"1": {"id": 1, "name": "user2", "avatarId": 2}, "5": {"id": 5, "avatarId": 3)", {1}},
      {R"({"1": {"id": 1, "avatarId": 2}, "9": {"id": 9, "avatarId": 1}, "x": {}, "3": {"id": 3}})", {1}},
      {R"({"2": {"id": 6, "avatarId": 2}} trailing)", {2}},
      {"[1, 2]", {}},
      {"not json", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    write("users.json", c.text);
    std::error_code ec;
    // A copy left by the previous row would push the new one to a numbered name, and the check
    // below would then read the old text.
    fs::remove(doc("users.json.bad"), ec);
    // The capture has to exist before load(), which is where the message about the damaged file is
    // logged.
    engine::LogCapture log;
    gUsersManager = std::make_unique<UsersManager>();
    gUsersManager->load();
    EXPECT_EQ(slots(), c.kept) << c.text;
    EXPECT_EQ(read("users.json.bad"), c.text) << "the damaged file is kept whole";
    EXPECT_TRUE(log.contains("users.json.bad")) << log.text();
    UsersManager again;
    again.load();
    EXPECT_EQ(again.pData.size(), c.kept.size()) << "the readable part was written back: " << c.text;
    if (!c.kept.empty()) {
      // This bites in the row where key and id disagree: the corrected id, 2, must also be what
      // was written back.
      EXPECT_EQ(again.pData.begin()->second.id, c.kept[0]) << "the slot is the player's id";
    }
  }
}

TEST_F(StoreTest, ACutProgressFileKeepsTheEntriesCompletedBeforeTheCut) {
  // Cut inside the last level's number: "12" became "1", which must not
  // pass for a level.
  write("usersdata.json",
        R"({"3": {"zendra": {"a": {"completed": true, "level": 2}, "b": {"completed": true, "level": 1)");
  engine::LogCapture log;
  gProgressManager = std::make_unique<ProgressManager>();
  auto a = gProgressManager->isGameCompleted(3, std::string("zendra"), std::string("a"));
  ASSERT_TRUE(a && a->completed);
  EXPECT_EQ(a->level, 2);
  auto b = gProgressManager->isGameCompleted(3, std::string("zendra"), std::string("b"));
  // The entry may be reported either way; the test only rules out the level that the cut number
  // would give.
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->level == 1) << "a number at the cut is not trusted";
  EXPECT_TRUE(engine::files::exists(doc("usersdata.json.bad")));
  EXPECT_TRUE(log.contains("usersdata.json.bad")) << log.text();

  // Saving rewrites the store from memory, so the entries recovered from the damaged file must be
  // there when a new one is added.
  gProgressManager->completeGame(3, std::string("zendra"), std::string("c"), 1);
  ProgressManager reread;
  EXPECT_TRUE(reread.isGameCompleted(3, std::string("zendra"), std::string("a"))->completed)
      << "the next save kept what was read";
}

TEST_F(StoreTest, MalformedProgressEntriesAreLeftOut) {
  write("usersdata.json", R"({"3": {"zendra": {"a": {"completed": "yes"}, "b": {"completed": true, "level": "x"},
                                         "c": {"completed": true, "level": 4}}, "defaultLevel": "high"},
                              "me": {}, "4": 7})");
  engine::LogCapture log;
  gProgressManager = std::make_unique<ProgressManager>();
  gProgressManager->load();
  // Only "c" has a true flag and a numeric level. Comparing the whole text also shows that nothing
  // empty is left behind for "me", "4" or the default level.
  EXPECT_EQ(gProgressManager->pData.dump(), R"({"3":{"zendra":{"c":{"completed":true,"level":4}}}})");
  EXPECT_TRUE(engine::files::exists(doc("usersdata.json.bad")));
}

TEST_F(StoreTest, DeeplyNestedOrOversizedStoresAreDamageAndStartEmpty) {
  // The nesting comes after a complete first player, so reading has to stop at the depth and still
  // keep slot 1.
  const std::string deep = R"({"1": {"id": 1, "avatarId": 2}, "2": )" + std::string(200000, '[') +
                           std::string(200000, ']') + "}";
  // The JSON itself is valid and only newlines follow, so size alone makes this store damaged, and
  // nothing of it is kept.
  const std::string padded =
      R"({"1": {"id": 1, "name": "user2", "avatarId": 2}})" + std::string(5 * 1024 * 1024, '\n');
  struct Case {
    // A pointer avoids copying texts of several hundred thousand characters or more into each row;
    // both strings outlive the loop.
    const std::string* text;
    std::vector<int> kept;
  };
  for (const Case& c : {Case{&deep, {1}}, Case{&padded, {}}}) {
    write("users.json", *c.text);
    std::error_code ec;
    fs::remove(doc("users.json.bad"), ec);
    engine::LogCapture log;
    gUsersManager = std::make_unique<UsersManager>();
    gUsersManager->load();
    EXPECT_EQ(slots(), c.kept);
    EXPECT_EQ(fs::file_size(doc("users.json.bad"), ec), c.text->size()) << "kept whole";
    EXPECT_LT(fs::file_size(doc("users.json"), ec), 1000u) << "what could be read was written back";
  }
}

TEST_F(StoreTest, EachDamagedStoreIsKeptAndNoneReplacesAnEarlierOne) {
  // The copies are deliberately not removed between rounds, so the second and third have to find a
  // free name: the first keeps plain ".bad", the later ones get ".1" and ".2".
  for (const std::string text : {"one", "two", "three"}) {
    write("usersdata.json", text);
    engine::LogCapture log;
    gProgressManager = std::make_unique<ProgressManager>();
    gProgressManager->load();
  }
  EXPECT_EQ(read("usersdata.json.bad"), "one");
  EXPECT_EQ(read("usersdata.json.bad.1"), "two");
  EXPECT_EQ(read("usersdata.json.bad.2"), "three");
}

TEST_F(StoreTest, MissingFilesAreAFirstRunAndWriteNothing) {
  // Capturing starts before the managers are built, so a message from either load() would be seen.
  engine::LogCapture log;
  makeManagers();
  EXPECT_TRUE(gUsersManager->pData.empty());
  EXPECT_TRUE(gProgressManager->pData.empty());
  EXPECT_TRUE(engine::files::list(env.documents()).empty());
  EXPECT_TRUE(log.text().empty()) << log.text();
}

}  // namespace
}  // namespace zendra
