/*
 * Runs the player selection scene in a headless app and checks it through what the user would see
 * and what ends up stored. A test puts players into the store where it needs them, opens the
 * scene, drags or taps at content points, then reads the scene's fields, the overlay name and the
 * user store. Players have to be stored before the scene opens, because the tiles are read
 * straight after opening. Points for tiles, trash and button are asked of the running scene, so
 * the drags follow the layout.
 */
#include "app/scenes/users/selectuser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/scenes/genericpopup.h"
#include "app/scenes/users/usersgrid.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/system/engine.h"
#include "playersfixture.h"

namespace zendra::testing {
namespace {

// Kept free of gtest so that a test can also build one as a local variable: the drop test needs a
// new app for each of its cases.
struct SelectUserScreen {
  // Looks the scene up again on each call and dereferences the cast unchecked, so the scene has to
  // be open first.
  SelectUser& select() { return *dynamic_cast<SelectUser*>(f.scene(SelectUser::kName)); }
  engine::Point contentOf(const engine::DisplayObject& object) { return object.localToContent({0, 0}); }
  engine::Point trashCentre() { return contentOf(*select().pTrash); }
  // The tile's home in content coordinates.
  engine::Point homeOf(std::size_t k) { return select().pGrid->localToContent(select().pTiles[k].home); }

  PlayersFixture f;
};

struct SelectUserTest : ::testing::Test, SelectUserScreen {};

TEST_F(SelectUserTest, PlayersInSlotsTwoAndFiveTakeTheFirstCellsInOrderAndTheButtonTheThird) {
  f.putPlayers({{2, 3}, {5, 1}});
  f.open(SelectUser::kName);
  f.env.advance(500);
  SelectUser& s = select();
  ASSERT_EQ(s.pTiles.size(), 2u);
  EXPECT_EQ(s.pTiles[0].player.id, 2);
  EXPECT_EQ(s.pTiles[1].player.id, 5);
  const engine::Point cells[] = {usersgrid::cell(0), usersgrid::cell(1), usersgrid::cell(2)};
  EXPECT_EQ(s.pTiles[0].group->x, cells[0].x);
  EXPECT_EQ(s.pTiles[1].group->x, cells[1].x);
  ASSERT_TRUE(s.pNewUserButton);
  EXPECT_EQ(s.pNewUserButton->x, cells[2].x);
  EXPECT_EQ(s.pNewUserButton->y, cells[2].y);
  // A plain number as well: the comparisons above take both sides from the same grid function and
  // would not notice a shift of the cells.
  EXPECT_EQ(cells[2].x, 580);
  // The grid's box is centred on the content area.
  const engine::Bounds box = s.pGrid->contentBounds();
  const auto& area = f.env.engine().stage().contentArea();
  EXPECT_NEAR(box.center().x, area.width / 2, 0.01);
  EXPECT_NEAR(box.center().y, area.height / 2, 0.01);
  // Players exist: the new-player overlay waits for the button.
  EXPECT_EQ(f.overlay(), "");
}

TEST_F(SelectUserTest, WithoutPlayersTheNewPlayerOverlayOpensByItselfWithoutItsOwnVoice) {
  f.open(SelectUser::kName);
  f.env.advance(1000);
  EXPECT_EQ(f.overlay(), SelectUser::kCreateUser);
  auto plays = f.env.engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play);
  auto played = [&](const std::string& name) {
    return std::any_of(plays.begin(), plays.end(), [&](const auto& e) { return e.file.find(name) != std::string::npos; });
  };
  // This sound proves that the log records plays, which gives the missing one below its meaning.
  // The names are matched anywhere in the path.
  EXPECT_TRUE(played("0_01.mp3"));
  EXPECT_FALSE(played("G_38.mp3"));
}

TEST(SelectUserDrop, ATileDroppedNearTheTrashAsksAndOneAtTheLimitGoesHome) {
  struct Case {
    double distance;
    bool asks;
  };
  // The limit itself lies outside: 129 units from the trash asks, 130 does not.
  for (const Case c : {Case{129, true}, Case{130, false}}) {
    SCOPED_TRACE(c.distance);
    // A new app for each case, so the popup of the first cannot cover the second.
    SelectUserScreen t;
    t.f.putPlayers({{1, 1}, {2, 2}});
    t.f.open(SelectUser::kName);
    const engine::Point from = t.homeOf(0);
    // Straight left of the trash, so the horizontal offset is the whole distance. The drag starts
    // on the tile's home, which brings the tile itself, not just the finger, to this point.
    const engine::Point to{t.trashCentre().x - c.distance, t.trashCentre().y};
    t.f.drag(from, to);
    // Measured right after the release, before the 400 ms in which a refused tile slides home.
    EXPECT_NEAR(t.select().trashDistance(*t.select().pTiles[0].group), c.distance, 1e-6);
    EXPECT_EQ(t.f.overlay() == GenericPopup::kName, c.asks);
    EXPECT_EQ(t.select().pTrashOpened->isVisible, c.asks);
    t.f.env.advance(400);
    if (!c.asks) {
      // Far from home: it slid back, and no player was chosen.
      EXPECT_NEAR(t.contentOf(*t.select().pTiles[0].group).x, from.x, 1e-6);
      EXPECT_EQ(t.f.current(), SelectUser::kName);
    }
  }
}

TEST_F(SelectUserTest, AReleaseNearHomeIsATapThatChoosesThePlayer) {
  f.putPlayers({{4, 5}});
  f.open(SelectUser::kName);
  // The release is about 18 units from home (15 across, 10 down), which still counts as a tap.
  f.drag(homeOf(0), {homeOf(0).x + 15, homeOf(0).y + 10});
  f.app.waitForScene("scenes.mainmenu");
  EXPECT_EQ(f.current(), "scenes.mainmenu");
  EXPECT_EQ(gProgressManager->pCurrentUser.id, 4);
  EXPECT_EQ(gProgressManager->pCurrentUser.avatarId, 5);
}

TEST_F(SelectUserTest, YesDeletesThePlayerWithItsPhotoAndTheButtonGrowsInTheFreedCell) {
  f.putPlayers({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}});
  // putPlayers stores records without a photo, so the file name is added here and saved before the
  // scene opens.
  gUsersManager->pData[6].avatarImage = "avatar100.jpg";
  gUsersManager->save();
  f.writeDocument("avatar100.jpg");
  f.open(SelectUser::kName);
  ASSERT_FALSE(select().pNewUserButton) << "six players: no new-player button";
  // Index 5 is player 6 in the last cell. Without it the other five still fill cells 0 to 4, so
  // the button belongs in cell 5.
  const std::size_t photoTile = 5;
  f.drag(homeOf(photoTile), trashCentre());
  ASSERT_EQ(f.overlay(), GenericPopup::kName);
  dynamic_cast<GenericPopup*>(f.scene(GenericPopup::kName))->onOkButton();
  f.env.advance(400);
  EXPECT_FALSE(gUsersManager->getUser(6));
  EXPECT_FALSE(std::filesystem::exists(f.env.documents() / "avatar100.jpg")) << "the photo leaves with its player";
  ASSERT_TRUE(select().pNewUserButton);
  EXPECT_EQ(select().pNewUserButton->x, usersgrid::cell(5).x);
  EXPECT_EQ(select().pNewUserButton->y, usersgrid::cell(5).y);
  EXPECT_DOUBLE_EQ(select().pNewUserButton->xScale, 1);
  EXPECT_FALSE(select().pTrashOpened->isVisible);
  EXPECT_EQ(select().pTiles.size(), 5u);
}

