/*
 * Checks that a file is replaced either whole or not at all. writeFileAtomically takes the target,
 * the content and an optional writer that receives an open descriptor; the tests pass writers that
 * fail or look around to observe the middle of a write. Afterwards they compare the target's
 * content and the folder's entries, since a leftover temporary file is as much a failure as a
 * damaged target. The last tests cover the cleanup of temporary files left by a killed process,
 * which relies on recognizing their names.
 */
#include "engine/io/atomicwrite.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/net/scratchfolder.h"

namespace engine {
namespace {

using engine::testing::ScratchFolder;

// Writes the first half of the content, then reports a failure, as a full
// disk or a lost device would.
bool halfThenFail(int fd, std::string_view data) {
  // Real bytes must reach the descriptor before the failure, or there would be no partial file to
  // clean up: 4096 bytes of content leave 2048 written, and "abcdef" leaves "abc".
  writeAllToDescriptor(fd, data.substr(0, data.size() / 2));
  return false;
}

TEST(AtomicWrite, ReplacesTheFileWhole) {
  ScratchFolder dir;
  auto target = dir.path() / "save.json";
  ASSERT_TRUE(files::writeText(target, "old content"));
  ASSERT_TRUE(writeFileAtomically(target, "new"));
  EXPECT_EQ(files::readText(target), "new");
  EXPECT_EQ(dir.entries().size(), 1u) << "no temporary file stays behind";
}

TEST(AtomicWrite, FailureHalfWayLeavesTheOldFileIntact) {
  // A writer can fail by returning false or by throwing. Both must end in a plain false with the
  // same cleanup, so the exception may not escape to the caller.
  const ContentWriter failing[] = {halfThenFail, [](int, std::string_view) -> bool {
                                     throw std::runtime_error("device gone");
                                   }};
  for (const auto& writer : failing) {
    ScratchFolder dir;
    auto target = dir.path() / "save.json";
    ASSERT_TRUE(files::writeText(target, "{\"page\": 3}"));
    // The capture is made anew for each writer, so the first one's error message cannot satisfy
    // the check for the second.
    LogCapture log;
    EXPECT_FALSE(writeFileAtomically(target, std::string(4096, 'x'), writer));
    EXPECT_EQ(files::readText(target), "{\"page\": 3}");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"save.json"}) << "the half-written file is removed";
    EXPECT_TRUE(log.contains("[Files] - Error: cannot write")) << log.text();
  }
}

TEST(AtomicWrite, FailureOnANewFileLeavesNothing) {
  ScratchFolder dir;
  LogCapture log;
  EXPECT_FALSE(writeFileAtomically(dir.path() / "new.txt", "abcdef", halfThenFail));
  EXPECT_TRUE(dir.entries().empty());
}

TEST(AtomicWrite, MissingFolderOrFolderInTheWayFails) {
  ScratchFolder dir;
  ASSERT_TRUE(files::makeFolders(dir.path() / "sub"));
  LogCapture log;
  EXPECT_FALSE(writeFileAtomically(dir.path() / "nowhere" / "a.txt", "x"));
  EXPECT_FALSE(writeFileAtomically(dir.path() / "sub", "x"));
  EXPECT_TRUE(files::isFolder(dir.path() / "sub"));
  // With a folder as the target, the write must fail without replacing it and without leaving a
  // temporary file beside it.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"sub"});
  EXPECT_TRUE(log.contains("[Files] - Error"));
}

TEST(AtomicWrite, KeepsTheModeOfTheFileItReplaces) {
  ScratchFolder dir;
  auto target = dir.path() / "a.txt";
  ASSERT_TRUE(writeFileAtomically(target, "1"));
  // The first write makes a new file, which gets 0644. The second replaces a file set to 0600 and
  // must carry that mode over, or private content would become readable to others. The mask drops
  // bits beyond the nine permission bits.
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0644));
  std::filesystem::permissions(target, std::filesystem::perms(0600));
  ASSERT_TRUE(writeFileAtomically(target, "2"));
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0600));
}

// A kill in the middle of a write leaves the temporary file behind; the next
// start removes those old enough to belong to no write still going on, and
// nothing else.
TEST(AtomicWrite, StaleTemporaryFilesAreRemovedAndNothingElse) {
  ScratchFolder dir;
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    std::string name;
    bool old, removed;
  };
  // A name matches only with the leading dot, ".tmp-" and six characters after it: "abc" is too
  // short, and "users.json.tmp-abcdef" lacks the dot. Age counts as well, so of the three matching
  // names only the two set back an hour go.
  const Case cases[] = {
      {".users.json.tmp-a1B2c3", true, true},    {".options.cfg.tmp-ZZZZZZ", true, true},
      {".users.json.tmp-x1y2z3", false, false},  // young: a write may be going on
      {"users.json", true, false},               {"users.json.bad", true, false},
      {".users.json.tmp-abc", true, false},      {"users.json.tmp-abcdef", true, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(files::writeText(dir.path() / c.name, "x"));
    if (c.old) std::filesystem::last_write_time(dir.path() / c.name, old);
  }
  EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 2);
  for (const Case& c : cases) {
    EXPECT_EQ(files::exists(dir.path() / c.name), !c.removed) << c.name;
  }
  EXPECT_EQ(removeStaleTemporaryFiles(dir.path() / "absent"), 0) << "no folder yet is no error";
}

TEST(AtomicWrite, TheTemporaryNamesAreThoseTheWriterMakes) {
  ScratchFolder dir;
  const auto target = dir.path() / "save.json";
  std::string seen;
  // The temporary file exists only while the write is going on, so its name is caught from inside
  // the writer. The data is then written as usual to let the write succeed. This ties the
  // cleanup's name check to the names really made.
  ASSERT_TRUE(writeFileAtomically(target, "data", [&](int fd, std::string_view data) {
    for (const auto& name : dir.entries()) {
      if (name != "save.json") seen = name;
    }
    return writeAllToDescriptor(fd, data);
  }));
  EXPECT_TRUE(isAtomicWriteTemporary(seen)) << seen;
  EXPECT_FALSE(isAtomicWriteTemporary("save.json"));
}

}  // namespace
}  // namespace engine
