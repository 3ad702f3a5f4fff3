// The full ads manager: the time gap, the waterfall, the cross-promotion
// share, the network reports that end a request, and the analytics events
// read back from the analytics file.
#include <gtest/gtest.h>

#include "analyticsfile.h"
#include "app/core/ads/adsmanager_complete.h"
#include "app/core/ads/analyticslog.h"
#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "engine/services/recordingadnetwork.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

using engine::RecordingAdNetwork;

// Stands in for the banner source and reports nothing on its own. The manager hands its listener
// to init, and a test then plays the source's part by calling emit, so a request that went to a
// banner stays open until the test reports something.
class FakeCrossPromotion : public CrossPromotionSource {
 public:
  void init(CrossPromotionListener l) override { listener = std::move(l); }
  void load() override { ++loads; }
  // The flag stays as the test set it, even after show, so one setting can serve a thousand
  // requests and a test must clear it to mark the banner as used.
  bool hasBannerReady() const override { return ready; }
  void show(const std::string& type) override { shows.push_back(type); }
  // Does nothing while no listener is set, that is, before the manager has called init. The third
  // field of the event is left empty.
  void emit(const std::string& phase, const std::string& type = "interstitial", const std::string& banner = "b1") {
    if (listener) listener({phase, type, "", banner});
  }
  CrossPromotionListener listener;
  bool ready = false;
  int loads = 0;
  std::vector<std::string> shows;
};

// SuperAwesome's fill is looked up under this placement id, while Kidoz and ironSource are looked
// up under the ad type, so tests insert different keys into each filled set.
constexpr const char* kPlacement = "4242";

// The probability counts out of 100: 0 never prefers a banner and 100 prefers one for each request
// that finds it ready. The timer is in milliseconds, which is why tests advance 60001 to get past
// it.
AdsConfiguration fullConfiguration(double prob = 0) {
  AdsConfiguration c;
  c.adTimer = 60000;
  c.adReward = 150;
  c.crosspromotionProb = prob;
  c.crosspromotion = true;
  c.kidoz = KidozRecord{"123", "abcdefghijklmnopqrstuvwxyz012345"};
  c.superawesome = SuperAwesomeRecord{false, std::string(kPlacement)};
  c.ironSource = IronSourceRecord{"0a1b2c3d4", false};
  return c;
}

// Builds a manager over recording networks and keeps plain pointers to them, so tests can set
// fills, send reports and count calls after ownership has moved into the manager. Those pointers
// are good only while the manager lives.
struct ManagerFixture {
  explicit ManagerFixture(AdsConfiguration config = fullConfiguration(),
                          std::vector<std::string> waterfall = {"superawesome", "kidoz", "ironSource"},
                          std::string system = "Android") {
    AdsManagerServices s;
    // Puts a new recording network into the service slot and returns a plain pointer to it. The
    // pointer has to be read before the move, which leaves n empty.
    auto take = [](auto& slot, const std::string& name) {
      auto n = std::make_unique<RecordingAdNetwork>(name);
      auto* raw = n.get();
      slot = std::move(n);
      return raw;
    };
    sa = take(s.superawesome, "SuperAwesome");
    kidoz = take(s.kidoz, "Kidoz");
    iron = take(s.ironSource, "ironSource");
    auto c = std::make_unique<FakeCrossPromotion>();
    cp = c.get();
    s.crossPromotion = std::move(c);
    // The manager runs on the test engine's timers, so env.advance moves the time gap and the show
    // timeout without real waiting.
    s.timers = &env.engine().timers();
    s.random = &env.engine().runtime().random();
    s.systemName = system;
    s.platform = "android";
    // This fixed scene name is what the event tests expect back in the scene parameter.
    s.currentScene = [] { return std::string("scenes.mainmenu"); };
    manager = std::make_unique<AdsManagerComplete>(config, std::move(waterfall), std::move(s));
    startAnalytics(std::make_unique<engine::JsonLinesAnalytics>(env.documents().string()));
  }
  // The body runs before the members are destroyed, so analytics stops while the environment with
  // its documents folder still exists.
  ~ManagerFixture() { stopAnalytics(); }

  // Started networks report, and the first gap passes.
  void openGap() {
    // One start report is enough to enable the manager. The advance then goes one millisecond
    // beyond the 60000 of adTimer.
    sa->emit("init", "");
    env.advance(60001);
  }
  void request(const std::string& type = "interstitial") {
    // The callback holds this fixture's address and adds to one counter shared by all its
    // requests, so tests compare running totals: two finished requests read 2.
    manager->show(type, "startgame", [this] { ++completions; });
  }
  std::vector<nlohmann::json> events() const { return testing::readAnalyticsFile(env.documents()); }

