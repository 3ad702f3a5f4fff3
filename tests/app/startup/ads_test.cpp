// The ads set-up: the source for each platform, what its answers change,
// the record the full manager gets, the ad accounts file and analyticsLog.
#include <gtest/gtest.h>

#include <fstream>

#include "app/core/ads/adsconfiguration.h"
#include "app/core/ads/adssetup.h"
#include "app/core/ads/analyticslog.h"
#include "app/core/ads/oemmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/native/deviceinfo.h"
#include "engine/net/recordingwebclient.h"
#include "engine/services/analytics.h"
#include "engine/services/remoteconfig.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

using testing::AppEnvironment;

// A full manager that only remembers what it was made from.
class RecordedManager : public AdsManager {
 public:
  // The completion is dropped here, so a caller that waits for it would wait for good; these tests
  // look only at how the manager was made.
  void show(const std::string&, const std::string&, std::function<void()>) override {}
  void hide() override {}
};

struct AdsFixture {
  // The recorders take the runtime from env, so env has to stay declared above them. The fixture
  // replaces the global gConfig, which the set-up reads and changes.
  explicit AdsFixture(const std::string& platform, bool ads = true, bool crossPromotion = true)
      : remote(env.engine().runtime()), web(env.engine().runtime()) {
    gConfig = std::make_unique<Config>("en");
    // This is the build's platform, which chooses the source of the answers. The device's own
    // system name is set apart from it and stays Android even in the apple tests.
    gConfig->pPlatform = platform;
    gConfig->pAdsEnabled = ads;
    gConfig->pCrossPromotionEnabled = crossPromotion;
    device.settings.platformName = "Android";
    // The services hold plain pointers to members of this fixture. setup is declared after those
    // members and therefore goes before them.
    services.device = &device;
    services.web = &web;
    services.remoteConfig = &remote;
    services.contentServer = "https://content.test/";
    services.bundleId = "com.test.app";
    services.accountsFile = env.documents() / kAdsSettingsFile;
    // Stands in for the making of the full manager and keeps what it was given. made stays empty
    // if the set-up never asks for one, and the tests read it that way. The lambda holds this, so
    // the fixture must not be copied or moved.
    services.makeCompleteManager = [this](const AdsConfiguration& c, const std::vector<std::string>& w) {
      made = c;
      waterfall = w;
      return std::make_unique<RecordedManager>();
    };
  }
  // A test changes the services before it calls this, since the set-up is made from them here.
  AdsSetup& run() {
    setup = std::make_unique<AdsSetup>(services);
    setup->run();
    return *setup;
  }
  bool isOem() const { return dynamic_cast<OemManager*>(gAdsManager.get()) != nullptr; }

  AppEnvironment env;
  engine::FixedDeviceInfo device;
  engine::RecordingRemoteConfig remote;
  engine::RecordingWebClient web;
  AdsSetupServices services;
  std::unique_ptr<AdsSetup> setup;
  std::optional<AdsConfiguration> made;
  std::vector<std::string> waterfall;
};

TEST(AdsSetup, OemGetsTheManagerThatShowsNothingAtOnceWhateverTheSwitches) {
  for (bool ads : {false, true}) {
    AdsFixture f("OEM", ads, ads);
    engine::LogCapture log;
    f.run();
    EXPECT_TRUE(f.isOem());
    EXPECT_FALSE(f.made);
    EXPECT_TRUE(log.contains("ADS WILL NOT BE ENABLED OEM"));
    // Nothing was even asked of the remote service, so the manager is there without any wait.
    EXPECT_EQ(f.remote.fetches(), 0);
  }
}

TEST(AdsSetup, TheManagerThatShowsNothingCompletesEveryRequestAtOnce) {
  OemManager manager;
  int completions = 0;
  for (const char* type : {"interstitial", "rewardedVideo", "banner"}) {
    // Three types times three placements, an empty one among them, give the nine completions. They
    // are counted with no clock running, so each is called within show().
    for (const char* placement : {"startgame", "mainmenu", ""}) manager.show(type, placement, [&] { ++completions; });
  }
  EXPECT_EQ(completions, 9);
  manager.show("interstitial", "startgame", nullptr);  // no completion: nothing happens
  engine::LogCapture log;
  manager.init();
  EXPECT_TRUE(log.contains("[OEM ADS MANAGER] - INIT"));
}

