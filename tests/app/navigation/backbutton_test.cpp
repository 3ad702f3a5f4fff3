/*
 * Checks the back button's history and its way back through scenes that record the params they are
 * shown with. The tests fill the history either directly with addHistory or by travelling with
 * gotoScene, then read pHistory, newest entry first, and the current scene. The way back starts
 * with an injected touch, which plays a spring before the scene changes, or with doAction, which
 * skips the touch. Both need engine time to pass before the result can be read.
 */
#include "app/core/libs/navigationbuttons/backbutton.h"

#include <gtest/gtest.h>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

using testing::AppEnvironment;

// Remembers the params each showing of a scene got.
struct Shown {
  // Scene name and params, in the order of showing.
  std::vector<std::pair<std::string, nlohmann::json>> shows;
};

// The scene manager creates these scenes through a factory, so the record lives outside them in
// the fixture and is reached by reference.
class RecordingScene : public engine::Scene {
 public:
  explicit RecordingScene(Shown& shown) : shown_(shown) {}
  void show(const engine::SceneEvent& e) override {
    // A showing reports more than one phase; taking only "did" records it once, when the scene has
    // arrived.
    if (e.phase == "did") shown_.shows.emplace_back(name(), e.params);
  }

 private:
  Shown& shown_;
};

class BackButtonTest : public ::testing::Test {
 protected:
  // The members, and with them the engine, exist before this body runs, so the scenes can be
  // registered here. They come before any travel because gotoScene names them.
  BackButtonTest() {
    gSoundHandlers = std::make_unique<SoundHandlers>();
    gSoundHandlers->load();
    for (const char* name : {"scenes.zrvsplash", "scenes.titlesplash", "scenes.mainmenu", "scenes.loading",
                             "book.game", "s1", "s2", "s3", "s4", "s5", "s6", "scenes.reload"}) {
      env_.engine().scenes().registerScene(name, [this] { return std::make_unique<RecordingScene>(shown_); });
    }
    gBackButton = std::make_unique<BackButton>(1332 - 60, 60);
  }

  std::vector<std::string> history() const {
    std::vector<std::string> names;
    for (const auto& e : gBackButton->pHistory) names.push_back(e.scene);
    return names;
  }

  // The 400 ms outlast the longest transition used here, a fade of 300 ms, so the next step starts
  // from a settled scene. With record false the scene is shown but the history stays as it was.
  void go(const std::string& scene, std::optional<engine::SceneOptions> options = std::nullopt, bool record = true) {
    gotoScene(scene, options, record);
    env_.advance(400);
  }

  // Each half of the touch gets its own frame. On return the spring is still running, so the
  // caller has to advance the time before looking for a new scene.
  void pressBack() {
    auto& input = env_.engine().input();
    input.injectTouch(engine::TouchPhase::Began, gBackButton->pDisplayGroup->x, gBackButton->pDisplayGroup->y);
    env_.engine().runtime().step();
    input.injectTouch(engine::TouchPhase::Ended, gBackButton->pDisplayGroup->x, gBackButton->pDisplayGroup->y);
    env_.engine().runtime().step();
  }

  std::string current() { return env_.engine().scenes().currentSceneName(); }

  AppEnvironment env_;
  Shown shown_;
};

TEST_F(BackButtonTest, LiesOnTheTopLayerAtItsPlace) {
  auto& button = *gBackButton->pDisplayGroup;
  EXPECT_EQ(button.parent(), &env_.engine().stage().topLayer());
  EXPECT_DOUBLE_EQ(button.x, 1272);
  EXPECT_DOUBLE_EQ(button.y, 60);
  EXPECT_DOUBLE_EQ(button.width(), 112);
  EXPECT_DOUBLE_EQ(button.height(), 101);
  // The correction moves the button left as it is built: 1624 - 60 - 146 puts it at 1418.
  gWideScreenCorrection = 146;
  BackButton wide(1624 - 60, 60);
  EXPECT_DOUBLE_EQ(wide.pDisplayGroup->x, 1624 - 60 - 146);
  wide.destroy();
  EXPECT_EQ(wide.pDisplayGroup, nullptr);
}

TEST_F(BackButtonTest, KeepsTheFourNewestAndTheOldestForGood) {
  // At s6 the four newest are s6 to s3, s1 stays as the oldest, and s2 drops out between them.
  // Adding s2 again pushes out s3 in the same way, never s1.
  for (const char* s : {"s1", "s2", "s3", "s4", "s5", "s6"}) gBackButton->addHistory(s, std::nullopt);
  EXPECT_EQ(history(), (std::vector<std::string>{"s6", "s5", "s4", "s3", "s1"}));
  gBackButton->addHistory("s2", std::nullopt);
  EXPECT_EQ(history(), (std::vector<std::string>{"s2", "s6", "s5", "s4", "s1"}));
}

