// The back-key router: its scene rules, rules whose target is not part of
// the app, overlays, the "OEM" platform, and which key events it takes.
#include <gtest/gtest.h>

#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/libs/navigationbuttons/devicenavigationbuttonsmanager.h"
#include "engine/native/systemui.h"
#include "engine/system/engine.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

using testing::AppEnvironment;

// Drives the back-key router on a test engine: each test walks through scenes, sends back-key
// events and checks the scene, overlay or recorded system call that results. The fixture sets the
// globals gConfig and gBackButton and registers its scenes as empty ones before it creates the
// router. visit() and back() both run the clock, so a change has time to finish before the next
// step. A scene left out of the constructor's list counts as not part of the app.
struct RouterFixture {
  explicit RouterFixture(const std::vector<std::string>& scenes, bool android = false) {
    gConfig = std::make_unique<Config>("en");
    gBackButton = std::make_unique<BackButton>(1272, 60);
    for (const std::string& name : scenes) {
      env.engine().scenes().registerScene(name, [] { return std::make_unique<engine::Scene>(); });
    }
    // The router gets a plain pointer to systemUi, so systemUi must outlive it. The last argument
    // decides whether the router listens for keys: the last test passes false and finds no
    // callback.
    router = std::make_unique<DeviceNavigationButtonsManager>(&systemUi, android, true);
  }
  // The router goes while env and systemUi still exist, since the body of a destructor runs before
  // the members are destroyed.
  ~RouterFixture() { router.reset(); }
  void visit(const std::string& scene) {
    gotoScene(scene);
    env.advance(100);
  }
  void back() {
    // A real press sends both events. The router acts on the release alone, so the first event
    // must change nothing.
    env.engine().input().keyNow({"back", "down"});
    env.engine().input().keyNow({"back", "up"});
    env.advance(500);
  }
  std::string current() { return env.engine().scenes().currentSceneName(); }

  AppEnvironment env;
  engine::RecordingSystemUi systemUi;
  std::unique_ptr<DeviceNavigationButtonsManager> router;
};

const std::vector<std::string> kAllScenes = {
    "scenes.zrvsplash", "scenes.licensesplash", "scenes.users.selectuser", "scenes.users.takeavatarpicture",
    "scenes.mainmenu", "specialgames.paint.paint", "core.booksystem.scenes.bookscene", "scenes.parentsarea",
    "specialgames.jigsawpuzzles.choosejigsaw", "specialgames.jigsawpuzzles.puzzle", "scenes.submenupopup",
    "scenes.gamecompleted"};

TEST(BackKey, SceneRules) {
  struct Case {
    std::vector<std::string> road;  // visited in order; back is pressed on the last
    std::string after;
  };
  // Where the expected scene is not on the road, a rule and not the history chose it: from
  // licensesplash to mainmenu, back gives selectuser, while the history would give licensesplash.
  const Case cases[] = {
      {{"scenes.zrvsplash", "scenes.licensesplash"}, "scenes.licensesplash"},  // does nothing
      {{"scenes.licensesplash", "scenes.users.selectuser"}, "scenes.licensesplash"},
      {{"scenes.mainmenu", "scenes.users.takeavatarpicture"}, "scenes.users.selectuser"},
      {{"scenes.licensesplash", "scenes.mainmenu"}, "scenes.users.selectuser"},
      {{"scenes.licensesplash", "specialgames.paint.paint"}, "scenes.mainmenu"},
      {{"scenes.mainmenu", "specialgames.jigsawpuzzles.choosejigsaw"}, "scenes.mainmenu"},
      {{"scenes.mainmenu", "specialgames.jigsawpuzzles.puzzle"}, "specialgames.jigsawpuzzles.choosejigsaw"},
      {{"scenes.licensesplash", "scenes.parentsarea"}, "scenes.mainmenu"},
      // The list of a book's activities is not part of the app: back to where
      // the game was opened from.
      {{"scenes.mainmenu", "core.booksystem.scenes.bookscene"}, "scenes.mainmenu"},
      // No rule: the history; with one entry, nothing.
      {{"scenes.zrvsplash"}, "scenes.zrvsplash"},
  };
  for (const Case& c : cases) {
    // A new fixture for each row keeps the scenes of one road out of the history of the next.
    RouterFixture f(kAllScenes);
    for (const std::string& scene : c.road) f.visit(scene);
    f.back();
    EXPECT_EQ(f.current(), c.after) << c.road.back();
  }
}

