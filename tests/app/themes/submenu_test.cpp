// The world map of a theme: each book drawn from its own progress, the
// next book jumping, the car's drive, the popup after a tap, the unlock
// after a finished book, and no pending step outliving the map.
#include "app/scenes/submenu.h"

#include <gtest/gtest.h>

#include "app/core/libs/spineobject.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/mainmenu/shellfixture.h"
#include "app/scenes/mainmenu.h"
#include "app/scenes/submenupopup.h"

namespace zendra {
namespace {

using testing::ShellFixture;

const std::string kTheme = "zendra_colours";  // its map has the icons colours1 to colours5

// Built as a local object rather than as a test's base class, so one test can run several maps
// with different progress, each in its own block or loop pass and gone before the next is made.
struct MapFixture : ShellFixture {
  // Five books of two games each; `finished` lists the positions (from 1)
  // whose games are all completed.
  explicit MapFixture(const std::vector<int>& finished, int books = 5) {
    open(MainMenu::kName);
    std::vector<ThemeBook> list;
    for (int k = 1; k <= books; ++k) {
      const std::string label = "colours" + std::to_string(k);
      list.push_back({label, {label + "_a", label + "_b"}});
    }
    // The whole table is replaced, so kTheme is the only theme the map can find in it.
    gBooks = {{kTheme, list}};
    for (int k : finished) {
      // Positions count from 1 and the list from 0, so position 2 completes colours2_a and
      // colours2_b. A position must lie between 1 and `books`.
      for (const std::string& game : list[std::size_t(k - 1)].gamenames) {
        gProgressManager->completeGame(gProgressManager->pCurrentUser.id, list[std::size_t(k - 1)].label, game, 1);
      }
    }
  }
  // Both are globals that outlive the fixture, so they are emptied here to keep one map's books
  // and state out of the next.
  ~MapFixture() {
    gBooks.clear();
    gMenuState.clear();
  }
  void openMap() {
    engine::SceneOptions options;
    options.params = {{"theme", kTheme}};
    zendra::gotoScene(Submenu::kName, options);
    app.waitForScene(Submenu::kName);
  }
  Submenu* map() { return dynamic_cast<Submenu*>(env.engine().scenes().getScene(Submenu::kName)); }
  // Answers null when no icon has that position. The helpers below use the result unchecked, so
  // they need a position that is on the map.
  Submenu::Icon* icon(int position) {
    for (auto& icon : map()->pIcons) {
      if (icon->pBookIndex == position) return icon.get();
    }
    return nullptr;
  }
  bool hasCup(int position) {
    const std::string name = "cupcolours" + std::to_string(position);
    for (std::size_t k = 0; k < map()->pLayerGroup->numChildren(); ++k) {
      if (map()->pLayerGroup->child(k)->name == name) return true;
    }
    return false;
  }
  std::string animation(int position) { return icon(position)->spine->getCurrentAnimation(0); }
  void tapBook(int position) {
    // The point is converted when the tap is made, so it follows the icon wherever the map's layer
    // stands at that moment.
    const engine::Point at = icon(position)->group->localToContent({0, -80});
    tap(at.x, at.y);
  }
};

TEST(ThemeMap, EachBookIsDrawnFromItsOwnProgress) {
  struct Case {
    const char* name;
    std::vector<int> finished;
    std::vector<bool> cups;  // books 1 to 5
    int jumping;             // 0: none
  };
  // The jumping book is the lowest unfinished position, not the one after the last finished: with
  // 2 and 4 finished it is 1.
  const std::vector<Case> cases = {
      {"none finished", {}, {false, false, false, false, false}, 1},
      {"all finished", {1, 2, 3, 4, 5}, {true, true, true, true, true}, 0},
      {"the first two", {1, 2}, {true, true, false, false, false}, 3},
      {"finished books that are not the first", {2, 4}, {false, true, false, true, false}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f(c.finished);
    f.openMap();
    ASSERT_TRUE(f.map());
    ASSERT_EQ(f.map()->pIcons.size(), 5u);
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(f.hasCup(k), c.cups[std::size_t(k - 1)]) << "book " << k;
      // Checks both directions at once: with jumping 0 no k matches, so a jump by any of the five
      // books fails.
      EXPECT_EQ(f.animation(k) == "jump", k == c.jumping) << "book " << k;
      EXPECT_EQ(f.icon(k)->pStars.size(), k == c.jumping ? 2u : 0u) << "book " << k;
    }
    EXPECT_TRUE(f.map()->pTapsEnabled) << "taps work at once";
    EXPECT_DOUBLE_EQ(f.map()->pLayerGroup->xScale, 1) << "the map is not zoomed";
  }
}

TEST(ThemeMap, TheCarDrivesToTheNextBookAndStaysHomeWhenAllFiveAreFinished) {
  {
    MapFixture f({});
    f.openMap();
    f.env.advance(200);
    EXPECT_EQ(f.map()->pCurrentPoint, 0u) << "the car starts 300 ms after the map is built";
    // This makes 1000 ms in all, enough for the 300 ms wait and the drive to the first stop.
    f.env.advance(800);
    EXPECT_EQ(f.map()->pCurrentPoint, 1u);
    EXPECT_NEAR(f.map()->pCar->x, 850, 0.5);
    EXPECT_NEAR(f.map()->pCar->y, 480, 0.5);
  }
  {
    MapFixture f({1, 2, 3, 4, 5});
    f.openMap();
    f.env.advance(2000);
    EXPECT_EQ(f.map()->pCurrentPoint, 0u) << "there is no stop for a sixth book";
  }
}

TEST(ThemeMap, ASecondTapCancelsTheFirstPopupAndNoneOpensAfterTheMapGoes) {
  {
    MapFixture f({1, 2});
    f.openMap();
    f.tapBook(1);
    f.env.advance(500);
    f.tapBook(3);
    // Now about 1600 ms have passed since the first tap but only 1100 since the second. The second
    // popup is due in the 600 ms that follow.
    f.env.advance(1100);
    EXPECT_EQ(f.overlay(), "") << "the first tap's popup is cancelled";
    f.env.advance(600);
    EXPECT_EQ(f.overlay(), SubmenuPopup::kName);
  }
  {
    MapFixture f({});
    f.openMap();
    f.tapBook(1);
    f.open(MainMenu::kName);
    f.env.advance(3000);
    EXPECT_EQ(f.overlay(), "") << "no popup opens over the next screen";
  }
}

TEST(ThemeMap, AJustFinishedBookTurnsIntoACupAndTheNextOneIsUnlockedBeforeTaps) {
  MapFixture f({1});
  // Set before the map opens, because the state decides how it is built: book 1 is complete, yet
  // it starts with stars instead of a cup.
  gMenuState = Submenu::kJustFinished;
  f.openMap();
  EXPECT_FALSE(f.map()->pTapsEnabled);
  EXPECT_EQ(f.icon(1)->pStars.size(), 2u) << "the finished book's stars are shown";
  f.env.advance(2500);
  EXPECT_TRUE(f.hasCup(1)) << "the stars became a cup";
  EXPECT_FALSE(f.map()->pTapsEnabled);
  f.env.advance(4200);
  EXPECT_TRUE(f.map()->pTapsEnabled) << "taps work once the next book is unlocked";
  EXPECT_EQ(f.animation(2), "jump");
  EXPECT_DOUBLE_EQ(f.map()->pLayerGroup->xScale, 1) << "the zoom is reset";
  // Stops are not numbered by book: book 1 is stop 1, but book 2 is stop 3.
  EXPECT_EQ(f.map()->pCurrentPoint, 3u) << "the car drove to the unlocked book meanwhile";
  f.open(MainMenu::kName);
  // Removed by hand so that the state is read before the fixture's destructor, which would clear
  // it anyway.
  f.env.engine().scenes().removeScene(Submenu::kName);
  EXPECT_EQ(gMenuState, "") << "the map clears the menu state when it goes";
}

TEST(ThemeMap, TheIntroPlaysOnceARunAndAVisitWithoutAThemeKeepsTheLastOne) {
  MapFixture f({});
  // Emptied so that nothing played earlier in the same process affects the count.
  gSoundInstructions.clear();
  f.openMap();
  f.env.advance(100);
  EXPECT_EQ(f.plays("/submenu_colours.mp3"), 1);
  f.open(MainMenu::kName);
  zendra::gotoScene(Submenu::kName);
  f.app.waitForScene(Submenu::kName);
  f.env.advance(100);
  EXPECT_EQ(f.map()->pTheme, kTheme);
  EXPECT_EQ(f.plays("/submenu_colours.mp3"), 1) << "the intro is not played again";
  engine::SceneOptions unknown;
  unknown.params = {{"theme", "../parentsarea"}};
  zendra::gotoScene(Submenu::kName, unknown);
  f.app.waitForScene(Submenu::kName);
  EXPECT_EQ(f.map()->pTheme, kTheme) << "a theme the table lacks is refused";
}

TEST(ThemeMap, ABookWithoutGamesCountsAsFinished) {
  EXPECT_EQ(getBookStatus("colours1", {}).status, "finished");
  // The first entry has no games and is finished, so the answer is the second, counted from 1.
  EXPECT_EQ(Submenu::nextBookPosition({{{}, "finished"}, {{false}, "notstarted"}}), 2u);
}

}  // namespace
}  // namespace zendra
