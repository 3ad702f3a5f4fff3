// The game-choice popup: which game starts, cups of the current player,
// the layouts by number of games, the voice heard once and the back key.
#include <gtest/gtest.h>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/scenes/mainmenu.h"
#include "app/scenes/submenupopup.h"
#include "engine/core/log.h"
#include "app/mainmenu/shellfixture.h"

namespace zendra {
namespace {

using testing::kBookScene;
using testing::ShellFixture;

// Scenes the bundled book holds, so that a start can be seen to arrive.
const std::vector<std::string> kGames = {"zendra_welcome", "zendra_playground", "zendra_tellbasics1_1"};

// Constructing the fixture opens the main menu and shows the popup over it, so a test starts with
// the buttons ready to press. The games can be replaced to try other layouts.
struct PopupFixture : ShellFixture {
  explicit PopupFixture(const std::vector<std::string>& games = kGames) {
    open(MainMenu::kName);
    showPopup(games);
  }
  void showPopup(const std::vector<std::string>& games) {
    engine::OverlayOptions options;
    options.isModal = true;
    // No show transition runs, so the 100 ms advanced below are enough before a test reads the
    // card and its buttons.
    options.time = 0;
    options.params = {{"gameNames", games}, {"color", "#11a0db"}, {"recover", false}};
    env.engine().scenes().showOverlay(SubmenuPopup::kName, options);
    env.advance(100);
  }
  // Looks the scene up on each call, because a test may hide the popup and show it again, which
  // would leave an earlier pointer stale. The cast gives null when the scene found is of another
  // type.
  SubmenuPopup* popup() {
    return dynamic_cast<SubmenuPopup*>(env.engine().scenes().getScene(SubmenuPopup::kName));
  }
  // A tap on the centre of the n-th game button (from 0).
  void press(std::size_t n) {
    // The button's own origin is turned into content coordinates, so the tap still lands when the
    // card is moved or scaled. An index past the last button throws from at().
    const engine::Point at = popup()->pButtons.at(n).second->localToContent({0, 0});
    tap(at.x, at.y);
  }
  void tapClose() {
    // The card's origin is its centre. The close button's right edge lies 130 inside the card's
    // right edge and its middle 160 below the top, so taking off half its width gives its centre.
    const engine::Point at = popup()->pCard->localToContent(
        {SubmenuPopup::kCardWidth / 2 - SubmenuPopup::kCloseWidth / 2 - 130, -SubmenuPopup::kCardHeight / 2 + 160});
    tap(at.x, at.y);
  }
};

TEST(SubmenuPopup, OnlyTheLastGameReleasedStarts) {
  PopupFixture f;
  f.press(0);
  f.env.advance(300);
  f.press(1);
  // The wait is measured from the second release. At 950 ms after it the first release is at least
  // 1250 ms old, so a start left over from the first press would already have made a request.
  const double released = f.now();
  f.advanceTo(released, 950);
  EXPECT_TRUE(f.ads->requests.empty());
  ASSERT_TRUE(f.app.waitForScene(kBookScene));
  EXPECT_EQ(gBookManager->getCurrentSceneName(), "zendra_playground");
  // Comparing the whole list also shows that the first press added no request of its own.
  EXPECT_EQ(f.ads->requests, std::vector<std::string>{"interstitial/startgame"});
  EXPECT_TRUE(f.overlay().empty());
}

TEST(SubmenuPopup, ClosingWithinASecondOfAReleaseStartsNoGame) {
  PopupFixture f;
  f.press(2);
  f.env.advance(500);
  f.back();  // the back key hides the popup and leaves the menu beneath
  // Far longer than the second a release waits, so a start that outlived the popup would show up
  // here.
  f.env.advance(2000);
  EXPECT_TRUE(f.overlay().empty());
  EXPECT_EQ(f.current(), MainMenu::kName);
  EXPECT_TRUE(f.ads->requests.empty());
}

TEST(SubmenuPopup, TheCloseButtonHidesThePopup) {
  PopupFixture f;
  f.tapClose();
  f.env.advance(1500);
  EXPECT_TRUE(f.overlay().empty());
  EXPECT_EQ(f.current(), MainMenu::kName);
}

TEST(SubmenuPopup, PressingCloseCancelsAWaitingStartAtOnce) {
  // The close button springs for a second before the popup closes; a game
  // released shortly before must not start in that second.
  for (double gap : {100.0, 500.0, 850.0}) {
    // Each gap gets its own menu and popup. At 850 ms the waiting start is due about 150 ms after
    // the tap on close, while the button still springs, so cancelling only when the popup finally
    // hides would be too late.
    PopupFixture f;
    f.press(1);
    f.env.advance(gap);
    f.tapClose();
    f.env.advance(2500);
    EXPECT_TRUE(f.ads->requests.empty()) << gap << " ms";
    EXPECT_TRUE(f.overlay().empty()) << gap << " ms";
    EXPECT_EQ(f.current(), MainMenu::kName) << gap << " ms";
  }
}

TEST(SubmenuPopup, AGameReleasedAfterCloseStillStarts) {
  PopupFixture f;
  f.tapClose();
  f.env.advance(300);
  // Close drops only a start that is already waiting. This release comes 300 ms later, so it is a
  // new start and has to go through.
  f.press(1);
  ASSERT_TRUE(f.app.waitForScene(kBookScene));
  EXPECT_EQ(gBookManager->getCurrentSceneName(), "zendra_playground");
}

TEST(SubmenuPopup, TheCardFitsShortScreensWithItsCloseButton) {
  struct Case {
    int screenWidth, screenHeight;
    double contentWidth, contentHeight;
    double scale;
  };
  // With content heights of 923 and 960 the card keeps its full size; at 750 it shrinks to 750 /
  // kFitHeight.
  for (const Case& c : {Case{1332, 960, 1280, 923, 1}, Case{1024, 768, 1280, 960, 1},
                        Case{1334, 750, 1334, 750, 750.0 / SubmenuPopup::kFitHeight}}) {
    // The screen and content sizes must be in the settings before the engine is built, so this
    // test sets up its own environment instead of using the fixture.
    engine::EngineSettings settings;
    settings.screenWidth = c.screenWidth;
    settings.screenHeight = c.screenHeight;
    settings.contentWidth = c.contentWidth;
    settings.contentHeight = c.contentHeight;
    testing::AppEnvironment env(settings);
    testing::StartupHarness app(env.engine());
    app.start();
    zendra::gotoScene(MainMenu::kName);
    ASSERT_TRUE(app.waitForScene(MainMenu::kName));
    engine::OverlayOptions options;
    options.isModal = true;
    options.time = 0;
    options.params = {{"gameNames", kGames}, {"recover", false}};
    env.engine().scenes().showOverlay(SubmenuPopup::kName, options);
    env.advance(100);
    auto* popup = dynamic_cast<SubmenuPopup*>(env.engine().scenes().getScene(SubmenuPopup::kName));
    ASSERT_TRUE(popup && popup->pCard);
    EXPECT_NEAR(popup->pCard->xScale, c.scale, 1e-9) << c.screenWidth << "x" << c.screenHeight;
    // The close button's top corner stays on the screen.
    const auto& area = env.engine().stage().contentArea();
    // This is the button's top right corner. Going through localToContent takes the card's scale
    // into account.
    const engine::Point top = popup->pCard->localToContent(
        {SubmenuPopup::kCardWidth / 2 - 130, -SubmenuPopup::kCardHeight / 2 + 160 - SubmenuPopup::kCloseHeight / 2});
    EXPECT_GE(top.y, area.screenOriginY()) << c.screenWidth << "x" << c.screenHeight;
  }
}

TEST(SubmenuPopup, ACupMarksTheGamesTheCurrentPlayerHasCompleted) {
  PopupFixture f;
  const int me = gProgressManager->pCurrentUser.id;
  gProgressManager->completeGame(me, "zendra", "zendra_welcome", 2);
  gProgressManager->completeGame(me + 1, "zendra", "zendra_playground", 1);
  // The open popup was built before these games were completed, so it is hidden and shown again to
  // pick up the new cups.
  f.env.engine().scenes().hideOverlay("", 0);
  f.showPopup(kGames);
  const auto& buttons = f.popup()->pButtons;
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].second->numChildren(), 2u);  // picture and cup
  EXPECT_EQ(buttons[1].second->numChildren(), 1u);  // only another player won it
  EXPECT_EQ(buttons[2].second->numChildren(), 1u);
}