  // Declared before the manager so that it is destroyed after it; the manager holds pointers to
  // this engine's timers and random source.
  testing::AppEnvironment env;
  RecordingAdNetwork *sa, *kidoz, *iron;
  FakeCrossPromotion* cp;
  std::unique_ptr<AdsManagerComplete> manager;
  int completions = 0;
};

TEST(AdsManager, StartsEachConfiguredNetworkWithItsChildDirectedOptions) {
  ManagerFixture f;
  ASSERT_EQ(f.sa->count("init"), 1);
  // The start has to be the very first call, since the options are read from index 0.
  EXPECT_EQ(f.sa->calls[0].options, (nlohmann::json{{"testMode", false}}));
  EXPECT_EQ(f.kidoz->calls[0].options,
            (nlohmann::json{{"publisherID", "123"}, {"securityToken", "abcdefghijklmnopqrstuvwxyz012345"}}));
  // ironSource: do-not-sell and child-directed before its start.
  ASSERT_GE(f.iron->calls.size(), 3u);
  // The calls are compared by position, so a start that moved ahead of either metadata call would
  // fail here.
  EXPECT_EQ(f.iron->calls[0].op, "metadata");
  EXPECT_EQ(f.iron->calls[0].type, "do_not_sell");
  EXPECT_EQ(f.iron->calls[1].type, "is_child_directed");
  EXPECT_EQ(f.iron->calls[2].options["androidAppKey"], "0a1b2c3d4");
  EXPECT_EQ(f.iron->calls[2].options["GDPR"], true);
  EXPECT_TRUE(f.cp->listener);

  // Without an entry, or without a key for the device's system, a network is
  // never started; and without the cross-promotion entry the source is not.
  AdsConfiguration bare = fullConfiguration();
  bare.kidoz.reset();
  bare.crosspromotion = false;
  // The two networks stay unstarted for different reasons: Kidoz has lost its entry, while
  // ironSource still has one but finds no key for a system named Linux.
  ManagerFixture g(bare, {"superawesome"}, "Linux");
  EXPECT_EQ(g.kidoz->count("init"), 0);
  EXPECT_EQ(g.iron->count("init"), 0);
  EXPECT_FALSE(g.cp->listener);
}

TEST(AdsManager, WithinTheFirstGapARequestCompletesAtOnceAndLoadsNothing) {
  // A request that names no type is an interstitial: the gap holds it too.
  for (const std::string type : {"interstitial", ""}) {
    ManagerFixture f;
    f.sa->emit("init", "");
    // Counted after the start report, because loads made up to then do not matter; only the
    // refused request must add none.
    const int loads = f.sa->count("load");
    // 59000 of the 60000 milliseconds have passed, so the gap is still closed.
    f.env.advance(59000);
    engine::LogCapture log;
    f.request(type);
    EXPECT_EQ(f.completions, 1) << type;
    EXPECT_TRUE(log.contains("Time gap not completed. Skipping Ad.")) << type;
    EXPECT_EQ(f.sa->count("load"), loads);
    EXPECT_EQ(f.sa->count("show"), 0);
  }
}

TEST(AdsManager, BeforeAnyStartReportARequestCompletesAtOnce) {
  ManagerFixture f;
  // The gap is let pass first, so that the missing start report is the only thing left to hold the
  // request back. The log text checked below tells the two refusals apart.
  f.env.advance(60001);
  // A source that failed to start has nothing to show and enables nothing.
  f.cp->emit("initFailed");
  engine::LogCapture log;
  f.request();
  EXPECT_EQ(f.completions, 1);
  EXPECT_TRUE(log.contains("Ads Manager is not Enabled. Skipping Ad."));
  EXPECT_FALSE(f.manager->enabled());
  // The plus sign turns each lambda into a plain function pointer. Without it the three would have
  // three different types and the braced list could not be deduced. Each start gets a fresh
  // fixture, so none benefits from an earlier one.
  for (auto start : {+[](ManagerFixture& m) { m.sa->emit("init", ""); },
                     +[](ManagerFixture& m) { m.cp->emit("init"); },
                     +[](ManagerFixture& m) { m.iron->emit("init", "init"); }}) {
    ManagerFixture g;
    start(g);
    EXPECT_TRUE(g.manager->enabled());
  }
  ManagerFixture h;
  // The last argument marks the report as an error. Phase and type are the same as in the
  // successful start above, so the manager must look at that flag.
  h.iron->emit("init", "init", "", true);  // ironSource's failed start
  EXPECT_FALSE(h.manager->enabled());
}