TEST_F(BackButtonTest, SkipsRepeatsAndLoadingScenes) {
  engine::SceneOptions first;
  first.effect = "fade";
  engine::SceneOptions second;
  second.effect = "crossFade";
  gBackButton->addHistory("s1", first);
  gBackButton->addHistory("s1", second);
  gBackButton->addHistory("scenes.loading", std::nullopt);
  gBackButton->addHistory("bookloadingscene", std::nullopt);
  EXPECT_EQ(history(), std::vector<std::string>{"s1"});
  // The repeated s1 is dropped as a whole, so its crossFade does not replace the fade.
  EXPECT_EQ(gBackButton->pHistory[0].params->effect, "fade") << "the newest entry keeps its options";
}

TEST_F(BackButtonTest, BackFromAGameReturnsToTheMainMenuWithItsOptions) {
  engine::SceneOptions fade;
  fade.effect = "fade";
  fade.time = 300;
  go("scenes.zrvsplash", fade);
  go("scenes.titlesplash");
  engine::SceneOptions menu;
  menu.effect = "crossFade";
  menu.time = 200;
  menu.params = {{"from", "title"}};
  go("scenes.mainmenu", menu);
  go("scenes.loading");
  go("book.game");
  EXPECT_EQ(history(), (std::vector<std::string>{"book.game", "scenes.mainmenu", "scenes.titlesplash",
                                                 "scenes.zrvsplash"}));
  // The menu was already shown once with the same params, so the count proves that the record read
  // below comes from a new showing.
  std::size_t shows = shown_.shows.size();
  pressBack();
  env_.advance(650);
  EXPECT_EQ(current(), "book.game") << "not before the spring ends";
  env_.advance(500);
  EXPECT_EQ(current(), "scenes.mainmenu");
  EXPECT_DOUBLE_EQ(gBackButton->pDisplayGroup->xScale, 1);
  EXPECT_EQ(history(), (std::vector<std::string>{"scenes.mainmenu", "scenes.titlesplash", "scenes.zrvsplash"}));
  ASSERT_GT(shown_.shows.size(), shows);
  EXPECT_EQ(shown_.shows.back().first, "scenes.mainmenu");
  EXPECT_EQ(shown_.shows.back().second["from"], "title");
  // The menu's entry keeps its options after the return, so it is still complete for a later way
  // back.
  ASSERT_TRUE(gBackButton->pHistory[0].params);
  EXPECT_EQ(gBackButton->pHistory[0].params->effect, "crossFade");
  int taps = 0;
  for (const auto& e : env_.engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play)) {
    taps += e.file.find("sound/tap.mp3") != std::string::npos;
  }
  EXPECT_EQ(taps, 1);
}

// The only entry is the current scene itself, so there is nothing to go back to, and the entry
// must not be removed.
TEST_F(BackButtonTest, WithOneEntryItOnlySprings) {
  go("scenes.mainmenu");
  pressBack();
  env_.advance(1500);
  EXPECT_EQ(current(), "scenes.mainmenu");
  EXPECT_EQ(history(), std::vector<std::string>{"scenes.mainmenu"});
  EXPECT_DOUBLE_EQ(gBackButton->pDisplayGroup->xScale, 1);
  EXPECT_DOUBLE_EQ(gBackButton->pDisplayGroup->yScale, 1);
}

// The history does not know the unrecorded scene. Going back removes the newest entry, s2, and
// shows the one below it, so from the reload the way leads to s1 and not to s2.
TEST_F(BackButtonTest, AnUnrecordedSceneIsLeftForTheEntryBeforeTheLastRecordedOne) {
  go("s1");
  go("s2");
  go("scenes.reload", std::nullopt, false);
  EXPECT_EQ(history(), (std::vector<std::string>{"s2", "s1"}));
  gBackButton->doAction();
  env_.advance(400);
  EXPECT_EQ(current(), "s1");
  EXPECT_EQ(history(), std::vector<std::string>{"s1"});
}

// Only a repeat of the newest entry is skipped. Here the reload lies between the two visits, so s1
// is held twice, and going back removes just the upper one.
TEST_F(BackButtonTest, ASceneReachedThroughTheReloadGoesBackToItself) {
  go("s1");
  go("scenes.reload");
  go("s1");
  gBackButton->doAction();
  env_.advance(400);
  EXPECT_EQ(current(), "scenes.reload");
  EXPECT_EQ(history(), (std::vector<std::string>{"scenes.reload", "s1"}));
}

TEST_F(BackButtonTest, SwallowsTouchesAndTaps) {
  int beneath = 0;
  // The rectangle lies on the stage at the button's own centre and is larger than the button, so a
  // touch let through would reach it.
  auto under = engine::make<engine::Rect>(&env_.engine().stage(), 1272, 60, 300, 300);
  under->touch().add([&](const engine::TouchEvent&) { return ++beneath, true; });
  under->tap().add([&](const engine::TapEvent&) { return ++beneath, true; });
  pressBack();
  env_.advance(1000);
  EXPECT_EQ(beneath, 0);
}

}  // namespace
}  // namespace zendra