TEST(SubmenuPopup, ButtonsStandWhereTheLayoutForTheirNumberSays) {
  struct Case {
    std::size_t games;
    std::size_t buttons;
    bool logged;
  };
  for (const Case& c : {Case{2, 2, false}, Case{3, 3, false}, Case{4, 4, false}, Case{6, 4, true}}) {
    std::vector<std::string> games;
    for (std::size_t i = 0; i < c.games; ++i) games.push_back("zendra_paintarea1_" + std::to_string(i + 1));
    // The capture has to exist before the fixture, because the popup is built, and the warning
    // logged, inside the fixture's constructor.
    engine::LogCapture log;
    PopupFixture f(games);
    const auto& buttons = f.popup()->pButtons;
    ASSERT_EQ(buttons.size(), c.buttons) << c.games << " games";
    EXPECT_EQ(log.contains("the rest are left out"), c.logged) << c.games << " games";
    const auto& places = SubmenuPopup::positionsFor(c.games);
    // Only distances from the first button are compared, so the check does not depend on where the
    // layout's origin lies inside the card.
    for (std::size_t i = 1; i < buttons.size(); ++i) {
      EXPECT_DOUBLE_EQ(buttons[i].second->x - buttons[0].second->x, places[i].x - places[0].x);
      EXPECT_DOUBLE_EQ(buttons[i].second->y - buttons[0].second->y, places[i].y - places[0].y);
    }
  }
  EXPECT_EQ(SubmenuPopup::positionsFor(4).front().x, 754);
  EXPECT_EQ(SubmenuPopup::positionsFor(3).front().x, 881);
}