TEST(AdsManager, NoFillAnywhereCompletesAtOnceAsksForABannerAndLeavesTheGapOpen) {
  ManagerFixture f;
  f.openGap();
  // Loads may already have happened while the gap was opened, so the test checks for growth and
  // not for exact counts.
  const int saLoads = f.sa->count("load"), kidozLoads = f.kidoz->count("load");
  f.request();
  EXPECT_EQ(f.completions, 1);
  EXPECT_EQ(f.cp->loads, 1);
  EXPECT_GT(f.sa->count("load"), saLoads);
  EXPECT_GT(f.kidoz->count("load"), kidozLoads);
  EXPECT_TRUE(f.manager->timesUp());
  // The next request tries again at once; now a network has filled.
  f.kidoz->filled.insert("interstitial");
  f.request();
  EXPECT_EQ(f.kidoz->count("show", "interstitial"), 1);
  // Still 1, from the unfilled request: the Kidoz ad is on screen and its request waits for a
  // closing report.
  EXPECT_EQ(f.completions, 1);
}

TEST(AdsManager, TheWaterfallTriesTheNetworksInItsOrder) {
  struct Case {
    std::vector<std::string> order;
    const char* shows;  // "" for the tail
  };
  // Both networks are filled in each case, so only the order decides which one shows. The last two
  // cases, one with names that match none of the fixture's networks and one empty, leave nothing
  // to try and run to the tail.
  for (const Case& c : {Case{{"superawesome", "kidoz"}, "SuperAwesome"}, Case{{"kidoz", "superawesome"}, "Kidoz"},
                        Case{{"appodeal", "nonsense"}, ""}, Case{{}, ""}}) {
    ManagerFixture f(fullConfiguration(), c.order);
    f.openGap();
    f.sa->filled.insert(kPlacement);
    f.kidoz->filled.insert("interstitial");
    f.request();
    EXPECT_EQ(f.sa->count("show"), std::string(c.shows) == "SuperAwesome" ? 1 : 0);
    EXPECT_EQ(f.kidoz->count("show"), std::string(c.shows) == "Kidoz" ? 1 : 0);
    // A shown ad leaves its request open, so the count is 0; only the two tail cases complete at
    // once.
    EXPECT_EQ(f.completions, std::string(c.shows).empty() ? 1 : 0);
  }
  ManagerFixture f;
  f.openGap();
  f.sa->filled.insert(kPlacement);
  f.request();
  // The show must be the last call made to the network. The reference points into its call list,
  // so it must not be used after a further call.
  const auto& show = f.sa->calls.back();
  EXPECT_EQ(show.options, (nlohmann::json{{"placementId", kPlacement},
                                          {"showVideoCloseButton", true},
                                          {"lockOrientation", "landscape"}}));
}

TEST(AdsManager, AfterAnInterstitialClosesEveryNetworkReloadsAndTheGapRestarts) {
  ManagerFixture f;
  f.openGap();
  // openGap reports only SuperAwesome's start, so ironSource gets its own report here before its
  // loads are counted.
  f.iron->emit("init", "init");
  f.env.advance(300);
  f.sa->filled.insert(kPlacement);
  f.request();
  // Takes the fill away, so the reload after the close does not find an ad still waiting.
  f.sa->filled.clear();
  const int sa = f.sa->count("load"), kidoz = f.kidoz->count("load"), iron = f.iron->count("load");
  f.sa->emit("closed", "interstitial");
  EXPECT_EQ(f.completions, 1);
  EXPECT_GT(f.sa->count("load"), sa);
  EXPECT_GT(f.kidoz->count("load"), kidoz);
  EXPECT_GT(f.iron->count("load"), iron);
  EXPECT_EQ(f.cp->loads, 1);
  EXPECT_FALSE(f.manager->timesUp());
  f.request();
  // One completion came from the close and one from this request, which ended at once without an
  // ad.
  EXPECT_EQ(f.completions, 2);  // held back by the new gap
  f.env.advance(60001);
  EXPECT_TRUE(f.manager->timesUp());
}

