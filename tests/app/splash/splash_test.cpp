// The two splashes on the virtual clock: what shows when, what sounds, where
// they lead, and what a missing layout does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/scenes/licensesplash.h"
#include "app/scenes/zrvsplash.h"
#include "app/startup/startupharness.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/core/log.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

using testing::AppEnvironment;
using testing::StartupHarness;

// Advances the clock to `at` ms after t0.
void advanceTo(AppEnvironment& env, double t0, double at) {
  // The time still to go is worked out from t0 and not from the last stop, so small overshoots do
  // not add up over a test. With t0 = 300 and the clock at 1000, asking for 1450 advances 750; a
  // time already passed does nothing.
  const double left = t0 + at - env.engine().runtime().now();
  if (left > 0) env.advance(left);
}

// Gives null without a layer or for an unknown id, so a test that reads through the result needs
// the id to be in the layout.
engine::DisplayObjectPtr item(SceneLayer* layer, const std::string& id) {
  if (!layer) return nullptr;
  auto found = layer->getItemById(id);
  return found ? found->first->pDisplayGroup : nullptr;
}

// The files played so far whose path ends with the name.
int plays(AppEnvironment& env, const std::string& name) {
  // The log is not cleared between the checks, so the number is a total since the engine started.
  // A longer ending makes the check stricter: "en/C_0.mp3" also fixes the language folder.
  auto entries = env.engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play);
  return int(std::count_if(entries.begin(), entries.end(), [&](const engine::AudioLogEntry& e) {
    // The size is compared first, because with a shorter path the unsigned subtraction would wrap
    // around.
    return e.file.size() >= name.size() && e.file.compare(e.file.size() - name.size(), name.size(), name) == 0;
  }));
}

// Stands in for the main menu, which the play button opens; like it, it
// removes every hidden scene when it shows.
struct MenuStandIn : engine::Scene {
  void show(const engine::SceneEvent& event) override {
    if (event.phase == "will") manager().removeHidden();
  }
};

struct SplashFixture {
  explicit SplashFixture(std::string language = "en", std::string platform = "android") : app(env.engine()) {
    app.device.localeName = language;
    app.options.platform = platform;
    env.engine().scenes().registerScene("scenes.mainmenu", [] { return std::make_unique<MenuStandIn>(); });
    app.start();
  }
  ZrvSplash* maker() { return dynamic_cast<ZrvSplash*>(env.engine().scenes().getScene("scenes.zrvsplash")); }
  LicenseSplash* title() {
    return dynamic_cast<LicenseSplash*>(env.engine().scenes().getScene("scenes.licensesplash"));
  }
  // Has to stay above app: members are built in the order they are declared, and app is made from
  // this engine.
  AppEnvironment env;
  StartupHarness app;
};

TEST(MakerSplash, Timings) {
  SplashFixture f;
  ASSERT_TRUE(f.app.waitForScene("scenes.zrvsplash"));
  const double t0 = f.env.engine().runtime().now();  // the show's "did"
  ZrvSplash* s = f.maker();
  ASSERT_TRUE(s && s->pLayer);
  EXPECT_EQ(plays(f.env, "zorvane.mp3"), 1);
  EXPECT_FALSE(gBackButton->pDisplayGroup->isVisible);
  // The change is due at 1500 and is looked at 50 ms before and 50 ms after, which proves the time
  // and leaves room for the length of a frame.
  advanceTo(f.env, t0, 1450);
  EXPECT_TRUE(item(s->pLayer.get(), "dragon1")->isVisible);
  EXPECT_FALSE(item(s->pLayer.get(), "dragon2")->isVisible);
  EXPECT_EQ(plays(f.env, "crowd.mp3"), 0);
  advanceTo(f.env, t0, 1550);
  EXPECT_FALSE(item(s->pLayer.get(), "dragon1")->isVisible);
  EXPECT_TRUE(item(s->pLayer.get(), "dragon2")->isVisible);
  EXPECT_EQ(plays(f.env, "crowd.mp3"), 1);
  advanceTo(f.env, t0, 3950);
  EXPECT_FALSE(s->pRegionalLogo->isVisible);
  // At 4000 the logo begins to show while the layer is still there; by 4350 the logo is opaque and
  // the layer is hidden. Checking both moments shows that the two overlap, with no empty screen
  // between them.
  advanceTo(f.env, t0, 4050);
  EXPECT_TRUE(s->pRegionalLogo->isVisible);
  EXPECT_TRUE(s->pLayer->pDisplayGroup->isVisible);
  advanceTo(f.env, t0, 4350);
  EXPECT_DOUBLE_EQ(s->pRegionalLogo->alpha, 1);
  EXPECT_FALSE(s->pLayer->pDisplayGroup->isVisible);
  // Still the same scene 50 ms before the change at 5500, which the next test covers.
  advanceTo(f.env, t0, 5450);
  EXPECT_EQ(f.env.engine().scenes().currentSceneName(), "scenes.zrvsplash");
}