TEST(AdsSetup, DefaultsAtOnceOnTheSimulatorAndOnAmazon) {
  for (bool simulator : {true, false}) {
    // One round is a simulator on a platform that would otherwise ask the remote service, the
    // other a device on amazon. Both must come to the same defaults with no fetch.
    AdsFixture f(simulator ? "android" : "amazon");
    f.services.isSimulator = simulator;
    f.run();
    ASSERT_TRUE(f.made);
    EXPECT_EQ(f.remote.fetches(), 0);
    EXPECT_EQ(f.made->adTimer, 60000);
    EXPECT_EQ(f.waterfall, defaultWaterfall());
    EXPECT_TRUE(f.made->crosspromotion);
    EXPECT_TRUE(f.made->kidoz && f.made->superawesome && f.made->ironSource);
  }
}

TEST(AdsSetup, TheRemoteServiceCanSwitchAdsOffButNeverOn) {
  struct Case {
    bool buildAds;
    bool remoteAds;
    bool expectedAds;
  };
  // Ads stay on only if the build and the remote answer both say so: false with true gives false,
  // true with false gives false. Cross promotion is on in all three cases, so a full manager is
  // made even where ads are off.
  for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
    AdsFixture f("android", c.buildAds, true);
    f.run();
    EXPECT_FALSE(gAdsManager);  // nothing until the answer
    f.remote.succeed({{"ads_enabled", c.remoteAds}});
    f.env.advance(100);
    ASSERT_TRUE(f.made);
    EXPECT_EQ(f.made->kidoz.has_value(), c.expectedAds);
    // The outcome is also written back to the configuration, so code that reads the switch later
    // agrees with the manager.
    EXPECT_EQ(gConfig->pAdsEnabled, c.expectedAds);
  }
}

TEST(AdsSetup, RemoteValuesMakeTheRecordAndAbsentOnesTakeTheirDefaults) {
  AdsFixture f("amazonunderground");
  f.run();
  // The timer comes in seconds and is kept in milliseconds, 90 becoming 90000. The list has stray
  // spaces and an empty name on purpose: the names are trimmed and the empty one is left out.
  f.remote.succeed({{"cp_enabled", false}, {"ad_timer", 90}, {"cp_prob", 25}, {"ads_waterfall", " kidoz ,, ironSource "}});
  f.env.advance(100);
  ASSERT_TRUE(f.made);
  const nlohmann::json record = f.made->toJson();
  // Something switched off is absent from the record, not present with the value false.
  EXPECT_FALSE(record.contains("crosspromotion"));
  EXPECT_EQ(record["adTimer"], 90000);
  EXPECT_EQ(record["crosspromotionProb"], 25);
  EXPECT_EQ(record["adReward"], 150);
  EXPECT_EQ(record["noAdReward"], 50);
  EXPECT_EQ(record["supportedAds"], nlohmann::json::array({"interstitial"}));
  EXPECT_EQ(record["superawesome"]["testMode"], false);
  EXPECT_EQ(record["ironSource"]["debugMode"], false);
  EXPECT_FALSE(record["ironSource"].contains("iOSAppKey"));
  EXPECT_EQ(f.waterfall, (std::vector<std::string>{"kidoz", "ironSource"}));
}

TEST(AdsSetup, AFailingRemoteServiceKeepsTheBuildSwitchesAndDefaults) {
  AdsFixture f("android");
  f.run();
  f.remote.fail("offline");
  f.env.advance(100);
  ASSERT_TRUE(f.made);
  EXPECT_TRUE(f.made->crosspromotion);
  EXPECT_TRUE(f.made->kidoz);
  EXPECT_EQ(f.waterfall, defaultWaterfall());
}

TEST(AdsSetup, BothSwitchesOffGiveTheManagerThatShowsNothing) {
  AdsFixture f("android");
  f.run();
  // The build has both switches on, so it is the answer alone that leads to the manager that shows
  // nothing.
  f.remote.succeed({{"ads_enabled", false}, {"cp_enabled", false}});
  f.env.advance(100);
  EXPECT_TRUE(f.isOem());
  EXPECT_FALSE(f.made);
}

