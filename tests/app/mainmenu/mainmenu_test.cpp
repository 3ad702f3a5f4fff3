// The main menu: pending one-game starts, the popup for several games, the
// mascot's stains and loop, the back button, the back key and the calls to
// screens this build does not have.
#include <gtest/gtest.h>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/scenes/mainmenu.h"
#include "app/scenes/submenupopup.h"
#include "engine/core/log.h"
#include "app/mainmenu/shellfixture.h"

namespace zendra {
namespace {

using testing::kBookScene;
using testing::ShellFixture;

// Where the layout puts the buttons the tests press.
constexpr engine::Point kOneGame{166, 300};      // button_tellbasics1
constexpr engine::Point kSeveralGames{566, 300};  // button_paintarea1, "#fbdf06"
constexpr engine::Point kPaintStudio{1166, 500};  // button_paintfree2

struct MenuFixture : ShellFixture {
  MenuFixture() { open(MainMenu::kName); }
  MainMenu* menu() { return dynamic_cast<MainMenu*>(env.engine().scenes().getScene(MainMenu::kName)); }
  void tap(engine::Point at) { ShellFixture::tap(at.x, at.y); }
  std::vector<engine::Color> stains() {
    std::vector<engine::Color> colours;
    auto mibbet = menu()->pMibbet.lock();
    for (int index : menu()->pStains) colours.push_back(mibbet->getSkeleton()->slots()[std::size_t(index)].color);
    return colours;
  }
};

TEST(MainMenu, ASecondTapOnAOneGameActivityRestartsThePendingStart) {
  MenuFixture f;
  f.tap(kOneGame);
  f.env.advance(400);
  f.tap(kOneGame);
  const double t1 = f.now();
  f.advanceTo(t1, 650);
  EXPECT_TRUE(f.ads->requests.empty());
  f.advanceTo(t1, 750);
  EXPECT_EQ(f.ads->requests, std::vector<std::string>{"interstitial/startgame"});
  ASSERT_TRUE(f.app.waitForScene(kBookScene));
  EXPECT_EQ(gBookManager->getCurrentSceneName(), "zendra_tellbasics1_1");
  EXPECT_EQ(f.ads->requests.size(), 1u);
}

TEST(MainMenu, ASeveralGamesActivityCancelsAPendingStartAndOpensThePopup) {
  MenuFixture f;
  f.tap(kOneGame);
  f.env.advance(300);
  f.tap(kSeveralGames);
  f.env.advance(2000);
  EXPECT_EQ(f.overlay(), SubmenuPopup::kName);
  EXPECT_EQ(f.current(), MainMenu::kName);
  EXPECT_TRUE(f.ads->requests.empty());
}

TEST(MainMenu, OnlyASeveralGamesActivityPaintsTheStains) {
  MenuFixture f;
  ASSERT_EQ(f.menu()->pStains.size(), MainMenu::stainSlots().size());
  for (const engine::Color& c : f.stains()) EXPECT_EQ(c, (engine::Color{1, 1, 1, 0}));
  f.tap(kOneGame);
  // Without an ads manager the easel opens nothing, so the menu stays.
  auto ads = std::move(gAdsManager);
  f.tap(kPaintStudio);
  gAdsManager = std::move(ads);
  for (const engine::Color& c : f.stains()) EXPECT_EQ(c.a, 0);
  f.tap(kSeveralGames);
  f.env.advance(1000);  // the skeleton's frames keep the colour
  const engine::Color yellow = hex2rgb("#fbdf06");
  for (const engine::Color& c : f.stains()) EXPECT_EQ(c, yellow);
}

TEST(MainMenu, TheMascotSwitchesOnlyOnDrawsOfSevenToTen) {
  MenuFixture f;
  MainMenu* menu = f.menu();
  int changes = 0, stays = 0;
  for (int check = 0; check < 12; ++check) {
    // The check draws first thing, so a copy of the generator foretells it.
    engine::Random predicted = f.env.engine().runtime().random();
    const bool change = predicted.range(1, 10) > 6;
    const bool painting = menu->pPainting;
    const std::string before = menu->pMibbet.lock()->getCurrentAnimation(0);
    const double t = f.now();
    menu->animateMibbet();
    EXPECT_EQ(menu->pPainting, change ? !painting : painting) << "check " << check;
    EXPECT_EQ(menu->pMibbet.lock()->getCurrentAnimation(0),
              change ? (painting ? "paintFinish" : "paintStart") : before);
    change ? ++changes : ++stays;
    // The next check comes 6000 ms after a change and 3000 ms otherwise.
    const engine::TimerId next = *menu->pMascotTimer;
    const double delay = change ? MainMenu::kMascotAfterChangeMs : MainMenu::kMascotMs;
    f.advanceTo(t, delay - 50);
    EXPECT_EQ(*menu->pMascotTimer, next) << "check " << check;
    f.advanceTo(t, delay + 50);
    EXPECT_NE(*menu->pMascotTimer, next) << "check " << check;
  }
  EXPECT_GT(changes, 0);
  EXPECT_GT(stays, 0);
}

TEST(MainMenu, TheBackButtonIsHiddenWhileTheMenuLives) {
  MenuFixture f;
  ASSERT_TRUE(gBackButton && gBackButton->pDisplayGroup);
  EXPECT_FALSE(gBackButton->pDisplayGroup->isVisible);
  gBookManager->gotoScene("zendra_tellbasics1_1");
  ASSERT_TRUE(f.app.waitForScene(kBookScene));
  EXPECT_EQ(f.env.engine().scenes().getScene(MainMenu::kName), nullptr);
  EXPECT_TRUE(gBackButton->pDisplayGroup->isVisible);
}

TEST(MainMenu, TheEaselOpensThePaintStudioAfterAnInterstitial) {
  MenuFixture f;
  f.tap(kPaintStudio);
  f.env.advance(1000);
  ASSERT_FALSE(f.ads->requests.empty());
  EXPECT_EQ(f.ads->requests.front(), "interstitial/startgame");
  EXPECT_EQ(f.current(), MainMenu::kPaintStudio);
  EXPECT_TRUE(f.overlay().empty());
}

TEST(MainMenu, WithoutAnAdsManagerNoActivityStarts) {
  MenuFixture f;
  gAdsManager.reset();
  f.tap(kOneGame);
  f.env.advance(2000);
  EXPECT_EQ(f.current(), MainMenu::kName);
}

TEST(MainMenu, TheBackKeyOpensThePlayerSelectionAndTheHistoryStaysForTheBackButton) {
  // The player selection is the menu's fixed parent; the history is walked
  // by the back button where no fixed parent applies.
  MenuFixture f;
  ASSERT_GE(gBackButton->pHistory.size(), 2u);
  const std::string before = gBackButton->pHistory[1].scene;
  f.back();
  ASSERT_TRUE(f.app.waitForScene("scenes.users.selectuser"));
  ASSERT_GE(gBackButton->pHistory.size(), 2u);
  EXPECT_EQ(gBackButton->pHistory[1].scene, MainMenu::kName);
}

}  // namespace
}  // namespace zendra