TEST(MakerSplash, EveryLanguageGoesOnToTheTitleSplashAt5500) {
  for (const char* language : {"en", "tr", "es"}) {
    // A new fixture for each language brings a new engine with its own clock, so t0 is taken again
    // each time.
    SplashFixture f(language);
    ASSERT_TRUE(f.app.waitForScene("scenes.zrvsplash"));
    const double t0 = f.env.engine().runtime().now();
    advanceTo(f.env, t0, 3600);
    EXPECT_EQ(f.env.engine().scenes().currentSceneName(), "scenes.zrvsplash") << language;
    advanceTo(f.env, t0, 5550);
    EXPECT_EQ(f.env.engine().scenes().currentSceneName(), "scenes.licensesplash") << language;
    EXPECT_EQ(gBackButton->pHistory.front().scene, "scenes.licensesplash");
  }
}

TEST(MakerSplash, AMissingLayoutBuildsNothing) {
  engine::EngineSettings settings;
  // The resources are pointed at a folder that is not there, so the layout cannot be read. The
  // harness is left out and just this one scene is registered.
  settings.resourceFolder = (std::filesystem::temp_directory_path() / "zendra-no-such-resources").string();
  AppEnvironment env(settings);
  gEngine->scenes().registerScene("scenes.zrvsplash", [] { return std::make_unique<ZrvSplash>(); });
  engine::LogCapture log;
  gEngine->scenes().gotoScene("scenes.zrvsplash");
  // Runs past 5500, when the splash would normally lead on, so a timer that relied on the layout
  // would have fired by now.
  env.advance(6000);
  auto* s = dynamic_cast<ZrvSplash*>(gEngine->scenes().getScene("scenes.zrvsplash"));
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->pLayer);
  EXPECT_TRUE(s->view().children().empty());
  EXPECT_TRUE(log.contains("[ZRV SPLASH] - Error: Login XML file doesn't exist"));
}

struct TitleFixture : SplashFixture {
  explicit TitleFixture(std::string language = "en", std::string platform = "android")
      : SplashFixture(std::move(language), std::move(platform)) {
    // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(app.waitForScene("scenes.licensesplash"));
    // The wait takes in the whole maker splash, so t0 is the moment the title is there and not the
    // start of the app.
    t0 = env.engine().runtime().now();
  }
  engine::DisplayObjectPtr get(const std::string& id) { return item(title()->pLayer.get(), id); }
  double t0 = 0;
};

