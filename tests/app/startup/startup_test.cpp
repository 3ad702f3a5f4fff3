// Start-up: the order of its steps, the debug switch, the content area and
// side bars of wide screens, the first scene and the objects it leaves.
#include <gtest/gtest.h>

#include "app/config.h"
#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/booksysteminit.h"
#include "app/core/config.h"
#include "app/core/coreinit.h"
#include "app/core/globals.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "app/startup/startupharness.h"
#include "engine/core/log.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

using testing::AppEnvironment;
using testing::StartupHarness;

TEST(Startup, RunsItsStepsInTheirFixedOrder) {
  AppEnvironment env;
  StartupHarness app(env.engine());
  app.start();
  // The list is compared as a whole, so a step that is added, dropped or moved fails the test.
  // That "ads" comes before "debug switch" matters to the printing test below.
  const StartupTrace expected = {
      "particledesigner", "idleTimer off", "statusBar hidden", "accelerometer 30", "gWideScreenCorrection",
      "random seeded", "tablehelper", "displayextensions",
      "globalfunctions", "devicenavigationbuttonsmanager", "gAppBundleId", "gConfig", "analytics", "ads", "_",
      "gSoundManager", "debug switch", "gSoundHandlers", "gMarketingURL", "gUsersManager gProgressManager",
      "side bars", "gBackButton", "store links gAppName",
      "gBookManager", "first scene scenes.zrvsplash", "gSoundInstructions gGameProgressAudios gGameWrongAudios"};
  EXPECT_EQ(app.trace, expected);
  // The trace names the steps, while this list holds what the system interface was really asked to
  // do, hence the different wording for the status bar.
  EXPECT_EQ(app.systemUi.calls, (std::vector<std::string>{"idleTimer off", "statusBar off"}));
  EXPECT_EQ(app.platform.accelerometerRate, 30);
}

TEST(Startup, LeavesEveryApplicationWideObjectInPlace) {
  AppEnvironment env;
  StartupHarness app(env.engine());
  gSoundInstructions.insert("submenu");  // a stale mark from before is emptied
  app.start();
  EXPECT_TRUE(gConfig && _ && gSoundManager && gSoundHandlers && gUsersManager && gProgressManager && gBackButton &&
              gBookManager);
  EXPECT_EQ(gAppBundleId, buildSettings().bundleId);
  EXPECT_EQ(gAppName, "Mibbet - Zendra");
  EXPECT_EQ(_->pCurrentLanguage, gConfig->getLanguage());
  EXPECT_TRUE(gSoundManager->getHandlerById("maintheme"));
  EXPECT_TRUE(gSoundManager->getHandlerById("endgame"));
  EXPECT_TRUE(gSoundInstructions.empty());
  EXPECT_EQ(gGameProgressAudios, (std::vector<std::string>{"G_99.mp3", "G_100.mp3"}));
  ASSERT_TRUE(gBackButton->pDisplayGroup);
  // The button sits 60 units from the right edge of the actual content area, so its place moves
  // with the width of the screen.
  EXPECT_DOUBLE_EQ(gBackButton->pDisplayGroup->x, env.engine().stage().contentArea().width - 60);
  EXPECT_DOUBLE_EQ(gBackButton->pDisplayGroup->y, 60);
  // The default platform asks the remote configuration and waits for it.
  EXPECT_EQ(app.remote.fetches(), 1);
  // The ads manager does not exist until the fetch is answered, so code that runs early must allow
  // for a null gAdsManager.
  EXPECT_FALSE(gAdsManager);
  app.remote.fail("offline");
  env.advance(100);
  // A failed fetch must still produce a manager, otherwise an offline device would have nobody to
  // answer show().
  ASSERT_TRUE(gAdsManager);
  bool completed = false;
  gAdsManager->show("interstitial", "startgame", [&] { completed = true; });
  // The clock does not run between show() and this check, so the callback has to be called within
  // show() itself when there is nothing to display.
  EXPECT_TRUE(completed);
}

TEST(Startup, StoreLinksFollowThePlatform) {
  struct Case {
    std::string platform;
    bool appLink;
    bool iosId;
  };
  for (const Case& c : {Case{"apple", true, true}, Case{"android", true, false}, Case{"amazon", true, false},
                        Case{"amazonunderground", true, false}, Case{"OEM", false, false}}) {
    AppEnvironment env;
    StartupHarness app(env.engine());
    app.options.platform = c.platform;
    app.options.build.iosAppId = 42;
    // These globals keep the values of the previous row. Without the reset, "OEM" would still see
    // the links set for "amazonunderground".
    gAppLink.clear();
    gDeveloperLink.clear();
    gIOSAppId = 0;
    app.start();
    EXPECT_EQ(!gAppLink.empty(), c.appLink) << c.platform;
    EXPECT_EQ(!gDeveloperLink.empty(), c.appLink) << c.platform;
    // The id is reset to 0 and the build carries 42, so the comparison tells an id that was set
    // from one left alone.
    EXPECT_EQ(gIOSAppId == 42, c.iosId) << c.platform;
  }
}