TEST(SubmenuPopup, TheVoicePlaysOnceUntilTheMarksAreCleared) {
  PopupFixture f;
  EXPECT_EQ(f.plays(SubmenuPopup::kVoice), 1);
  f.env.engine().scenes().hideOverlay("", 0);
  f.showPopup(kGames);
  EXPECT_EQ(f.plays(SubmenuPopup::kVoice), 1);
  // This is the record of voices already heard. Showing the popup again left the count at 1; once
  // the record is empty, the next showing plays the voice a second time.
  gSoundInstructions.clear();
  f.env.engine().scenes().hideOverlay("", 0);
  f.showPopup(kGames);
  EXPECT_EQ(f.plays(SubmenuPopup::kVoice), 2);
}

TEST(SubmenuPopup, TheCardGrowsFromTheTappedButton) {
  ShellFixture f;
  f.open(MainMenu::kName);
  f.tap(566, 300);  // button_paintarea1
  // At 50 ms the card has not begun to grow: it still stands at the tapped button's x with its
  // starting scale, and the voice has not played.
  f.env.advance(50);
  SubmenuPopup* popup = dynamic_cast<SubmenuPopup*>(f.env.engine().scenes().getScene(SubmenuPopup::kName));
  ASSERT_TRUE(popup && popup->pCard);
  EXPECT_NEAR(popup->pCard->x, 566, 1);
  EXPECT_NEAR(popup->pCard->xScale, SubmenuPopup::kGrowFromScale, 1e-9);
  EXPECT_EQ(f.plays(SubmenuPopup::kVoice), 0);
  f.env.advance(SubmenuPopup::kGrowDelayMs + SubmenuPopup::kGrowMs + 100);
  EXPECT_NEAR(popup->pCard->x, 666, 1e-6);
  EXPECT_NEAR(popup->pCard->xScale, 1, 1e-9);
  EXPECT_EQ(f.plays(SubmenuPopup::kVoice), 1);
  EXPECT_EQ(popup->pButtons.size(), 4u);
}

}  // namespace
}  // namespace zendra