TEST(AdsManager, EachShownAdCompletesOnceWhateverClosingReportsFollow) {
  struct Case {
    const char* source;
    std::vector<std::string> phases;
  };
  for (const Case& c : {Case{"SuperAwesome", {"hidden", "closed", "playbackEnded"}},
                        Case{"Kidoz", {"hidden", "closed"}},
                        Case{"Crosspromotion", {"hidden", "closed"}}}) {
    // A probability of 100 together with a ready banner sends the request to the cross-promotion;
    // 0 leaves it to the waterfall.
    ManagerFixture f(fullConfiguration(std::string(c.source) == "Crosspromotion" ? 100 : 0));
    f.openGap();
    f.sa->filled.insert(kPlacement);
    f.kidoz->filled.insert("interstitial");
    f.cp->ready = std::string(c.source) == "Crosspromotion";
    // SuperAwesome comes first in the default waterfall, so its fill has to go before a request
    // can reach Kidoz.
    if (std::string(c.source) == "Kidoz") f.sa->filled.clear();
    f.request();
    // The fake does not use up its banner by itself, so the test marks it as gone before the
    // closing reports arrive.
    f.cp->ready = false;
    for (const std::string& phase : c.phases) {
      if (std::string(c.source) == "SuperAwesome") f.sa->emit(phase, "interstitial");
      if (std::string(c.source) == "Kidoz") f.kidoz->emit(phase, "interstitial");
      if (std::string(c.source) == "Crosspromotion") f.cp->emit(phase);
    }
    EXPECT_EQ(f.completions, 1) << c.source;
    // The gap restarted once: a second restart would have asked for a banner twice.
    EXPECT_EQ(f.cp->loads, 1) << c.source;
  }
}

TEST(AdsManager, ALateCloseOfAnEarlierAdDoesNotEndTheNextRequest) {
  ManagerFixture f;
  f.openGap();
  f.kidoz->filled.insert("interstitial");
  f.request();
  f.kidoz->emit("closed", "interstitial");
  EXPECT_EQ(f.completions, 1);
  // Without this wait the second request would be refused by the new gap and complete at once, and
  // second would reach 1 without any ad.
  f.env.advance(60001);
  int second = 0;
  // The second request counts into its own variable, so a report credited to the wrong request
  // shows up in one of the two totals.
  f.manager->show("interstitial", "startgame", [&] { ++second; });
  f.kidoz->emit("closed", "interstitial");  // the second ad closes
  f.kidoz->emit("closed", "interstitial");  // a stale report
  EXPECT_EQ(second, 1);
  EXPECT_EQ(f.completions, 1);
}

TEST(AdsManager, AShowThatFailsEndsTheRequestWithoutRestartingTheGap) {
  struct Case {
    const char* network;
    const char* phase;
    const char* response;
  };
  // Each source words a failed show differently. SuperAwesome's "failed" comes with the response
  // "failedToShow", ironSource has a phase of its own, Kidoz sends a bare "failed" and the banner
  // source sends "displayerror".
  for (const Case& c : {Case{"SuperAwesome", "failed", "failedToShow"}, Case{"IronSource", "adShowFailed", ""},
                        Case{"Kidoz", "failed", ""}, Case{"Crosspromotion", "displayerror", ""}}) {
    const std::string name = c.network;
    // A waterfall of one name aims the request at the network under test. The cross-promotion case
    // uses "superawesome" and then clears its fill, which leaves the ready banner as the only
    // thing to show although the probability is 0.
    ManagerFixture f(fullConfiguration(), {name == "IronSource" ? "ironSource" : name == "Kidoz" ? "kidoz" : "superawesome"});
    f.openGap();
    f.iron->emit("init", "init");
    f.sa->filled.insert(kPlacement);
    f.kidoz->filled.insert("interstitial");
    f.iron->filled.insert("interstitial");
    if (name == "Crosspromotion") {
      f.sa->filled.clear();
      f.cp->ready = true;
    }
    f.request();
    if (name == "SuperAwesome") f.sa->emit(c.phase, "interstitial", c.response);
    if (name == "IronSource") f.iron->emit(c.phase, "interstitial");
    if (name == "Kidoz") f.kidoz->emit(c.phase, "interstitial");
    if (name == "Crosspromotion") f.cp->emit(c.phase);
    EXPECT_EQ(f.completions, 1) << name;
    // The gap is still open, so a failed show does not cost the player's next request its chance
    // at an ad.
    EXPECT_TRUE(f.manager->timesUp()) << name;
  }
}