TEST(TitleSplash, TheEntranceOfTheCharactersAndThePlayButton) {
  TitleFixture f;
  ASSERT_TRUE(f.title() && f.title()->pLayer);
  EXPECT_FALSE(gBackButton->pDisplayGroup->isVisible);
  EXPECT_FALSE(f.get("buttonplay")->isVisible);
  EXPECT_DOUBLE_EQ(f.get("buttonplay")->xScale, 0.001);
  EXPECT_DOUBLE_EQ(f.get("number1")->xScale, 0.0001);
  struct Step {
    double at;  // from "did"
    std::string badge, voice;
  };
  // The three entrances are 1400 ms apart. Each is looked at 50 ms before, when the badge is still
  // tiny and the voice unheard, and 150 ms after, when the badge has its full size, so the growing
  // takes no longer than 150 ms.
  for (const Step& step : {Step{800, "number1", "ES_08_09.mp3"}, Step{2200, "number2", "ES_08_11.mp3"},
                           Step{3600, "number3", "ES_08_04.mp3"}}) {
    advanceTo(f.env, f.t0, step.at - 50);
    EXPECT_DOUBLE_EQ(f.get(step.badge)->xScale, 0.0001) << step.badge;
    EXPECT_EQ(plays(f.env, "en/" + step.voice), 0) << step.voice;
    advanceTo(f.env, f.t0, step.at + 150);
    EXPECT_DOUBLE_EQ(f.get(step.badge)->xScale, 1) << step.badge;
    EXPECT_EQ(plays(f.env, "books/common/speech/en/" + step.voice), 1) << step.voice;
  }
  advanceTo(f.env, f.t0, 4650);
  EXPECT_FALSE(f.get("buttonplay")->isVisible);
  EXPECT_EQ(plays(f.env, "resource/speech/en/C_0.mp3"), 0);
  // The button is due at 4700, between this stop and the one before, and its voice starts together
  // with it.
  advanceTo(f.env, f.t0, 4750);
  EXPECT_TRUE(f.get("buttonplay")->isVisible);
  EXPECT_EQ(plays(f.env, "resource/speech/en/C_0.mp3"), 1);
  advanceTo(f.env, f.t0, 5800);
  EXPECT_NEAR(f.get("buttonplay")->xScale, 1, 1e-9);
  // A second entrance is not started while the button shows.
  f.title()->activateButton();
  // The whole entrance takes 4700 ms up to the voice, so if the call had started it again, the
  // voice would have been counted a second time by now.
  f.env.advance(5000);
  EXPECT_EQ(plays(f.env, "resource/speech/en/C_0.mp3"), 1);
}

TEST(TitleSplash, ThePlayButtonOpensTheMainMenuOnlyOnceItShows) {
  TitleFixture f;
  engine::Point centre{666, 425};
  // Sends real touches to the place of the button instead of calling its callback, so its
  // visibility matters. The 2000 ms afterwards leave time for the button's movement and the change
  // of scene.
  auto tap = [&] {
    f.env.engine().input().touchNow(engine::TouchPhase::Began, centre.x, centre.y);
    f.env.engine().input().touchNow(engine::TouchPhase::Ended, centre.x, centre.y);
    f.env.advance(2000);
  };
  // Together with its wait this ends at about 2000 ms, well before the button shows at 4700, so no
  // part of the tap can meet a visible button.
  tap();  // before it shows
  EXPECT_EQ(f.env.engine().scenes().currentSceneName(), "scenes.licensesplash");
  advanceTo(f.env, f.t0, 6000);
  tap();
  EXPECT_EQ(f.env.engine().scenes().currentSceneName(), "scenes.mainmenu");
}

TEST(TitleSplash, LeavingEndsTheEntranceAndItsVoices) {
  TitleFixture f;
  // Between the first voice at 800 and the second at 2200, so the rest of the entrance is still
  // waiting on the clock when the scene is left.
  advanceTo(f.env, f.t0, 1000);
  gotoScene("scenes.mainmenu");
  f.env.advance(6000);
  EXPECT_EQ(plays(f.env, "ES_08_11.mp3"), 0);
  EXPECT_EQ(plays(f.env, "C_0.mp3"), 0);
}

TEST(TitleSplash, ThePrivacyLinkIsHiddenOnOemAndOpensNothingWithoutTheGate) {
  {
    // The block ends this fixture before the next begins, so two engines never exist at once;
    // globals such as gBackButton belong to one app at a time.
    TitleFixture f("en", "OEM");
    EXPECT_FALSE(f.get("privacypolicy")->isVisible);
  }
  TitleFixture f;
  ASSERT_TRUE(f.get("privacypolicy")->isVisible);
  auto found = f.title()->pLayer->getItemById("privacypolicy");
  auto* button = dynamic_cast<ElasticButtonItem*>(found->first.get());
  ASSERT_TRUE(button && button->pCallback);
  button->pCallback();
  // The harness records addresses instead of opening them. Pressing the link alone must leave that
  // list empty.
  EXPECT_TRUE(f.app.urls.opened.empty());
}

