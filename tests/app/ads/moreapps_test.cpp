// The more-apps popup and button with the recording web client: which apps
// the popup lists, an id that could name another file, store pages behind
// the parental gate, the button's press and its place on the main menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/moreappsbutton.h"
#include "app/core/libs/crossselling/moreappspopup.h"
#include "app/mainmenu/shellfixture.h"
#include "app/scenes/mainmenu.h"
#include "app/scenes/parentalgate.h"
#include "crossselling_fixture.h"

namespace zendra {
namespace {

using testing::AppSpec;
using testing::appXml;
using testing::CrossSellingFixture;
using testing::moreApps;
using testing::ok;

// Adds access to the more-apps popup and keeps the inherited constructor, so the language is still
// "en" unless a test gives another.
struct PopupFixture : CrossSellingFixture {
  using CrossSellingFixture::CrossSellingFixture;
  // Null while the scene does not exist, because the cast passes a null pointer on; tests that are
  // about opening check it first.
  MoreAppsPopup* popup() {
    return dynamic_cast<MoreAppsPopup*>(env.engine().scenes().getScene(MoreAppsPopup::kName));
  }
  void open(bool gated = true) {
    openMoreAppsPopup(gated);
    advance(50);
  }
  // Asks which overlay is on show, which is not the same as whether the popup's scene object
  // exists.
  bool isOpen() { return env.engine().scenes().overlaySceneName() == MoreAppsPopup::kName; }
};

// Each row changes at most one field besides the id, so a failing id points at one rule: an active
// icon, a store page for the platform, and not being the running app.
TEST(MoreAppsPopup, ListsOnlyAppsWithAnActiveIconAndAStorePageHere) {
  struct Case {
    AppSpec app;
    bool listed;
  };
  const Case cases[] = {
      {{.id = "1"}, true},
      {{.id = "2", .bundle = ""}, true},  // no bundle id: still listed
      {{.id = "3", .iconActive = "0"}, false},
      {{.id = "4", .iconActive = ""}, false},
      {{.id = "5", .store = false}, false},
      {{.id = "6", .bundle = "com.zorvane.zendra"}, false},  // the app itself
      {{.id = "7", .bannerActive = ""}, true},               // the banner does not matter here
  };
  for (const Case& c : cases) {
    // The element goes through the real list reader, so a field lost in reading would show up here
    // too.
    const auto apps = *readMoreAppsList(moreApps({appXml(c.app)}));
    EXPECT_EQ(listedInPopup(*apps[0], "android", "com.zorvane.zendra"), c.listed) << c.app.id;
    // On "OEM" none of these apps is listed, even those that pass on android.
    EXPECT_FALSE(listedInPopup(*apps[0], "OEM", "com.zorvane.zendra")) << c.app.id;
  }
}

TEST(MoreAppsPopup, FillsFromTheListWithoutGapsAndCachesItsIcons) {
  PopupFixture f;
  f.open();
  ASSERT_TRUE(f.popup() && f.popup()->pText);
  EXPECT_EQ(f.popup()->pText->text(), "Loading...");
  ASSERT_TRUE(f.request("zorvane/moreapps/moreappspopup.xml?timestamp"));
  // Compares the complete address: the query is the bare word timestamp, with no value after it.
  EXPECT_EQ(f.request("moreappspopup")->request.url,
            gCrossSelling.contentServer + "zorvane/moreapps/moreappspopup.xml?timestamp");
  // Of the four apps, number 2 has no store page. The entries are therefore 1, 3 and ../x, at the
  // indexes 0, 1 and 2.
  f.answer("moreappspopup", ok(moreApps({appXml({.id = "1"}), appXml({.id = "2", .store = false}),
                                         appXml({.id = "3"}), appXml({.id = "../x"})})));
  // The app without a store page leaves no gap; the one with a bad id is
  // listed without an icon and nothing is downloaded for it.
  ASSERT_EQ(f.popup()->pEntries.size(), 3u);
  // Two entries share a row: the second stands at x 692, and the third is back at 232, 460 further
  // left, on the row at y 240. Had app 2 kept its place, app 3 would not be the one at 692.
  EXPECT_DOUBLE_EQ(f.popup()->pEntries[1]->x, 692);
  EXPECT_DOUBLE_EQ(f.popup()->pEntries[2]->x, 232);
  EXPECT_DOUBLE_EQ(f.popup()->pEntries[2]->y, 240);
  // Only icon1.png and icon3.png were asked for. The id ../x would become part of a file name, so
  // no request is made for it.
  EXPECT_EQ(f.count("icon"), 2);
  EXPECT_EQ(f.request("icon1.png")->fileName, "moreapp-1.png");
  f.answer("icon1.png", ok("png"));
  // A failed icon must not cost the entry or disturb its neighbours: app 3 stays listed, just
  // without a picture.
  f.answer("icon3.png", testing::failed());
  EXPECT_TRUE(f.popup()->pEntries[0]->findByName("icon"));
  EXPECT_FALSE(f.popup()->pEntries[1]->findByName("icon"));
  EXPECT_TRUE(std::filesystem::exists(f.temporary() / "moreapp-1.png"));
}

TEST(MoreAppsPopup, AStorePageOpensOnlyBehindTheGateUnlessAGrownUpOpenedIt) {
  for (bool gated : {true, false}) {
    PopupFixture f;
    f.open(gated);
    f.answer("moreappspopup", ok(moreApps({appXml({.id = "1"})})));
    ASSERT_EQ(f.popup()->pEntries.size(), 1u);
    // Fires the entry's tap handlers directly, so neither touch positions nor timing play a part
    // here.
    f.popup()->pEntries[0]->tap().dispatch({});
    if (!gated) {
      EXPECT_EQ(f.app.urls.opened, std::vector<std::string>{"https://play.test/1"});
      continue;
    }
    EXPECT_TRUE(f.app.urls.opened.empty());
    ParentalGate* gate = f.popup()->pLinks->gate();
    ASSERT_TRUE(gate);
    // Typing the gate's own solution digit by digit is what lets the link through. The address is
    // opened within the last call, with no frame needed in between.
    for (int digit : gate->pSolution) gate->onTapButton(digit);
    EXPECT_EQ(f.app.urls.opened, std::vector<std::string>{"https://play.test/1"});
  }
}

TEST(MoreAppsPopup, TheBackKeyClosesItAndCancelsWhatIsStillOnItsWay) {
  PopupFixture f;
  // The request for the list is deliberately left unanswered, so there is something to cancel when
  // the popup closes.
  f.open();
  ASSERT_TRUE(f.isOpen());
  f.env.engine().input().injectKey("back", "down");
  f.env.engine().input().injectKey("back", "up");
  f.advance(600);
  EXPECT_FALSE(f.isOpen());
  EXPECT_TRUE(f.request("moreappspopup")->cancelled);
  // Nothing may still be waiting, or an answer could arrive for a popup that has gone.
  EXPECT_EQ(f.web().pending(), 0u);
}

TEST(MoreAppsButton, StaysHiddenWithoutTheListAndOpensThePopupAfterARelease) {
  // A touch that the system cancels must behave like a released one, otherwise the button would
  // stay squeezed and the popup would not open.
  for (auto phase : {engine::TouchPhase::Ended, engine::TouchPhase::Cancelled}) {
    PopupFixture f;
    auto button = MoreAppsButton::create(f.scene().view());
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->pDisplayGroup->isVisible);
    // 80 units in from the right and bottom edges of the visible screen.
    EXPECT_DOUBLE_EQ(button->pDisplayGroup->x, 1332 - 80);
    EXPECT_DOUBLE_EQ(button->pDisplayGroup->y, 960 - 80);
    ASSERT_TRUE(f.request("zorvane/moreapps/moreappsbutton.xml?a=timestamp"));
    f.answer("moreappsbutton", testing::failed());
    EXPECT_FALSE(button->pDisplayGroup->isVisible);

    // The handler is called directly, so it runs even though the button is hidden. Pressing
    // squeezes it unevenly, to 0.8 in width and 0.7 in height.
    button->onButtonTouch({engine::TouchPhase::Began});
    EXPECT_DOUBLE_EQ(button->pDisplayGroup->xScale, 0.8);
    EXPECT_DOUBLE_EQ(button->pDisplayGroup->yScale, 0.7);
    button->onButtonTouch({phase});
    // The popup waits for a short delay after the release: it is still closed after 150 ms and
    // open by 250 ms.
    f.advance(150);
    EXPECT_FALSE(f.isOpen());
    f.advance(100);
    EXPECT_TRUE(f.isOpen());
  }
}

TEST(MoreAppsButton, OneAppIsShownAgainFromTheCacheEveryTwoSeconds) {
  PopupFixture f;
  auto button = MoreAppsButton::create(f.scene().view(), 100, 200);
  EXPECT_DOUBLE_EQ(button->pDisplayGroup->x, 100);
  f.answer("moreappsbutton", ok(moreApps({appXml({.id = "4"})})));
  // The button stores its pictures as "4.png" while the popup uses names like "moreapp-1.png", so
  // the two do not overwrite each other's files.
  EXPECT_EQ(f.request("i4.png")->fileName, "4.png");
  f.answer("i4.png", ok("png"));
  ASSERT_TRUE(button->pIcon);
  EXPECT_TRUE(button->pDisplayGroup->isVisible);
  // Kept for comparison: with a single app in the list the next turn shows the same app, but as a
  // newly made icon.
  const auto first = button->pIcon;
  f.advance(MoreAppsButton::kNextIconMs + 50);
  EXPECT_NE(button->pIcon, first);
  // Still one download after two showings, so the second icon came from the stored file.
  EXPECT_EQ(f.count("i4.png"), 1);
  button.reset();
  f.advance(MoreAppsButton::kNextIconMs + 50);  // nothing runs after the end
}

TEST(MoreAppsButton, NoneOnOemOrWithCrossPromotionOff) {
  PopupFixture f;
  gConfig->pPlatform = "OEM";
  EXPECT_FALSE(MoreAppsButton::create(f.scene().view()));
  // Back to a platform that has the button, so that the switch alone can explain the second
  // refusal.
  gConfig->pPlatform = "android";
  gConfig->pCrossPromotionEnabled = false;
  EXPECT_FALSE(MoreAppsButton::create(f.scene().view()));
}

TEST(MoreAppsButton, TheMainMenuPlacesItAndRemovesItWhenItLeaves) {
  testing::ShellFixture f;
  f.open(MainMenu::kName);
  ASSERT_TRUE(pMoreAppsButton);
  EXPECT_TRUE(pMoreAppsButton->pDisplayGroup->parent());
  // A bare scene to go to. The main menu is first hidden and then taken out by removeHidden(), and
  // the test looks for the button's end only after both.
  f.env.engine().scenes().registerScene("test.other", [] { return std::make_unique<engine::Scene>(); });
  zendra::gotoScene("test.other");
  f.app.waitForScene("test.other");
  f.env.engine().scenes().removeHidden();
  EXPECT_FALSE(pMoreAppsButton);
}

}  // namespace
}  // namespace zendra
