/*
 * Exercises the file helpers against a scratch folder made for each test, covering reading,
 * writing, listing, removing, copying and making folders. Failures come back as false, an empty
 * optional or an empty list rather than as exceptions, and the tests capture the log where an
 * error is expected.
 */
#include "engine/io/files.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/net/scratchfolder.h"

namespace engine {
namespace {

using engine::testing::ScratchFolder;

TEST(Files, BytesSurviveARoundTripIncludingNulAndHighBytes) {
  ScratchFolder dir;
  // These values expose a read or write that treats data as text: NUL would end a C string, 0xFF
  // and 0x80 are beyond ASCII, and line endings could be converted. The size check shows that
  // readText also keeps all 8 bytes.
  std::vector<std::uint8_t> bytes = {0, 1, 0xFF, 0x80, 0, 'a', '\n', '\r'};
  auto p = dir.path() / "blob.bin";
  ASSERT_TRUE(files::writeBytes(p, bytes));
  EXPECT_EQ(files::readBytes(p), bytes);
  EXPECT_EQ(files::readText(p)->size(), bytes.size());
}

TEST(Files, EmptyFileIsEmptyNotMissing) {
  ScratchFolder dir;
  ASSERT_TRUE(files::writeText(dir.path() / "e.txt", ""));
  // The comparison is with an optional, so a missing result would not equal the empty string; this
  // separates an empty file from an unreadable one.
  EXPECT_EQ(files::readText(dir.path() / "e.txt"), std::string());
}

TEST(Files, ReadingWhatIsNotAFileLogsAndGivesNothing) {
  ScratchFolder dir;
  LogCapture log;
  EXPECT_FALSE(files::readText(dir.path() / "missing.txt"));
  EXPECT_FALSE(files::readBytes(dir.path()));
  EXPECT_TRUE(log.contains("[Files] - Error: cannot read " + (dir.path() / "missing.txt").string()));
  EXPECT_TRUE(log.contains("it is a folder"));
}

TEST(Files, ListIsSortedAndEmptyForAMissingFolder) {
  ScratchFolder dir;
  for (auto n : {"b.png", "a.xml", "c"}) ASSERT_TRUE(files::writeText(dir.path() / n, n));
  ASSERT_TRUE(files::makeFolders(dir.path() / "sub" / "deeper"));
  // Folder iteration has no fixed order, so the helper must sort. Subfolders are listed by name
  // but not entered, so "deeper" is absent.
  EXPECT_EQ(files::list(dir.path()), (std::vector<std::string>{"a.xml", "b.png", "c", "sub"}));
  LogCapture log;
  EXPECT_TRUE(files::list(dir.path() / "none").empty());
  EXPECT_TRUE(log.contains("[Files] - Error: cannot list"));
}

TEST(Files, RemoveTakesFilesAndWholeFoldersAndMissingIsFine) {
  ScratchFolder dir;
  ASSERT_TRUE(files::makeFolders(dir.path() / "photos" / "2024"));
  ASSERT_TRUE(files::writeText(dir.path() / "photos" / "2024" / "p.jpg", "x"));
  ASSERT_TRUE(files::writeText(dir.path() / "a.txt", "x"));
  EXPECT_TRUE(files::remove(dir.path() / "a.txt"));
  EXPECT_TRUE(files::remove(dir.path() / "photos"));
  // A path that is already gone counts as removed, so callers need not check first.
  EXPECT_TRUE(files::remove(dir.path() / "never-was"));
  EXPECT_TRUE(dir.entries().empty());
  EXPECT_FALSE(files::exists(dir.path() / "a.txt"));
}

TEST(Files, CopyMakesAnEqualFileAndKeepsTheTargetOnAMissingSource) {
  ScratchFolder dir;
  ASSERT_TRUE(files::writeText(dir.path() / "from.txt", "content"));
  ASSERT_TRUE(files::writeText(dir.path() / "to.txt", "older"));
  EXPECT_TRUE(files::copy(dir.path() / "from.txt", dir.path() / "to.txt"));
  EXPECT_EQ(files::readText(dir.path() / "to.txt"), "content");
  LogCapture log;
  EXPECT_FALSE(files::copy(dir.path() / "none.txt", dir.path() / "to.txt"));
  // The target still holds the content of the first copy, so a failed copy must not empty or
  // delete it before the source is known to be readable.
  EXPECT_EQ(files::readText(dir.path() / "to.txt"), "content");
}

TEST(Files, MakeFoldersFailsWhenAFileIsInTheWay) {
  ScratchFolder dir;
  ASSERT_TRUE(files::writeText(dir.path() / "f", "x"));
  LogCapture log;
  EXPECT_FALSE(files::makeFolders(dir.path() / "f"));
  EXPECT_FALSE(files::makeFolders(dir.path() / "f" / "sub"));
  EXPECT_TRUE(files::makeFolders(dir.path() / "ok"));
  // Asking again for an existing folder succeeds. The plain result of
  // std::filesystem::create_directories would be false here, as it tells only whether something
  // was created.
  EXPECT_TRUE(files::makeFolders(dir.path() / "ok"));
  EXPECT_TRUE(files::isFolder(dir.path() / "ok"));
}

}  // namespace
}  // namespace engine
