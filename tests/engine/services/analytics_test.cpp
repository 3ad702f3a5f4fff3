/*
 * Checks an analytics service that appends each event to a file as one line of JSON, and a double
 * that keeps events in memory. The file tests write into a scratch folder with a clock of their
 * own, then parse the lines back.
 */
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../net/scratchfolder.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A line that is not valid JSON, even a blank one, makes parse throw and so fails the test.
std::vector<nlohmann::json> readLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::istringstream in(testing::readWhole(path));
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(Analytics, EventsAreAppendedAsJsonLines) {
  testing::ScratchFolder docs;
  std::int64_t now = 1700000000000;
  // The clock reads now by reference, so adding 1500 below moves the time of the next event to
  // 1700000001500.
  JsonLinesAnalytics analytics(docs.str(), [&] { return now; });
  ASSERT_TRUE(analytics.logEvent("ad_impression", {{"custom_event", true}, {"scene", "scenes.mainmenu"}}));
  now += 1500;
  ASSERT_TRUE(analytics.logEvent("ad_click", nlohmann::json::object()));
  // A second service on the same file adds after the first one's lines.
  JsonLinesAnalytics again(docs.str(), [&] { return now; });
  // Null params are accepted and written as an empty object, as checked below.
  ASSERT_TRUE(again.logEvent("ad_notserved", nullptr));

  EXPECT_EQ(analytics.path(), (docs.path() / "analytics.jsonl").string());
  auto lines = readLines(analytics.path());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"event", "ad_impression"},
                                      {"params", {{"custom_event", true}, {"scene", "scenes.mainmenu"}}},
                                      {"time", 1700000000000}}));
  EXPECT_EQ(lines[1]["event"], "ad_click");
  EXPECT_EQ(lines[1]["time"], 1700000001500);
  EXPECT_EQ(lines[2]["params"], nlohmann::json::object());
  // Member order is kept for whoever reads the file by eye.
  EXPECT_EQ(testing::readWhole(analytics.path()).rfind("{\"event\":\"ad_impression\",\"params\":", 0), 0u);
}

TEST(Analytics, BadEventsAreRefusedOrMendedNeverThrown) {
  testing::ScratchFolder docs;
  LogCapture logs;
  JsonLinesAnalytics analytics(docs.str(), [] { return 1; });
  EXPECT_FALSE(analytics.logEvent("", nlohmann::json::object()));
  // Params that are an array are refused.
  EXPECT_FALSE(analytics.logEvent("x", nlohmann::json::array({1, 2})));
  // Text that is not UTF-8 would make the JSON writer throw; it is replaced.
  EXPECT_TRUE(analytics.logEvent("bad\xff", {{"name", std::string("\xc3\x28")}}));
  auto lines = readLines(analytics.path());
  // Only the mended event was written; the two refused ones left no line.
  ASSERT_EQ(lines.size(), 1u);
  // The bytes ef bf bd are U+FFFD, the replacement character, in UTF-8.
  EXPECT_EQ(lines[0]["event"], "bad\xef\xbf\xbd");
  EXPECT_TRUE(logs.contains("[Analytics] - Error: an event needs a name"));

  // Folders cannot be made under /proc, so opening the file fails and logEvent returns false.
  JsonLinesAnalytics nowhere("/proc/no-such-folder", [] { return 1; });
  EXPECT_FALSE(nowhere.logEvent("x", nlohmann::json::object()));
  EXPECT_TRUE(logs.contains("cannot open"));
}

TEST(Analytics, TheRecordingDoubleKeepsTheEvents) {
  RecordingAnalytics analytics;
  analytics.logEvent("ad_reward", {{"amount", 150}});
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "ad_reward");
  EXPECT_EQ(analytics.events[0].params["amount"], 150);
}

}  // namespace
}  // namespace engine
