// The ads set-up with the build's own full manager: the whole road from
// start-up to a request that ends when the house ad closes.
#include <gtest/gtest.h>

#include <fstream>

#include "app/core/ads/adsmanager_complete.h"
#include "app/core/ads/adssetup.h"
#include "app/core/ads/housecard.h"
#include "app/core/ads/localads.h"
#include "app/core/ads/oemmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/native/deviceinfo.h"
#include "engine/display/group.h"
#include "engine/system/engine.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

// The constructor does the whole set-up: the configuration has to be filled in before run() reads
// it, and the services take a pointer to device. Members are destroyed in reverse order, so setup
// goes first, while the device and the environment it uses still exist.
struct SetupRun {
  SetupRun(bool ads, bool crossPromotion, const std::string& system) {
    gConfig = std::make_unique<Config>("en");
    gConfig->pPlatform = "amazon";  // the defaults at once
    gConfig->pAdsEnabled = ads;
    gConfig->pCrossPromotionEnabled = crossPromotion;
    device.settings.platformName = system;
    AdsSetupServices services;
    services.device = &device;
    services.accountsFile = env.documents() / kAdsSettingsFile;
    services.makeCompleteManager = localAdsManagerFactory(env.engine(), system, "amazon");
    setup = std::make_unique<AdsSetup>(std::move(services));
    setup->run();
  }
  // The body runs before the members are destroyed, so the configuration is already gone when
  // setup and env end.
  ~SetupRun() { gConfig.reset(); }
  // Null when another kind of manager was made, so the tests also use it to ask which one they
  // got.
  AdsManagerComplete* full() const { return dynamic_cast<AdsManagerComplete*>(gAdsManager.get()); }

  testing::AppEnvironment env;
  engine::FixedDeviceInfo device;
  std::unique_ptr<AdsSetup> setup;
};

TEST(LocalAds, TheSetUpMakesTheFullManagerUnlessBothSwitchesAreOff) {
  struct Case {
    bool ads, crossPromotion, full;
  };
  // One switch is enough for the full manager; with both off the OemManager takes its place, so
  // gAdsManager is set in each row.
  for (const Case& c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, true},
                        Case{false, false, false}}) {
    SetupRun run(c.ads, c.crossPromotion, "Linux");
    ASSERT_TRUE(gAdsManager);
    EXPECT_EQ(run.full() != nullptr, c.full) << c.ads << c.crossPromotion;
    EXPECT_EQ(dynamic_cast<OemManager*>(gAdsManager.get()) != nullptr, !c.full);
  }
}

TEST(LocalAds, AfterTheGapARequestShowsAHouseAdAndCompletesWhenItCloses) {
  SetupRun run(true, true, "Linux");
  ASSERT_TRUE(run.full());
  run.env.advance(100);
  EXPECT_TRUE(run.full()->enabled());  // the stand-ins reported their start
  int completions = 0;
  // The gap since start-up has not passed, so the callback runs inside show() and no ad appears.
  gAdsManager->show("interstitial", "startgame", [&] { ++completions; });
  EXPECT_EQ(completions, 1);  // the first gap
  run.env.advance(60000);
  ASSERT_TRUE(run.full()->timesUp());
  // Now the gap is over and the callback is held back until the ad closes. The test taps nothing:
  // the ad is gone within the next 200 ms.
  gAdsManager->show("interstitial", "startgame", [&] { ++completions; });
  EXPECT_EQ(completions, 1);  // an ad is showing
  run.env.advance(200);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(run.full()->timesUp());  // the closed interstitial restarted the gap
}

TEST(LocalAds, TheHouseCardCoversTheScreenAndClosesOnlyFromItsCloseButton) {
  testing::AppEnvironment env;
  int closed = 0;
  presentHouseCard("Kidoz", "interstitial", [&] { ++closed; });
  auto& top = env.engine().stage().topLayer();
  auto card = top.findByName(kHouseCardName);
  ASSERT_TRUE(card);
  const auto& area = env.engine().stage().contentArea();
  // Sends a whole tap, with 50 ms after each phase so that the engine handles the touch before the
  // next step.
  auto tapAt = [&](double x, double y) {
    auto& input = env.engine().input();
    input.injectTouch(engine::TouchPhase::Began, x, y, 1);
    env.advance(50);
    input.injectTouch(engine::TouchPhase::Ended, x, y, 1);
    env.advance(50);
  };
  tapAt(area.width / 2, area.height / 2);  // the card itself
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(top.findByName(kHouseCardName));
  auto close = std::dynamic_pointer_cast<engine::Group>(card)->findByName(kHouseCardCloseName);
  ASSERT_TRUE(close);
  // The button's own x and y serve as the place to tap, so this relies on the card adding no
  // offset or scale of its own.
  tapAt(close->x, close->y);
  EXPECT_EQ(closed, 1);
  // The callback alone would not prove the end; the card must also have left the top layer.
  EXPECT_FALSE(top.findByName(kHouseCardName));
}

}  // namespace
}  // namespace zendra