TEST(AdsManager, AnAdThatNeverAppearsStillEndsTheRequest) {
  ManagerFixture f;
  f.openGap();
  f.kidoz->filled.insert("interstitial");
  f.request();
  f.env.advance(9000);
  EXPECT_EQ(f.completions, 0);
  // Brings the total to 10100 milliseconds since the request. It was still open at 9000, so the
  // limit for an ad to appear lies between the two.
  f.env.advance(1100);
  EXPECT_EQ(f.completions, 1);
  // Once on screen, the ad ends only when it closes.
  f.request();
  // This report arrives before the limit and lifts it, so the 20000 milliseconds that follow do
  // not end the request. The request itself got through because a timeout leaves the gap open; a
  // restarted gap would have completed it at once and made the count 2.
  f.kidoz->emit("displayed", "interstitial");
  f.env.advance(20000);
  EXPECT_EQ(f.completions, 1);
  f.kidoz->emit("closed", "interstitial");
  EXPECT_EQ(f.completions, 2);
}

TEST(AdsManager, TheCrossPromotionShareFollowsTheProbability) {
  struct Case {
    double prob;
    int low, high;  // banners out of 1000 requests
  };
  // At 10 percent about 100 of 1000 requests should get a banner. The standard deviation is about
  // 9.5, so the bounds of 60 and 140 lie more than four deviations away.
  for (const Case& c : {Case{0, 0, 0}, Case{10, 60, 140}, Case{100, 1000, 1000}}) {
    ManagerFixture f(fullConfiguration(c.prob));
    f.openGap();
    f.sa->filled.insert(kPlacement);
    f.cp->ready = true;
    // No ad is reported closed between the requests, so the gap does not restart and each request
    // reaches the draw.
    for (int i = 0; i < 1000; ++i) f.request();
    const int banners = static_cast<int>(f.cp->shows.size());
    EXPECT_GE(banners, c.low) << c.prob;
    EXPECT_LE(banners, c.high) << c.prob;
    // The shows of both sources add up to the number of requests, so none was dropped and none was
    // served twice.
    EXPECT_EQ(f.sa->count("show") + banners, 1000);
  }
}

TEST(AdsManager, AdEventsReachTheAnalyticsFileWithTheirParameters) {
  ManagerFixture f(fullConfiguration(100));
  f.openGap();
  f.request("rewardedVideo");  // nothing to show: it completes, and sets the reward
  // These reports come without a shown ad. The manager logs them from the phase and type alone.
  f.sa->emit("displayed", "rewardedVideo");
  f.sa->emit("playbackEnded", "rewardedVideo");
  f.sa->emit("playbackEnded", "rewardedVideo");  // a repeated end gives no second reward
  // With the probability at 100, the now ready banner takes the next request.
  f.cp->ready = true;
  f.request();
  f.cp->emit("displayed", "interstitial", "banner_7");
  f.cp->emit("click", "interstitial", "banner_7");

  // The file is read while analytics is still running, so each event has to be written out as soon
  // as it is logged.
  const auto events = f.events();
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e["event"]);
  EXPECT_EQ(names, (std::vector<std::string>{"ad_impression_custom", "ad_reward_custom", "ad_cp_impression",
                                             "ad_cp_click"}));
  // Stops the test on a wrong count before the list is indexed; the comparison of names above
  // would let it go on.
  ASSERT_EQ(events.size(), 4u);
  // The whole object is compared, so an extra parameter fails the test just as a missing one does.
  EXPECT_EQ(events[0]["params"], (nlohmann::json{{"custom_event", true},
                                                 {"scene", "scenes.mainmenu"},
                                                 {"network", "SuperAwesome"},
                                                 {"ad_type", "rewardedVideo"}}));
  EXPECT_EQ(events[1]["params"]["reward"], 150);
  EXPECT_EQ(events[2]["params"], (nlohmann::json{{"custom_event", true},
                                                 {"scene", "scenes.mainmenu"},
                                                 {"network", "crosspromotion"},
                                                 {"ad_type", "interstitial"},
                                                 {"banner_id", "banner_7"}}));
  EXPECT_EQ(f.completions, 1);  // the banner is still up
}

TEST(AdsManager, ARequestWithoutACompletionRunsTheSameStepsSafely) {
  ManagerFixture f;
  f.openGap();
  f.manager->show("interstitial", "", nullptr);
  // The first request finds no fill and reaches the tail, which asks for a banner even though
  // there is no completion to call.
  EXPECT_EQ(f.cp->loads, 1);
  f.kidoz->filled.insert("interstitial");
  f.manager->show("interstitial", "", nullptr);
  f.kidoz->emit("closed", "interstitial");
  // The close of the Kidoz ad restarts the gap in the same way as for a request with a completion.
  EXPECT_FALSE(f.manager->timesUp());
}

}  // namespace
}  // namespace zendra
