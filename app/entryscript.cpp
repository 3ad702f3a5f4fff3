/*
 * Brings the app up and takes it down. runEntryScript sets up the core, cross-selling and the book
 * system, creates gBookManager, registers the scenes and only then opens one by its name. A scene
 * asked for in the options is tried first; if it cannot be opened, the normal first scene follows
 * and false is returned. shutdownApp stops the services, releases the global managers and empties
 * the sound lists.
 */
#include "app/entryscript.h"

#include "app/core/ads/adsmanagerinterface.h"
#include "app/core/ads/analyticslog.h"
#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/crossselling.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "app/scenes/activitystart.h"
#include "app/scenes/choosegamelevel.h"
#include "app/scenes/chooselanguage.h"
#include "app/scenes/gamecompleted.h"
#include "app/scenes/genericpopup.h"
#include "app/scenes/licensesplash.h"
#include "app/scenes/mainmenu.h"
#include "app/scenes/parentsarea.h"
#include "app/scenes/submenu.h"
#include "app/scenes/submenupopup.h"
#include "app/scenes/users/takeavatarpicture.h"
#include "app/scenes/zrvsplash.h"
#include "app/specialgames/paint/paint.h"
#include "engine/core/log.h"
#include "engine/native/deviceinfo.h"
#include "engine/system/engine.h"

namespace zendra {

void registerAppScenes(engine::SceneManager& scenes, const PrivacyLink& privacy) {
  registerBookScenes(scenes);
  scenes.registerScene(kMakerSplashScene, [] { return std::make_unique<ZrvSplash>(); });
  // privacy is captured by value, because the factory is handed to the scene manager and can run
  // after this call has returned.
  scenes.registerScene(kTitleSplashScene, [privacy] { return std::make_unique<LicenseSplash>(privacy); });
  scenes.registerScene(kMainMenuScene, [] { return std::make_unique<MainMenu>(); });
  scenes.registerScene(SubmenuPopup::kName, [] { return std::make_unique<SubmenuPopup>(); });
  scenes.registerScene(GameCompleted::kName, [] { return std::make_unique<GameCompleted>(); });
  registerShellPopups(scenes);
  registerChooseGameLevel(scenes);
  registerLanguageScenes(scenes);
  registerPaintStudio(scenes, itemRegistry());
  registerSubmenu(scenes);
  registerParentsArea(scenes, {privacy.urls, buildSettings().androidAppLink, buildSettings().webSite,
                               ParentsArea::kSupportAddress});
}

std::string firstSceneFor(const std::string& deviceId, const BuildSettings& build) {
  // Only the first id of the list counts. With an empty list no device is a developer's, and the
  // start is the maker splash.
  const bool developer = !build.developerDeviceIds.empty() && build.developerDeviceIds.front() == deviceId;
  return developer ? kMainMenuScene : kMakerSplashScene;
}

namespace {

// Opens a scene of the bundled book by its game id; false, logged, when the
// book or the scene is missing. The refusal is an error of the command line,
// printed in every build.
bool openBookScene(const std::string& sceneId) {
  if (!loadBundledBook()) {
    engine::log::errorAlways("Startup", "cannot open the scene '" + sceneId +
                                            "': the bundled book cannot be read (--log tells why)");
    return false;
  }
  // Needs gBookManager, which runEntryScript creates before it comes here. The lookup precedes
  // gotoScene so that an unknown id is reported and the caller can fall back.
  if (!gBookManager->getSceneById(sceneId)) {
    engine::log::errorAlways("Startup", "the bundled book has no scene '" + sceneId + "'");
    return false;
  }
  gBookManager->gotoScene(sceneId);
  return true;
}

// The screens that no scene opens, reached by `--scene` for development:
// "scenes.parentsarea", and "scenes.submenu" or "scenes.submenu/THEME" with
// the app's own books in gBooks. False for any other id.
bool openDevelopmentScene(const std::string& id) {
  const std::string submenuWithTheme = Submenu::kName + "/";
  // rfind at position 0 tests for a prefix: "scenes.submenu/sea" matches, while a longer name
  // without the slash does not.
  const bool submenu = id == Submenu::kName || id.rfind(submenuWithTheme, 0) == 0;
  if (id != ParentsArea::kName && !submenu) return false;
  engine::SceneOptions options;
  if (submenu) {
    if (gBooks.empty()) gBooks = Submenu::ownBooks();
    // "scenes.submenu/sea" passes the theme "sea"; with nothing after the slash no theme is
    // passed.
    if (id.size() > submenuWithTheme.size()) options.params = {{"theme", id.substr(submenuWithTheme.size())}};
  }
  gotoScene(id.substr(0, submenu ? Submenu::kName.size() : id.size()), options);
  return true;
}

}  // namespace

bool runEntryScript(engine::Engine& engine, PlatformServices& platform, const StartupOptions& options,
                    AppServices& services, StartupTrace* trace) {
  coreinit::run(engine, platform, trace);
  // Before the ads set-up, whose manager's cross-promotion reaches the
  // content server through it.
  startCrossSelling({platform.web, platform.urls, platform.systemUi, options.build.contentServer,
                     options.build.marketingURL},
                    engine.scenes());
  booksysteminit::run(engine, platform, options, services, trace);
  gBookManager = std::make_unique<BookManager>();
  registerAppScenes(engine.scenes(), {platform.urls, options.build.webSite + LicenseSplash::kPrivacyPath});
  registerUserScenes(engine.scenes(), platform.photos);
  traceStep(trace, "gBookManager");
  bool sceneFound = true;
  if (options.firstBookScene) {
    // The development ids are tried first, so the bundled book is loaded here only for other ids.
    sceneFound = openDevelopmentScene(*options.firstBookScene) || openBookScene(*options.firstBookScene);
    if (sceneFound) traceStep(trace, "first scene " + *options.firstBookScene);
  }
  // Also reached after a failed request: the app still starts, and sceneFound stays false to tell
  // the caller.
  if (!options.firstBookScene || !sceneFound) {
    const std::string first = firstSceneFor(platform.device ? platform.device->deviceId() : "", options.build);
    engine::SceneOptions fade;
    fade.effect = "fade";
    fade.time = kFirstSceneFadeMs;
    gotoScene(first, fade);
    traceStep(trace, "first scene " + first);
  }
  gSoundInstructions.clear();
  gGameProgressAudios = {"G_99.mp3", "G_100.mp3"};
  traceStep(trace, "gSoundInstructions gGameProgressAudios gGameWrongAudios");
  return sceneFound;
}

void shutdownApp(AppServices& services) {
  stopCrossSelling();
  services.navigation.reset();
  services.adsSetup.reset();
  // Each bar removes itself while the list still holds it; clearing first would leave nothing to
  // call.
  for (auto& bar : services.sideBars) bar->removeSelf();
  services.sideBars.clear();
  gAdsManager.reset();
  // reset leaves the pointer null, which helpers such as currentBookId in progressmanager.cpp test
  // for, so a late call finds no book instead of a dead object.
  gBookManager.reset();
  gBackButton.reset();
  gProgressManager.reset();
  gUsersManager.reset();
  gSoundHandlers.reset();
  gSoundManager.reset();
  _.reset();
  gConfig.reset();
  stopAnalytics();
  gSoundInstructions.clear();
  gGameProgressAudios.clear();
  // Logging is switched back on, whatever the run had set it to.
  engine::log::setEnabled(true);
}

}  // namespace zendra