TEST(BackKey, ARuleWhoseTargetIsNotPartOfTheAppFallsThroughToTheHistory) {
  // No player selection in this app: back on the main menu goes back.
  RouterFixture f({"scenes.licensesplash", "scenes.mainmenu", "specialgames.paint.paint"});
  // The same road ends in selectuser in the table above. Here that scene is not registered, so the
  // previous entry of the history is used.
  f.visit("scenes.licensesplash");
  f.visit("scenes.mainmenu");
  f.back();
  EXPECT_EQ(f.current(), "scenes.licensesplash");
}

TEST(BackKey, AnOverlayIsHiddenAndTheSceneBeneathStays) {
  RouterFixture f(kAllScenes);
  f.visit("scenes.licensesplash");
  f.visit("scenes.mainmenu");
  f.env.engine().scenes().showOverlay("scenes.submenupopup", true);
  f.env.advance(100);
  f.back();
  EXPECT_EQ(f.env.engine().scenes().overlaySceneName(), "");
  // The overlay uses up the whole press. If the main menu's own rule ran as well, the scene would
  // be selectuser.
  EXPECT_EQ(f.current(), "scenes.mainmenu");
}

TEST(BackKey, TheGameCompletedOverlayLeadsToTheMainMenu) {
  RouterFixture f(kAllScenes);
  f.visit("scenes.mainmenu");
  f.visit("core.booksystem.scenes.bookscene");
  f.env.engine().scenes().showOverlay("scenes.gamecompleted", true);
  f.env.advance(100);
  // Unlike the submenu popup, this overlay does not end the matter when it is hidden: the same
  // press must also leave the book scene.
  f.back();
  EXPECT_EQ(f.env.engine().scenes().overlaySceneName(), "");
  EXPECT_EQ(f.current(), "scenes.mainmenu");
}

TEST(BackKey, OnOemEveryBackKeyEndsTheApp) {
  RouterFixture f(kAllScenes);
  // The router already exists at this point, so it has to read the platform when the key arrives
  // and not when it is created.
  gConfig->pPlatform = "OEM";
  f.visit("scenes.licensesplash");
  f.visit("scenes.mainmenu");
  f.back();
  EXPECT_TRUE(f.systemUi.exitRequested());
  // Without "OEM" this road would lead to selectuser, so an unchanged scene shows that the usual
  // rule was skipped.
  EXPECT_EQ(f.current(), "scenes.mainmenu");
}

TEST(BackKey, OnlyTheReleaseOfTheBackKeyIsTaken) {
  RouterFixture f(kAllScenes);
  EXPECT_FALSE(f.router->onKeyEvent({"back", "down"}));
  EXPECT_FALSE(f.router->onKeyEvent({"left", "up"}));
  // No scene has been visited, yet the release is taken: the result tells whether the key was
  // handled, not whether a scene changed.
  EXPECT_TRUE(f.router->onKeyEvent({"back", "up"}));
  EXPECT_TRUE(f.env.engine().input().keyNow({"back", "up"}));
  f.router->destroy();
  // After destroy() the engine finds no taker for the key. The fixture still deletes the router
  // afterwards, so deletion must also work after destroy().
  EXPECT_FALSE(f.env.engine().input().keyNow({"back", "up"}));
}

TEST(BackKey, AndroidKeepsTheSystemBarsLowAndOtherSystemsLeaveThemAlone) {
  {
    // The inner block ends this fixture, with its engine, before the second environment is created
    // below.
    RouterFixture f(kAllScenes, true);
    EXPECT_EQ(f.systemUi.calls, (std::vector<std::string>{"systemBars off"}));
    f.env.advance(8100);
    // One call comes from creation and two more follow within 8100 ms, so the setting is repeated
    // over time and not made just once.
    EXPECT_EQ(f.systemUi.calls.size(), 3u);
  }
  AppEnvironment env;
  engine::RecordingSystemUi systemUi;
  DeviceNavigationButtonsManager router(&systemUi, false, false);
  env.advance(8100);
  EXPECT_TRUE(systemUi.calls.empty());
  EXPECT_FALSE(router.pEventCallback);
  EXPECT_FALSE(env.engine().input().keyNow({"back", "up"}));
}

}  // namespace
}  // namespace zendra
