// The whole app, headless: a room opens its games, the back key and the
// back button go from a game to its room and from the room to the menu, and
// the back key on the menu after a completed game reopens that game whole.
#include <gtest/gtest.h>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/scenes/bookscene.h"
#include "app/core/booksystem/scenes/loadingscene.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/mainmenu/shellfixture.h"
#include "app/scenes/activitystart.h"
#include "app/scenes/gamecompleted.h"
#include "app/scenes/mainmenu.h"
#include "app/stories/storyreader.h"

namespace zendra {
namespace {

using testing::kBookScene;
using testing::ShellFixture;

struct RoomsFixture : ShellFixture {
  RoomsFixture() { open(MainMenu::kName); }

  BookScene* bookScene() { return dynamic_cast<BookScene*>(env.engine().scenes().getScene(kBookScene)); }

  // Waits for the book scene `id` on screen, built; records whether the
  // loading scene came on the way.
  bool waitForBookScene(const std::string& id, double withinMs = 6000) {
    for (double t = 0; t <= withinMs; t += engine::Runtime::kFrameMs) {
      if (current() == BookManager::kLoadingScene) sawLoading = true;
      BookScene* scene = current() == kBookScene ? bookScene() : nullptr;
      if (scene && !env.engine().scenes().isChanging() && gBookManager->pSceneId == id && scene->pDisplayGroup &&
          !scene->pLayers.empty())
        return true;
      env.engine().runtime().step();
    }
    return false;
  }

  // The display group of an item of the book scene on screen.
  engine::DisplayObjectPtr item(const std::string& id) {
    BookScene* scene = bookScene();
    if (!scene) return nullptr;
    for (const auto& layer : scene->pLayers) {
      if (auto found = layer->getItemById(id)) return found->first->pDisplayGroup;
    }
    return nullptr;
  }

  void tapItem(const std::string& id) {
    auto group = item(id);
    ASSERT_TRUE(group) << "no item " << id;
    const engine::Point at = group->localToContent({0, 0});
    tap(at.x, at.y);
  }

  void pressBackButton() {
    auto& button = *gBackButton->pDisplayGroup;
    tap(button.x, button.y);
  }

  bool backButtonShows() { return gBackButton && gBackButton->pDisplayGroup && gBackButton->pDisplayGroup->isVisible; }

  bool sawLoading = false;
};

TEST(RoomsNavigation, ARoomOpensEachOfItsGamesAndBackLeadsThroughTheRoomToTheMenu) {
  struct Case {
    std::string room, game;
    bool byKey;  // the back key, or else the on-screen back button
  };
  const std::vector<Case> cases = {
      {"zendra_room_puzzles", "zendra_drag1_1", true},
      {"zendra_room_numbers", "zendra_maths1_1", false},
      {"zendra_room_words", "zendra_drag2_4", true},
      {"zendra_room_arcade", "zendra_drag1_3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room + " / " + c.game);
    RoomsFixture f;
    startBookGame(c.room, "test");
    ASSERT_TRUE(f.waitForBookScene(c.room));
    EXPECT_TRUE(f.item(c.room + "_title")) << "the room has its title";
    EXPECT_TRUE(f.backButtonShows());
    f.tapItem(c.room + "_game_" + c.game);
    ASSERT_TRUE(f.waitForBookScene(c.game));
    EXPECT_GE(f.bookScene()->pLayers.size(), 2u) << "the game's layers are built";
    f.sawLoading = false;
    c.byKey ? f.back() : f.pressBackButton();
    ASSERT_TRUE(f.waitForBookScene(c.room)) << "back from the game lands in its room";
    EXPECT_TRUE(f.sawLoading) << "the room is opened again through the book";
    EXPECT_TRUE(f.item(c.room + "_game_" + c.game)) << "the room is built again, its pictures with it";
    c.byKey ? f.back() : f.pressBackButton();
    ASSERT_TRUE(f.app.waitForScene(MainMenu::kName)) << "back from the room lands on the menu";
    EXPECT_FALSE(f.backButtonShows());
  }
}

// The back key on the menu opens the player selection, so the history is
// walked by the back button itself.
TEST(RoomsNavigation, GoingBackFromTheMenuAfterACompletedGameReopensThatGameWhole) {
  RoomsFixture f;
  const std::string game = "zendra_tellbasics1_1";
  startBookGame(game, "test");
  ASSERT_TRUE(f.waitForBookScene(game));
  // The story read to its end: the activity completed.
  testing::readStoryToTheEnd([&](double x, double y) { f.tap(x, y); }, [&](double ms) { f.env.advance(ms); });
  f.env.advance(200);
  EXPECT_EQ(f.overlay(), GameCompleted::kName);
  ASSERT_TRUE(f.app.waitForScene(MainMenu::kName, 8000)) << "the completed overlay returns to the menu";
  ASSERT_FALSE(gBackButton->pHistory.empty());
  EXPECT_EQ(gBackButton->pHistory.front().scene, MainMenu::kName);
  f.sawLoading = false;
  gBackButton->doAction();
  ASSERT_TRUE(f.waitForBookScene(game)) << "going back reopens the game, not an empty scene";
  EXPECT_TRUE(f.sawLoading) << "through the book's loading scene";
  EXPECT_TRUE(f.item("tb_page1")) << "with its items";
  EXPECT_TRUE(f.backButtonShows());
  ASSERT_FALSE(gBackButton->pHistory.empty());
  EXPECT_EQ(gBackButton->pHistory.front().bookScene, game);
}

// A book scene the book no longer holds is not opened half: the history and
// the scene on screen stay as they were.
TEST(RoomsNavigation, GoingBackToABookSceneTheBookLacksChangesNothing) {
  RoomsFixture f;
  gBackButton->pHistory.clear();
  gBackButton->pHistory.push_front(HistoryEntry{kBookScene, std::nullopt, "zendra_gone"});
  gBackButton->pHistory.push_front(HistoryEntry{MainMenu::kName, std::nullopt, ""});
  gBackButton->doAction();
  f.env.advance(1000);
  EXPECT_EQ(f.current(), MainMenu::kName);
  ASSERT_EQ(gBackButton->pHistory.size(), 2u);
  EXPECT_EQ(gBackButton->pHistory[1].bookScene, "zendra_gone");
}

}  // namespace
}  // namespace zendra