TEST(AdsSetup, AppleReadsTheFlagsFile) {
  struct Case {
    long status;
    std::string body;
    bool ads, crossPromotion;
    std::string message;
  };
  // The two values differ from each other and one differs from the default, so a result that mixes
  // them up or ignores the file shows.
  const std::string ok = R"({"descriptors":{"com.test.app":{"apple_ads_enabled":false,"apple_crosspromotion_enabled":true}}})";
  const Case cases[] = {
      {404, "", true, true, "Cannot check flags file"},
      {200, "", true, true, "Cannot check flags file"},
      {200, "{not json", true, true, "Flags file is wrong."},
      {200, R"({"other":1})", true, true, "Descriptors table is null."},
      {200, R"({"descriptors":{"com.other":{}}})", true, true, "Cannot found App Bundle Id"},
      {200, ok, false, true, ""},
  };
  // The first five bodies cannot be used for one reason each, and all of them leave both switches
  // on; the message in the log tells which step stopped.
  for (const Case& c : cases) {
    AdsFixture f("apple");
    engine::LogCapture log;
    f.run();
    EXPECT_TRUE(log.contains("[FLAGS FILE CONFIG] - Try to download flags file"));
    // Fatal, because the lines below read the first request.
    ASSERT_EQ(f.web.requests().size(), 1u);
    EXPECT_EQ(f.web.requests()[0].request.url, "https://content.test/zorvane/app_flags.json?a=timestamp");
    engine::WebResponse response;
    response.status = c.status;
    response.body = c.body;
    f.web.answer(f.web.requests()[0].id, response);
    f.env.advance(100);
    ASSERT_TRUE(f.made) << c.body;
    EXPECT_EQ(f.made->kidoz.has_value(), c.ads) << c.body;
    EXPECT_EQ(f.made->crosspromotion, c.crossPromotion) << c.body;
    if (!c.message.empty()) {
      EXPECT_TRUE(log.contains(c.message)) << c.body;
    }
  }
}

TEST(AdsSetup, AnUnreachableFlagsFileKeepsAdsAndCrossPromotionOn) {
  AdsFixture f("apple");
  f.run();
  engine::WebResponse response;
  // Here no answer came at all, unlike the 404 above, where a server did reply; both end with the
  // switches of the build.
  response.isError = true;
  response.errorMessage = "unreachable";
  f.web.answer(f.web.requests()[0].id, response);
  f.env.advance(100);
  ASSERT_TRUE(f.made);
  EXPECT_TRUE(f.made->kidoz && f.made->crosspromotion);
  EXPECT_EQ(f.made->adTimer, 60000);
}

TEST(AdsSetup, AFlagsEntryWithNeitherKeyGivesAFullManagerWithNothingInIt) {
  AdsFixture f("apple");
  f.run();
  engine::WebResponse response;
  response.status = 200;
  response.body = R"({"descriptors":{"com.test.app":{}}})";
  f.web.answer(f.web.requests()[0].id, response);
  f.env.advance(100);
  ASSERT_TRUE(f.made);
  EXPECT_FALSE(f.isOem());
  // A key absent from an entry that was found counts as off, while an entry that is not found
  // leaves both switches on. The result is still a full manager, unlike the remote answer that
  // turns both switches off.
  EXPECT_FALSE(f.made->kidoz || f.made->superawesome || f.made->ironSource || f.made->crosspromotion);
}

TEST(AdsSetup, WithoutAFullManagerTheManagerThatShowsNothingStandsIn) {
  AdsFixture f("amazon");
  f.services.makeCompleteManager = nullptr;
  f.run();
  EXPECT_TRUE(f.isOem());
  // The configuration is worked out and kept even though there is nothing to make a manager from
  // it.
  ASSERT_TRUE(f.setup->configuration());
}

TEST(AdsConfiguration, WaterfallNames) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"superawesome,kidoz,ironSource", {"superawesome", "kidoz", "ironSource"}},
      {"  kidoz , superawesome\t,ironSource  ", {"kidoz", "superawesome", "ironSource"}},
      {",,kidoz,,,", {"kidoz"}},
      {"", {}},
      {" , , ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseWaterfall(c.text), c.names) << c.text;
}

