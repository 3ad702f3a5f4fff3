/*
 * Drives a FileReceiver with text lines and checks which files come out. A transfer is a start
 * line with the name, any number of Base64 data lines and an end line; the receiver keeps its
 * state between lines, so their order decides the result. A table covers the edges, and further
 * tests cover lines that belong to other commands, the size limit, and seeded noise between real
 * transfers.
 */
#include "app/core/remote/filereceiver.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/net/base64.h"

namespace whnet {
namespace {

// Every line must be claimed by the receiver, even one that spoils the transfer, so a refused file
// shows up as an empty result and not as an unclaimed line.
std::optional<FileRecord> feed(FileReceiver& r, const std::vector<std::string>& lines) {
  std::optional<FileRecord> last;
  for (const auto& l : lines) {
    // Fresh for each line, so a file counts only for the line that completed it.
    std::optional<FileRecord> finished;
    EXPECT_TRUE(r.deal(l, finished)) << l;
    if (finished) last = finished;
  }
  return last;
}

TEST(FileReceiver, TransfersAndTheirEdges) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::optional<std::string> name;  // nothing: no file arrives
    std::string data;
  };
  // Chunks are decoded one by one and joined: QUJD gives "ABC" and RA== gives "D", hence "ABCD".
  // After "fname" one character is skipped whatever it is, so "fnameXb.txt" names b.txt.
  const Case cases[] = {
      {"empty file", {"fname=empty.txt", "f=EOF"}, "empty.txt", ""},
      {"two chunks", {"fname=a.bin", "fdata=QUJD", "fdata=RA=="}, std::nullopt, ""},
      {"two chunks ended", {"fname=a.bin", "fdata=QUJD", "fdata=RA==", "f=EOF"}, "a.bin", "ABCD"},
      {"end with more text", {"fname=a", "fdata=QQ==", "f=EOF and more"}, "a", "A"},
      {"start with no =", {"fnameXb.txt", "f=EOF"}, "b.txt", ""},
      {"new start replaces", {"fname=old", "fdata=QQ==", "fname=new", "fdata=Qg==", "f=EOF"}, "new", "B"},
      {"bad Base64 fails it", {"fname=a", "fdata=QQ==", "fdata=Q*==", "fdata=QQ==", "f=EOF"}, std::nullopt, ""},
      {"line break in Base64", {"fname=a", "fdata=QQ==\r", "f=EOF"}, std::nullopt, ""},
      {"path in name", {"fname=../x", "fdata=QQ==", "f=EOF"}, std::nullopt, ""},
      {"folder in name", {"fname=a/b", "f=EOF"}, std::nullopt, ""},
      {"backslash in name", {"fname=a\\b", "f=EOF"}, std::nullopt, ""},
      {"no name", {"fname=", "f=EOF"}, std::nullopt, ""},
      {"dot dot", {"fname=..", "f=EOF"}, std::nullopt, ""},
      {"data with no start", {"fdata=QQ==", "f=EOF"}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    FileReceiver r;
    auto got = feed(r, c.lines);
    // Stops the test on a mismatch, since *c.name below may be read only when a name is expected.
    ASSERT_EQ(got.has_value(), c.name.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(got->cmd, "file") << c.what;
      EXPECT_EQ(got->name, *c.name) << c.what;
      EXPECT_EQ(got->data, c.data) << c.what;
    }
  }
}

TEST(FileReceiver, OrdinaryLinesAreNotItsOwn) {
  FileReceiver r;
  std::optional<FileRecord> finished;
  for (const char* l : {"", "f", "fnam", "cmd=hello", "f=eof", "FNAME=x", "fdat=QQ=="}) {
    EXPECT_FALSE(r.deal(l, finished)) << l;
  }
  EXPECT_FALSE(finished);
}

TEST(FileReceiver, RefusesAFileOverTheLimitAndRecoversAfter) {
  FileReceiver r;
  std::string chunk = "fdata=" + engine::base64::encode(std::string(kChunkBytes, 'x'));
  std::vector<std::string> lines{"fname=big"};
  // The <= sends one chunk more than fits: floor(max / chunk) + 1 chunks, which exceeds the limit
  // whether or not it is a multiple of the chunk size.
  for (std::size_t sent = 0; sent <= kMaxFileBytes; sent += kChunkBytes) lines.push_back(chunk);
  lines.push_back("f=EOF");
  EXPECT_FALSE(feed(r, lines));
  EXPECT_FALSE(r.receiving());
  auto ok = feed(r, {"fname=small", chunk, "f=EOF"});
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->data, std::string(kChunkBytes, 'x'));
}

// A seeded random driver: noise of every kind between real transfers. The
// receiver must never hand out a file that breaks its rules, and a whole
// transfer after any noise must arrive intact.
TEST(FileReceiver, RandomLinesNeverBreakIt) {
  const std::vector<std::string> prefixes{"fname", "fname=", "fdata=", "fdata", "f=EOF", "cmd=", "", "f", "fname=../"};
  for (unsigned seed : {1u, 2u, 3u, 42u, 1974u}) {
    std::mt19937 rng(seed);
    // Gives 0 to n - 1; n must not be 0, as n - 1 would wrap around.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto randomBytes = [&](std::size_t n) {
      std::string s;
      for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(pick(256));
      return s;
    };
    // One receiver serves all rounds of a seed, so a transfer left half done by noise is still
    // open when the real one starts.
    FileReceiver r;
    for (int round = 0; round < 300; ++round) {
      for (std::size_t i = pick(8); i > 0; --i) {
        std::string line = prefixes[pick(prefixes.size())];
        line += pick(2) ? randomBytes(pick(40)) : engine::base64::encode(randomBytes(pick(20)));
        std::optional<FileRecord> finished;
        // The result is ignored because noise may or may not be claimed.
        r.deal(line, finished);
        if (finished) {
          EXPECT_TRUE(isBareFileName(finished->name)) << seed;
          EXPECT_LE(finished->data.size(), kMaxFileBytes);
        }
      }
      // From 0 to 3 * kChunkBytes - 1 bytes, so 0 to 3 data lines; empty data sends only start and
      // end.
      std::string data = randomBytes(pick(3 * kChunkBytes));
      std::vector<std::string> lines{"fname=f" + std::to_string(round) + ".bin"};
      for (std::size_t at = 0; at < data.size(); at += kChunkBytes) {
        lines.push_back("fdata=" + engine::base64::encode(data.substr(at, kChunkBytes)));
      }
      lines.push_back("f=EOF");
      auto got = feed(r, lines);
      ASSERT_TRUE(got) << "seed " << seed << " round " << round;
      EXPECT_EQ(got->data, data);
    }
  }
}

}  // namespace
}  // namespace whnet
