/*
 * Moves damaged files aside and checks the names they get, then checks the size limit for a stored
 * file. A file set aside takes the lowest free number: the first copy ends in .bad, the next in
 * .bad.1. Each test works in its own scratch folder, so numbering starts afresh there.
 */
#include "engine/io/storedfile.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/net/scratchfolder.h"

namespace engine {
namespace {

using engine::testing::ScratchFolder;

TEST(StoredFile, EveryDamagedCopyIsKeptUnderANewNumber) {
  ScratchFolder dir;
  const auto file = dir.path() / "users.json";
  const std::string texts[] = {"first", "second", "third"};
  for (const std::string& text : texts) {
    ASSERT_TRUE(files::writeText(file, text));
    // Opened after the write and renewed on each pass, so it proves that this one successful move
    // logs nothing.
    LogCapture log;
    auto kept = storedfile::keepAside(file, "Test");
    ASSERT_TRUE(kept);
    EXPECT_FALSE(files::exists(file));
    EXPECT_TRUE(log.text().empty()) << log.text();
  }
  EXPECT_EQ(files::readText(dir.path() / "users.json.bad"), "first");
  EXPECT_EQ(files::readText(dir.path() / "users.json.bad.1"), "second");
  EXPECT_EQ(files::readText(dir.path() / "users.json.bad.2"), "third");
}

TEST(StoredFile, AGapInTheNumbersIsFilledAndAMissingFileIsLogged) {
  ScratchFolder dir;
  const auto file = dir.path() / "options.cfg";
  ASSERT_TRUE(files::writeText(storedfile::asideName(file, 1), "older"));
  ASSERT_TRUE(files::writeText(file, "new"));
  // Number 1 is taken but 0 is free, so 0 is used. The next call finds 0 and 1 taken and goes on
  // to 2, leaving "older" untouched.
  EXPECT_EQ(storedfile::keepAside(file, "Test"), storedfile::asideName(file, 0));
  ASSERT_TRUE(files::writeText(file, "newer"));
  EXPECT_EQ(storedfile::keepAside(file, "Test"), storedfile::asideName(file, 2));
  EXPECT_EQ(files::readText(storedfile::asideName(file, 1)), "older");

  LogCapture log;
  EXPECT_FALSE(storedfile::keepAside(dir.path() / "absent.json", "Test"));
  EXPECT_TRUE(log.contains("[Test] - Error: the damaged file")) << log.text();
}

TEST(StoredFile, OnlyAFileFarLargerThanTheAppWritesIsOversized) {
  ScratchFolder dir;
  struct Case {
    std::uintmax_t bytes;
    bool oversized;
  };
  // The limit is inclusive: kMaxBytes itself passes and one byte more does not.
  for (const Case& c : {Case{0, false}, Case{4096, false}, Case{storedfile::kMaxBytes, false},
                        Case{storedfile::kMaxBytes + 1, true}}) {
    const auto file = dir.path() / "store.json";
    ASSERT_TRUE(files::writeText(file, std::string(c.bytes, ' ')));
    EXPECT_EQ(storedfile::isOversized(file), c.oversized) << c.bytes;
  }
  // A missing file counts as not oversized.
  EXPECT_FALSE(storedfile::isOversized(dir.path() / "absent.json"));
}

}  // namespace
}  // namespace engine
