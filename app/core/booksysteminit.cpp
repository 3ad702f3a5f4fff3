/*
 * Builds the app's services one after another and leaves them in globals, or in AppServices when
 * no global owns them. run sets the order, and later steps lean on earlier ones: gConfig has to
 * exist before analytics, ads, texts, the debug switch and the store links, which read it. The
 * caller passes in the platform's parts and build settings and must keep AppServices alive
 * afterwards.
 */
#include "app/core/booksysteminit.h"

#include "app/core/ads/analyticslog.h"
#include "app/core/ads/localads.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "engine/core/log.h"
#include "engine/native/deviceinfo.h"
#include "engine/system/engine.h"

namespace zendra {

std::string gMarketingURL;
std::string gAppLink;
std::string gDeveloperLink;
double gIOSAppId = 0;
std::vector<std::string> gGameProgressAudios;

// The earlier state is put back afterwards, so a call neither silences a debug build nor leaves
// printing on in another.
void oldPrint(std::string_view tag, std::string_view message) {
  const bool was = engine::log::enabled();
  engine::log::setEnabled(true);
  engine::log::info(tag, message);
  engine::log::setEnabled(was);
}

namespace booksysteminit {
namespace {

void createNavigation(PlatformServices& platform, AppServices& services) {
  // Without a device the platform counts as not Android, and hasBackKey alone decides whether
  // there is a back key.
  const bool android = platform.device && platform.device->platformName() == "Android";
  services.navigation =
      std::make_unique<DeviceNavigationButtonsManager>(platform.systemUi, android, android || platform.hasBackKey);
}

void createConfig(PlatformServices& platform, const StartupOptions& options) {
  gConfig = platform.device ? std::make_unique<Config>(platform.device->language()) : std::make_unique<Config>();
  // Build flags, fixed before the options file is read.
  if (options.debugMode) gConfig->pDebugMode = *options.debugMode;
  if (options.platform) gConfig->pPlatform = *options.platform;
  // init starts from the device's language, but a language saved in the options file replaces it.
  // The device's choice therefore counts on a first run or when the file yields none; a system in
  // "ca", for instance, gets "es" if that is offered.
  gConfig->init();
}

void startAnalyticsService(PlatformServices& platform) {
  // Reads gConfig without a check, so createConfig must have run. With analytics off, the factory
  // is not even called.
  if (!gConfig->pAnalyticsEnabled || !platform.makeAnalytics) return;
  startAnalytics(platform.makeAnalytics());
}

void setUpAds(engine::Engine& engine, PlatformServices& platform, const StartupOptions& options,
              AppServices& services) {
  AdsSetupServices ads;
  ads.device = platform.device;
  ads.web = platform.web;
  ads.remoteConfig = platform.remoteConfig;
  ads.isSimulator = platform.isSimulator;
  ads.contentServer = options.build.contentServer;
  // run must assign gAppBundleId before this step, or the ads would get whatever it held before.
  ads.bundleId = gAppBundleId;
  ads.accountsFile = engine.folders().path(engine::BaseFolder::Documents) / kAdsSettingsFile;
  // The full manager runs on the local network stand-ins unless the caller
  // brings its own.
  ads.makeCompleteManager = options.makeCompleteAdsManager
                                ? options.makeCompleteAdsManager
                                : localAdsManagerFactory(engine, platform.device ? platform.device->platformName() : "",
                                                         gConfig->pPlatform);
  services.adsSetup = std::make_unique<AdsSetup>(std::move(ads));
  services.adsSetup->run();
}

void createSounds() {
  gSoundManager = std::make_unique<SoundManager>();
  gSoundManager->init();
  // The folder is named outright, so the result does not hang on pDefaultBaseFolder. Both sounds
  // are disposable: after SoundManager::dispose they must be preloaded again before they can play.
  gSoundManager->preload("maintheme", "resource/common/sound/maintheme.mp3", engine::BaseFolder::Resource,
                         /*undisposable=*/false, /*stream=*/true);
  gSoundManager->preload("endgame", "resource/common/sound/endgame.mp3", engine::BaseFolder::Resource);
}

// From here on only a debug build prints; a runtime error is still caught
// by the event loop, and now abandons its event silently.
void debugSwitch() {
  if (!gConfig->pDebugMode) engine::log::setEnabled(false);
}

void drawSideBars(engine::Engine& engine, AppServices& services) {
  if (gWideScreenCorrection <= 0) return;
  const engine::ContentArea& area = engine.stage().contentArea();
  for (int side = 0; side < 2; ++side) {
    auto bar = engine::make<engine::Rect>(&engine.stage(), side == 0 ? 0.0 : area.width, 0.0,
                                          gWideScreenCorrection, area.height);
    // The anchors pin each bar to its own outer edge, so both reach inward. With a width of 1000
    // and a correction of 50 they cover 0 to 50 and 950 to 1000.
    bar->anchorX = side == 0 ? 0 : 1;
    bar->anchorY = 0;
    bar->fill = engine::Color{0, 0, 0, 1};
    bar->name = side == 0 ? "sideBarLeft" : "sideBarRight";
    services.sideBars.push_back(bar);
  }
}

void setStoreLinks(const BuildSettings& build) {
  // This may be the platform forced by the start-up options rather than the real one. A name
  // matched by no branch leaves the links as they were, while gAppName is set in any case;
  // gIOSAppId changes for "apple" alone.
  const std::string& platform = gConfig->pPlatform;
  if (platform == "apple") {
    gAppLink = build.appleAppLink;
    gIOSAppId = build.iosAppId;
    gDeveloperLink = build.appleDeveloperLink;
  } else if (platform == "android") {
    gAppLink = build.androidAppLink;
    gDeveloperLink = build.androidDeveloperLink;
  } else if (platform == "amazon" || platform == "amazonunderground") {
    gAppLink = build.amazonAppLink;
    gDeveloperLink = build.amazonDeveloperLink;
  }
  gAppName = build.appName;
}

}  // namespace

void run(engine::Engine& engine, PlatformServices& platform, const StartupOptions& options, AppServices& services,
         StartupTrace* trace) {
  traceStep(trace, "globalfunctions");
  createNavigation(platform, services);
  // From here on a step is traced after its work, so the last name recorded is the last step that
  // finished.
  traceStep(trace, "devicenavigationbuttonsmanager");
  gAppBundleId = options.build.bundleId;
  traceStep(trace, "gAppBundleId");
  createConfig(platform, options);
  traceStep(trace, "gConfig");
  startAnalyticsService(platform);
  traceStep(trace, "analytics");
  setUpAds(engine, platform, options, services);
  traceStep(trace, "ads");
  _ = std::make_unique<Localize>();
  // The language comes from gConfig after its init, so a saved choice is already in force.
  _->setLanguage(gConfig->getLanguage());
  _->init();
  traceStep(trace, "_");
  createSounds();
  traceStep(trace, "gSoundManager");
  debugSwitch();
  traceStep(trace, "debug switch");
  // Loaded after the debug switch, so outside a debug build a missing shared sound goes
  // unreported, whereas failures in createSounds are still printed.
  gSoundHandlers = std::make_unique<SoundHandlers>();
  gSoundHandlers->load();
  traceStep(trace, "gSoundHandlers");
  gMarketingURL = options.build.marketingURL;
  traceStep(trace, "gMarketingURL");
  gUsersManager = std::make_unique<UsersManager>();
  gUsersManager->load();
  gProgressManager = std::make_unique<ProgressManager>();
  gProgressManager->load();
  traceStep(trace, "gUsersManager gProgressManager");
  drawSideBars(engine, services);
  traceStep(trace, "side bars");
  // Puts the button the same inset from the right edge and from the top: x 940 and y 60 on an area
  // 1000 wide.
  gBackButton = std::make_unique<BackButton>(engine.stage().contentArea().width - kBackButtonInset, kBackButtonInset);
  traceStep(trace, "gBackButton");
  setStoreLinks(options.build);
  traceStep(trace, "store links gAppName");
}

}  // namespace booksysteminit

}  // namespace zendra