TEST(Startup, TheBackHistoryStartsWithTheFirstScene) {
  struct Case {
    std::vector<std::string> developerDevices;
    std::string first;
  };
  const std::string id = "0123456789abcdef0123456789abcdef";
  const std::string other = "ffffffffffffffffffffffffffffffff";
  // The position in the list counts: the device's id in first place starts at the main menu, while
  // the same id in second place starts at the splash like an empty list.
  for (const Case& c : {Case{{}, "scenes.zrvsplash"}, Case{{id, other}, "scenes.mainmenu"},
                        Case{{other, id}, "scenes.zrvsplash"}}) {
    AppEnvironment env;
    StartupHarness app(env.engine());
    app.device.id = id;
    app.options.build.developerDeviceIds = c.developerDevices;
    app.start();
    // One entry means that back on the first scene has nothing earlier to return to.
    ASSERT_EQ(gBackButton->pHistory.size(), 1u);
    EXPECT_EQ(gBackButton->pHistory.front().scene, c.first);
  }
}

TEST(Startup, WithoutTheDebugFlagNothingIsPrintedAfterTheDebugSwitch) {
  // The quiet round comes first, so the second also shows that a new start prints again after one
  // that switched printing off.
  for (bool debug : {false, true}) {
    AppEnvironment env;
    StartupHarness app(env.engine());
    app.options.debugMode = debug;
    // The capture must be in place before start(), because the line checked first is printed
    // during it.
    engine::LogCapture log;
    app.start();
    // The ads set-up runs before the switch: its first line is printed.
    EXPECT_TRUE(log.contains("FIREBASE CONFIG - TRY TO FETCH DATA")) << debug;
    // Its answer comes later, and the app goes on printing only in debug.
    app.remote.fail("offline");
    env.advance(100);
    ASSERT_TRUE(gAdsManager);
    EXPECT_EQ(log.contains("INIT ADS SYSTEM"), debug);
    // Even an error from an unrelated module is held back without the flag, so the switch covers
    // the whole log and not just the ads code.
    engine::log::error("Any Module", "a later failure");
    EXPECT_EQ(log.contains("a later failure"), debug);
    EXPECT_EQ(engine::log::enabled(), debug);
  }
  EXPECT_TRUE(engine::log::enabled());
}

TEST(ContentArea, FollowsTheScreenRatio) {
  struct Case {
    int w, h;
    double width, height;
  };
  // Above a ratio of 1.7 the height is 750 and the width follows, rounded up: 1920x1080 gives
  // 1333.3, so 1334. Below it the width is 1280 and the height follows, also rounded up: 1699x1000
  // gives 753.4, so 754.
  const Case cases[] = {
      {1024, 768, 1280, 960},   // 4:3
      {2048, 1536, 1280, 960},  // 4:3, larger
      {768, 1024, 1280, 960},   // portrait pixels: the long side is still the width
      {1920, 1080, 1334, 750},  // 16:9
      {1776, 1000, 1332, 750},  // exactly the design width
      {1700, 1000, 1275, 753},  // exactly 1.7: short side by the second rule, long side by the first
      {1701, 1000, 1276, 750},  // a hair above 1.7
      {1699, 1000, 1280, 754},  // a hair below 1.7
      {2436, 1125, 1624, 750},  // a tall phone
  };
  for (const Case& c : cases) {
    ContentSize size = contentAreaFor(c.w, c.h);
    EXPECT_EQ(size.width, c.width) << c.w << "x" << c.h;
    EXPECT_EQ(size.height, c.height) << c.w << "x" << c.h;
  }
  // A screen without a size has no ratio, and the width must still come out usable.
  EXPECT_EQ(contentAreaFor(0, 0).width, 1280);
}

TEST(ContentArea, SideBarsCoverWhatLiesBeyondTheDesignWidth) {
  struct Case {
    double contentWidth;
    double correction;
  };
  // The correction is half of what exceeds 1332: (1624 - 1332) / 2 = 146. A narrower area such as
  // 1280 gives 0, not a negative number.
  for (const Case& c : {Case{1280, 0}, Case{1332, 0}, Case{1334, 1}, Case{1624, 146}}) {
    engine::EngineSettings settings;
    settings.contentWidth = c.contentWidth;
    settings.contentHeight = 750;
    AppEnvironment env(settings);
    StartupHarness app(env.engine());
    app.start();
    EXPECT_DOUBLE_EQ(gWideScreenCorrection, c.correction) << c.contentWidth;
    if (c.correction == 0) {
      // With no correction no bars are made at all, rather than two of zero width.
      EXPECT_TRUE(app.services.sideBars.empty());
      continue;
    }
    ASSERT_EQ(app.services.sideBars.size(), 2u);
    const engine::Bounds left = app.services.sideBars[0]->contentBounds();
    const engine::Bounds right = app.services.sideBars[1]->contentBounds();
    EXPECT_DOUBLE_EQ(left.xMin, 0);
    EXPECT_DOUBLE_EQ(left.xMax, c.correction);
    // For 1624 the right bar starts at 1478, which leaves exactly the 1332 design units between
    // 146 and 1478 uncovered.
    EXPECT_DOUBLE_EQ(right.xMin, c.contentWidth - c.correction);
    EXPECT_DOUBLE_EQ(right.xMax, c.contentWidth);
    EXPECT_DOUBLE_EQ(left.yMax - left.yMin, 750);
    // Above every scene, below the back button's top layer.
    auto& children = env.engine().stage().children();
    // The last child is drawn on top, so bars added after the top layer would cover the back
    // button.
    EXPECT_EQ(children.back().get(), &env.engine().stage().topLayer());
  }
}

}  // namespace
}  // namespace zendra
