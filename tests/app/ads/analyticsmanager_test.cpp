// The web analytics wrapper: what it starts the client with and what lands
// in the analytics file.
#include <gtest/gtest.h>

#include <fstream>

#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/analytics/analyticsmanager.h"
#include "engine/core/log.h"
#include "support/appenvironment.h"
#include "analyticsfile.h"

namespace zendra {
namespace {

// The manager owns the client; the plain pointer only lets a test look at it and is good as long
// as the manager lives.
struct Made {
  engine::LocalWebAnalytics* client = nullptr;
  std::unique_ptr<AnalyticsManager> manager;
};

// Set gConfig before calling this: the tests check right after it returns whether the client was
// started. The pointer is taken before the client is moved into the manager.
Made makeManager(const testing::AppEnvironment& env) {
  auto client =
      std::make_unique<engine::LocalWebAnalytics>(std::make_unique<engine::JsonLinesAnalytics>(env.documents().string()));
  Made made;
  made.client = client.get();
  made.manager = std::make_unique<AnalyticsManager>(AnalyticsManagerConfiguration{"UA-TEST-1"}, std::move(client));
  return made;
}

TEST(AnalyticsManager, AnEventIsWrittenWithItsCategoryActionAndLabel) {
  testing::AppEnvironment env;
  gConfig = std::make_unique<Config>("en");
  gConfig->pAnalyticsEnabled = true;
  Made made = makeManager(env);
  ASSERT_TRUE(made.client->started());
  EXPECT_TRUE(made.client->settings().liveMode);
  EXPECT_FALSE(made.client->settings().debug);
  // The single configured id is used for both tracking settings.
  EXPECT_EQ(made.client->settings().testTrackingId, "UA-TEST-1");
  EXPECT_EQ(made.client->settings().productionTrackingId, "UA-TEST-1");

  engine::LogCapture log;
  EXPECT_TRUE(made.manager->logEvent("games", "start", "maze_01"));
  EXPECT_TRUE(made.manager->logEvent("menu", "tap", ""));
  EXPECT_TRUE(log.contains("[ANALYTICS MANAGER] - Log Event: games start maze_01"));
  auto events = testing::readAnalyticsFile(env.documents());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "web_event");
  EXPECT_EQ(events[0]["params"], (nlohmann::json{{"category", "games"},
                                                 {"action", "start"},
                                                 {"label", "maze_01"},
                                                 {"tracking_id", "UA-TEST-1"}}));
  // An empty label is written as an empty string and not left out.
  EXPECT_EQ(events[1]["params"]["label"], "");
  // The configuration is a global, so it is cleared here to keep it from reaching the next test.
  gConfig.reset();
}

TEST(AnalyticsManager, WithAnalyticsOffOrNoConfigNothingIsStartedOrSent) {
  // The second pass leaves gConfig null, which relies on the reset at the end of the first.
  for (bool haveConfig : {true, false}) {
    testing::AppEnvironment env;
    if (haveConfig) {
      gConfig = std::make_unique<Config>("en");
      gConfig->pAnalyticsEnabled = false;
    }
    Made made = makeManager(env);
    EXPECT_FALSE(made.client->started());
    EXPECT_FALSE(made.manager->logEvent("games", "start", "maze_01"));
    // Reading a file that was never created also gives an empty list.
    EXPECT_TRUE(testing::readAnalyticsFile(env.documents()).empty());
    gConfig.reset();
  }
}

}  // namespace
}  // namespace zendra