// The gate is no part of the title's first screen: it is built when the
// privacy link first opens it, above everything of the splash, and kept.
TEST(TitleSplash, TheGateIsBuiltWhenThePrivacyLinkFirstOpensIt) {
  TitleFixture f;
  LicenseSplash* title = f.title();
  ASSERT_TRUE(title && title->pLayer);
  EXPECT_EQ(title->pGate, nullptr);
  auto found = title->pLayer->getItemById("privacypolicy");
  auto* link = dynamic_cast<ElasticButtonItem*>(found->first.get());
  ASSERT_TRUE(link && link->pCallback);
  link->pCallback();
  ASSERT_TRUE(title->pGate && title->pGate->pDisplayGroup);
  ParentalGate* gate = title->pGate.get();
  EXPECT_TRUE(gate->pDisplayGroup->isVisible);
  const engine::Group& layer = *title->pLayer->getDisplayGroup();
  ASSERT_FALSE(layer.children().empty());
  // A group draws its children in order, so the last child lies above the others.
  EXPECT_EQ(layer.children().back().get(), gate->pDisplayGroup.get());
  gate->hide();
  link->pCallback();
  // The same address after hiding and opening again shows that the gate was kept and not built a
  // second time.
  EXPECT_EQ(title->pGate.get(), gate);
  EXPECT_TRUE(gate->pDisplayGroup->isVisible);
}

TEST(Twinkle, PopsEveryPeriodAndFades) {
  AppEnvironment env;
  auto star = std::make_shared<engine::Group>();
  env.engine().stage().insert(star);
  const double t0 = env.engine().runtime().now();
  // The period is 7000 and the first delay 1000. The pop takes 100 ms, so it runs from 1000 to
  // 1100, and the later times are counted from its end at 1100.
  startTwinkle(star, {7000, 1000});
  EXPECT_DOUBLE_EQ(star->xScale, kTwinkleHiddenScale);
  advanceTo(env, t0, 950);
  EXPECT_DOUBLE_EQ(star->xScale, kTwinkleHiddenScale);
  advanceTo(env, t0, 1150);
  EXPECT_DOUBLE_EQ(star->xScale, 1);
  // Fades over 40 % of the period, then shows again at full alpha.
  advanceTo(env, t0, 1100 + 1400);
  // 40 % of 7000 is 2800 ms, so 1400 ms after the end of the pop the star is halfway through its
  // fade.
  EXPECT_NEAR(star->alpha, 0.5, 0.05);
  advanceTo(env, t0, 1100 + 2900);
  EXPECT_DOUBLE_EQ(star->alpha, 1);
  // The next pop one period after the last one ended.
  advanceTo(env, t0, 1100 + 7000 + 20);
  // The second pop starts at 1100 + 7000 = 8100; at 8120 it is 20 ms into its 100 ms and the star
  // has not reached its full size.
  EXPECT_LT(star->xScale, 1);
  advanceTo(env, t0, 1100 + 7100 + 100);
  EXPECT_DOUBLE_EQ(star->xScale, 1);
  star->removeSelf();
  env.advance(20000);  // nothing reaches the removed object
}

TEST(Twinkle, TimesAreDrawnFromTheirRanges) {
  // The fixed seed makes the 200 draws the same in every run, so a failure can be repeated.
  engine::Random random(7);
  for (int i = 0; i < 200; ++i) {
    TwinkleTimes t = drawTwinkleTimes(random);
    EXPECT_TRUE(t.period >= 7000 && t.period <= 9000 && t.period == std::floor(t.period));
    EXPECT_TRUE(t.startDelay >= 1000 && t.startDelay <= 15000);
  }
}

}  // namespace
}  // namespace zendra