TEST(AdsConfiguration, PlacementByDeviceAndPlatform) {
  // Each account has its own number, so the result shows which one was chosen.
  AdsAccountSettings accounts;
  accounts.superawesomeAndroidPhone = "11";
  accounts.superawesomeAndroidTablet = "12";
  accounts.superawesomeAmazonPhone = "21";
  accounts.superawesomeAmazonTablet = "22";
  accounts.superawesomeIosPhone = "31";
  accounts.superawesomeIosTablet = "32";
  struct Case {
    std::string system, model, platform;
    double w, h;
    // Empty where no account applies. A device counts as a tablet from a diagonal of 7.0 inches
    // on: 5 by 4 gives about 6.4 and is a phone, 6 by 5 gives about 7.8 and is a tablet. On apple
    // the model decides, so the sizes there can be 0.
    std::optional<std::string> placement;
  };
  const Case cases[] = {
      {"Android", "", "android", 0, 7.0, "12"},
      {"Android", "", "android", 4.2, 5.6, "12"},  // 7.0 inches, computed
      {"Android", "", "android", 0, 6.9, "11"},
      {"Android", "", "amazon", 5, 4, "21"},
      {"Android", "", "amazon", 6, 5, "22"},
      {"Android", "", "amazonunderground", 9, 9, std::nullopt},
      {"iPhone OS", "iPad", "apple", 0, 0, "32"},
      {"iPhone OS", "iPhone", "apple", 0, 0, "31"},
      {"Linux", "Desktop", "android", 13, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    engine::FixedDeviceInfo device;
    device.settings.platformName = c.system;
    device.settings.model = c.model;
    device.settings.displayWidthInches = c.w;
    device.settings.displayHeightInches = c.h;
    EXPECT_EQ(interstitialPlacement(device, c.platform, accounts), c.placement) << c.system << " " << c.platform
                                                                                 << " " << c.w << "x" << c.h;
  }
}

TEST(AdsConfiguration, AccountsComeOnlyFromTheSettingsFile) {
  AppEnvironment env;
  const auto file = env.documents() / kAdsSettingsFile;
  {
    engine::LogCapture log;
    AdsAccountSettings none = loadAdsAccountSettings(file);
    EXPECT_TRUE(none.kidozPublisherID.empty() && none.kidozSecurityToken.empty());
    EXPECT_TRUE(log.contains("No ads_settings.json"));
  }
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is read. Two of its values have a wrong form on purpose.
  std::ofstream(file) << R"({"kidoz":{"publisherID":"12345","securityToken":"short"},
                            "ironSource":{"androidAppKey":"1a2b3c4d5"},
                            "superawesome":{"androidPhone":"99","androidTablet":"x1"}})";
  engine::LogCapture log;
  AdsAccountSettings read = loadAdsAccountSettings(file);
  EXPECT_EQ(read.kidozPublisherID, "12345");
  EXPECT_EQ(read.kidozSecurityToken, "");  // not 32 letters and digits
  EXPECT_EQ(read.ironSourceAndroidAppKey, "1a2b3c4d5");
  EXPECT_EQ(read.superawesomeAndroidPhone, "99");
  // A wrong value is emptied by itself; the phone's value from the same group is kept.
  EXPECT_EQ(read.superawesomeAndroidTablet, "");
  EXPECT_TRUE(log.contains("kidoz.securityToken has the wrong form"));
  // Opening the file again empties it first, so the broken text is all it holds.
  std::ofstream(file) << "[1,2";
  EXPECT_TRUE(loadAdsAccountSettings(file).kidozPublisherID.empty());
}

TEST(AnalyticsLog, SendsOnlyOnceStarted) {
  AppEnvironment env;
  {
    engine::LogCapture log;
    analyticsLog("ad_shown", {{"placement", "startgame"}});
    EXPECT_TRUE(log.contains("[ANALYTICS LOG] - Try to register event ad_shown"));
    EXPECT_TRUE(log.contains("[ANALYTICS LOG] - Not initialized"));
  }
  auto recording = std::make_unique<engine::RecordingAnalytics>();
  // Taken before the move: from startAnalytics on the object is owned elsewhere, and this pointer
  // is the only way left to look at its events.
  engine::RecordingAnalytics* events = recording.get();
  startAnalytics(std::move(recording));
  analyticsLog("ad_shown", {{"placement", "startgame"}});
  // One and not two: the event sent before the start was dropped, not kept for later.
  ASSERT_EQ(events->events.size(), 1u);
  EXPECT_EQ(events->events[0].name, "ad_shown");
  EXPECT_EQ(events->events[0].params["placement"], "startgame");
}

}  // namespace
}  // namespace zendra