TEST_F(SelectUserTest, NoSendsEveryTileHomeAndKeepsTheLidOpen) {
  f.putPlayers({{1, 1}, {2, 2}});
  f.open(SelectUser::kName);
  const engine::Point home = homeOf(1);
  f.drag(home, trashCentre());
  ASSERT_EQ(f.overlay(), GenericPopup::kName);
  dynamic_cast<GenericPopup*>(f.scene(GenericPopup::kName))->onCancelButton();
  f.env.advance(400);
  EXPECT_NEAR(contentOf(*select().pTiles[1].group).x, home.x, 1e-6);
  EXPECT_DOUBLE_EQ(select().pTiles[1].group->xScale, 1);
  EXPECT_TRUE(select().pTrashOpened->isVisible);
  // Neither record was deleted.
  EXPECT_EQ(gUsersManager->pData.size(), 2u);
}

TEST_F(SelectUserTest, ThePendingOpeningEndsWithTheScene) {
  f.putPlayers({{1, 1}});
  f.open(SelectUser::kName);
  const engine::Point button = select().pNewUserButton->localToContent({0, 0});
  f.tap(button);
  // Within the 300 ms of the pending opening the scene goes away.
  f.env.engine().scenes().gotoScene("scenes.mainmenu", "", 0);
  // Well past the 300 ms, so an opening that outlived its scene would have shown the overlay by
  // now.
  f.env.advance(1000);
  EXPECT_EQ(f.overlay(), "");
  EXPECT_EQ(f.current(), "scenes.mainmenu");
}

}  // namespace
}  // namespace zendra::testing

namespace zendra::testing {
namespace {

TEST_F(SelectUserTest, APhotoPlayerShowsItsPhotoAndAnEmptyFrameWhenTheFileIsGone) {
  // Three players alike but for the photo: the first names a file that exists, the second a file
  // that does not, the third names none.
  f.putPlayers({{1, 6}, {2, 6}, {3, 6}});
  gUsersManager->pData[1].avatarImage = "avatar1.jpg";
  gUsersManager->pData[2].avatarImage = "avatar2.jpg";  // never written
  gUsersManager->save();
  f.writeDocument("avatar1.jpg");
  f.open(SelectUser::kName);
  ASSERT_EQ(select().pTiles.size(), 3u);
  EXPECT_TRUE(findNamed(*select().pTiles[0].group, "photo"));
  EXPECT_FALSE(findNamed(*select().pTiles[1].group, "photo"));
  EXPECT_FALSE(findNamed(*select().pTiles[2].group, "photo")) << "no photo named at all";
  for (const auto& tile : select().pTiles) EXPECT_GE(tile.group->numChildren(), 1u) << "the frame";
}

}  // namespace
}  // namespace zendra::testing
