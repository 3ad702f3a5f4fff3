/*
 * Covers loading, parsing and saving JSON, with stress on keeping members in file order and on
 * clear failure. Good and broken inputs come from a fixtures folder or are built in place, while
 * saved files go to a scratch folder. Load and parse give an empty optional on failure and log an
 * error naming the source, which the tests look for in a captured log.
 */
#include "engine/io/jsonfile.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/net/scratchfolder.h"

namespace engine {
namespace {

using engine::testing::ScratchFolder;

const std::filesystem::path kFixtures = std::filesystem::path(ZENDRA_FIXTURES_DIR) / "io";

std::vector<std::string> keys(const nlohmann::ordered_json& j) {
  std::vector<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}

TEST(JsonFile, MemberOrderIsKeptThroughLoadAndSave) {
  auto loaded = loadJsonFile(kFixtures / "ordered.json");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(keys(*loaded), (std::vector<std::string>{"zebra", "apple", "mango"}));
  EXPECT_EQ(keys((*loaded)["apple"]), (std::vector<std::string>{"y", "b"}));

  ScratchFolder dir;
  (*loaded)["aardvark"] = 0;
  // The new member sorts first by alphabet but was added last, so finding it at the end after a
  // reload shows that neither saving nor loading sorts.
  ASSERT_TRUE(saveJsonFile(dir.path() / "out.json", *loaded));
  auto again = loadJsonFile(dir.path() / "out.json");
  ASSERT_TRUE(again);
  EXPECT_EQ(keys(*again), (std::vector<std::string>{"zebra", "apple", "mango", "aardvark"}));
  EXPECT_EQ(*again, *loaded);
}

TEST(JsonFile, BadFilesGiveNothingWithATaggedError) {
  struct Case {
    std::filesystem::path file;
    std::string message;
  };
  // The last case is the folder itself: it exists, so the error is about reading, not about a
  // missing file.
  const Case cases[] = {
      {kFixtures / "truncated.json", "[JSON] - Error: cannot parse"},
      {kFixtures / "malformed.json", "[JSON] - Error: cannot parse"},
      {kFixtures / "missing.json", "[JSON] - Error: no such file"},
      {kFixtures, "[JSON] - Error: cannot read"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(loadJsonFile(c.file)) << c.file;
    EXPECT_TRUE(log.contains(c.message)) << log.text();
    EXPECT_TRUE(log.contains(c.file.string())) << log.text();
  }
}

// Nesting is bounded so that whatever walks a tree that was read (dump,
// compare, destroy) may recurse; brackets inside strings do not count.
TEST(JsonFile, NestingBeyondTheBoundIsMalformed) {
  // With 3 levels and the default inner value this gives "[[[1]]]".
  auto nested = [](int levels, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(levels), '[') + inner + std::string(static_cast<std::size_t>(levels), ']');
  };
  struct Case {
    std::string label, text;
    bool read;
  };
  // The 300 braces are never closed and would fail to parse anyway; the separate depth check below
  // shows that their nesting alone is over the bound. The last text has 1000 brackets and an
  // escaped quote inside one string, and that quote must not be taken for the string's end.
  const Case cases[] = {
      {"at the bound", nested(kMaxJsonDepth), true},
      {"one beyond", nested(kMaxJsonDepth + 1), false},
      {"far beyond", nested(200000), false},
      {"objects", std::string(300, '{'), false},
      {"brackets in a string", nested(3, "\"" + std::string(1000, '[') + "\\\"{\""), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    auto parsed = parseJson(c.text, c.label);
    EXPECT_EQ(parsed.has_value(), c.read);
    EXPECT_EQ(jsonDepthWithin(c.text), c.read);
    if (!c.read) EXPECT_TRUE(log.contains("[JSON] - Error: cannot parse " + c.label)) << log.text();
  }
}

TEST(JsonFile, EmptyTextIsAnErrorButEmptyObjectIsData) {
  LogCapture log;
  EXPECT_FALSE(parseJson("", "empty"));
  EXPECT_FALSE(parseJson("   \n", "blank"));
  // An empty object is a value, so callers can tell it from the empty optional that blank text
  // gives.
  EXPECT_EQ(parseJson("{}", "object"), nlohmann::ordered_json::object());
  EXPECT_TRUE(log.contains("cannot parse empty"));
}

TEST(JsonFile, SavingFailureKeepsTheOldFile) {
  ScratchFolder dir;
  auto target = dir.path() / "state.json";
  ASSERT_TRUE(saveJsonFile(target, {{"page", 1}}));
  LogCapture log;
  // The folder "no" does not exist, so nothing can be written there, and the earlier file in the
  // parent must stay as it was.
  EXPECT_FALSE(saveJsonFile(dir.path() / "no" / "state.json", {{"page", 2}}));
  EXPECT_TRUE(log.contains("[JSON] - Error: cannot save"));
  EXPECT_EQ(loadJsonFile(target), (nlohmann::ordered_json{{"page", 1}}));
}

TEST(JsonFile, InvalidUtf8IsReplacedRatherThanLosingTheSave) {
  ScratchFolder dir;
  // The string ends in 0xC3, which starts a two-byte UTF-8 character that never finishes. By
  // default the JSON library throws when it writes such text, which would lose the whole save.
  nlohmann::ordered_json j = {{"name", std::string("caf\xC3", 4)}};
  ASSERT_TRUE(saveJsonFile(dir.path() / "s.json", j, -1));
  auto back = loadJsonFile(dir.path() / "s.json");
  ASSERT_TRUE(back);
  // Only the intact start is compared, leaving open what stands in for the bad byte.
  EXPECT_EQ((*back)["name"].get<std::string>().substr(0, 3), "caf");
}

}  // namespace
}  // namespace engine
