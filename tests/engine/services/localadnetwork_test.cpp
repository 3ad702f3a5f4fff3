/*
 * Exercises LocalAdNetwork without a real event loop. Its reports go into Loop's queue through the
 * scheduler and reach Heard's listener when a test calls run, so a test can look at the state
 * between a request and its report. Loop and Heard hand out lambdas that hold their own address,
 * so both must stay in place for as long as the network can call them.
 */
#include "engine/services/localadnetwork.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Runs scheduled reports when the test says, as the engine's loop would.
struct Loop {
  std::vector<std::function<void()>> due;
  LocalAdNetwork::Scheduler scheduler() {
    // The delay is dropped, so reports run in the order they were scheduled, however long each
    // asked to wait.
    return [this](double, std::function<void()> fn) { due.push_back(std::move(fn)); };
  }
  void run() {
    // Taken out first because a report may schedule another, and pushing into the vector being
    // walked could invalidate the loop. A report added that way waits for the next run.
    auto now = std::move(due);
    due.clear();
    for (auto& fn : now) fn();
  }
};

struct Heard {
  std::vector<std::string> phases;
  std::vector<AdNetworkEvent> events;
  AdNetworkListener listener() {
    return [this](const AdNetworkEvent& e) {
      phases.push_back(e.phase);
      events.push_back(e);
    };
  }
};

TEST(LocalAdNetwork, EachNetworkReportsItsOwnPhasesThroughStartLoadShowAndClose) {
  struct Case {
    AdNetworkPhases phases;
    nlohmann::json loadOptions;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {superAwesomePhases(), {{"placementId", "77"}}, {"init", "loaded", "displayed", "closed"}},
      {kidozPhases(), nlohmann::json::object(), {"init", "loaded", "displayed", "closed"}},
      {ironSourcePhases(), nlohmann::json::object(), {"init", "adLoaded", "adOpened", "adClosed"}},
  };
  for (const Case& c : cases) {
    Loop loop;
    Heard heard;
    LocalAdNetwork network(c.phases, loop.scheduler());
    network.init(nlohmann::json::object(), heard.listener());
    EXPECT_TRUE(heard.phases.empty());  // reports come on a later frame
    loop.run();
    network.load("interstitial", c.loadOptions);
    // With byPlacement set the ad is filed under the placementId, here "77"; otherwise under the
    // first argument of load.
    const std::string key = c.phases.byPlacement ? "77" : "interstitial";
    EXPECT_TRUE(network.isLoaded(key));
    loop.run();
    network.show("interstitial", c.loadOptions);
    EXPECT_FALSE(network.isLoaded(key));  // a house ad is shown once
    loop.run();
    EXPECT_EQ(heard.phases, c.expected) << c.phases.provider;
    EXPECT_EQ(heard.events.front().type, c.phases.initType);
    EXPECT_EQ(heard.events.back().provider, c.phases.provider);
  }
}

TEST(LocalAdNetwork, ShowingWithNothingLoadedReportsAFailedShow) {
  struct Case {
    AdNetworkPhases phases;
    std::string phase, response;
  };
  for (const Case& c : {Case{superAwesomePhases(), "failed", "failedToShow"}, Case{ironSourcePhases(), "adShowFailed", ""},
                        Case{kidozPhases(), "failed", ""}}) {
    Loop loop;
    Heard heard;
    LocalAdNetwork network(c.phases, loop.scheduler());
    network.init({}, heard.listener());
    network.show("interstitial", {{"placementId", "77"}});
    loop.run();
    // Index 0 is the init report, index 1 the failed show.
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.events[1].phase, c.phase);
    EXPECT_EQ(heard.events[1].response, c.response);
    EXPECT_TRUE(heard.events[1].isError);
  }
}

TEST(LocalAdNetwork, TheHouseAdClosesWhenThePresenterSaysSo) {
  Loop loop;
  Heard heard;
  std::function<void()> close;
  LocalAdNetwork network(kidozPhases(), loop.scheduler(),
                         [&](const std::string&, const std::string&, std::function<void()> closed) { close = closed; });
  network.init({}, heard.listener());
  network.load("interstitial", {});
  network.show("interstitial", {});
  loop.run();
  EXPECT_EQ(heard.phases, (std::vector<std::string>{"init", "loaded", "displayed"}));
  // The presenter was handed the closing callback, and no "closed" is reported until that callback
  // runs.
  ASSERT_TRUE(close);
  close();
  loop.run();
  EXPECT_EQ(heard.phases.back(), "closed");
}

}  // namespace
}  // namespace engine
