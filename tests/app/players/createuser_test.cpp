/*
 * Tests the overlay that makes a new player, from its grid of avatars to the stored record. Each
 * test first puts players in place, since they decide which avatars are offered, then opens the
 * overlay over the player selection and taps its tiles and buttons. The results are read from the
 * overlay's fields, the current scene and the global managers.
 */
#include "app/scenes/users/createuser.h"

#include <gtest/gtest.h>

#include "app/scenes/genericpopup.h"
#include "app/scenes/users/selectuser.h"
#include "app/scenes/users/usersgrid.h"
#include "engine/system/engine.h"
#include "playersfixture.h"

namespace zendra::testing {
namespace {

struct CreateUserTest : ::testing::Test {
  // The default is needed because the test framework builds the fixture without arguments; the
  // variant below passes false.
  explicit CreateUserTest(bool camera = true) : f(camera) {}
  // The overlay opened over the player selection, as its button opens it.
  CreateUser& openOverlay() {
    f.open(SelectUser::kName);
    engine::OverlayOptions options;
    // No opening transition, so the tiles are in place when the tests ask for their positions.
    options.time = 0;
    f.env.engine().scenes().showOverlay(CreateUser::kName, options);
    f.env.advance(100);
    return *dynamic_cast<CreateUser*>(f.scene(CreateUser::kName));
  }
  engine::Point at(const engine::DisplayObject& object) { return object.localToContent({0, 0}); }

  PlayersFixture f;
};

struct CreateUserWithoutCamera : CreateUserTest {
  CreateUserWithoutCamera() : CreateUserTest(false) {}
};

TEST_F(CreateUserTest, AvatarsInUseTakeNoCellAndTheCameraComesNext) {
  f.putPlayers({{1, 2}, {2, 4}});
  CreateUser& overlay = openOverlay();
  ASSERT_EQ(overlay.pTiles.size(), 3u);
  // Avatars 2 and 4 are in use, so 1, 3 and 5 close up into cells 0 to 2.
  const int expected[] = {1, 3, 5};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(overlay.pTiles[k].avatarId, expected[k]);
    EXPECT_EQ(overlay.pTiles[k].group->x, usersgrid::cell(k).x);
    EXPECT_EQ(overlay.pTiles[k].group->y, 0) << "the first row";
  }
  ASSERT_TRUE(overlay.pCameraTile);
  EXPECT_EQ(overlay.pCameraTile->x, 0);
  EXPECT_EQ(overlay.pCameraTile->y, usersgrid::cell(3).y) << "first in the second row";
  EXPECT_TRUE(overlay.pCameraTile->isVisible);
  EXPECT_NEAR(overlay.pGrid->contentBounds().center().x, CreateUser::kGridCentreX, 0.01);
}

TEST_F(CreateUserWithoutCamera, TheCameraTileIsHiddenKeepsItsCellAndTakesNoTouch) {
  CreateUser& overlay = openOverlay();
  ASSERT_TRUE(overlay.pCameraTile);
  EXPECT_FALSE(overlay.pCameraTile->isVisible);
  // With no players all five avatars are offered in cells 0 to 4, so the hidden camera holds cell
  // 5.
  EXPECT_EQ(overlay.pCameraTile->y, usersgrid::cell(5).y);
  f.tap(at(*overlay.pCameraTile));
  f.env.advance(500);
  EXPECT_EQ(f.current(), SelectUser::kName);
  EXPECT_TRUE(f.photos.picks.empty());
}

TEST_F(CreateUserTest, ChoosingAnAvatarShowsOkWhichMakesThePlayerAndOpensTheMenu) {
  f.putPlayers({{1, 1}});
  CreateUser& overlay = openOverlay();
  ASSERT_FALSE(overlay.pOkButton->isVisible);
  f.tap(at(*overlay.pTiles[1].group));  // avatar 3
  EXPECT_EQ(overlay.pChosenAvatar, 3);
  EXPECT_TRUE(overlay.pTiles[1].chosen->isVisible);
  EXPECT_FALSE(overlay.pTiles[1].plain->isVisible);
  f.tap(at(*overlay.pTiles[0].group));  // avatar 2: the choice moves
  EXPECT_EQ(overlay.pChosenAvatar, 2);
  EXPECT_FALSE(overlay.pTiles[1].chosen->isVisible);
  f.env.advance(1000);
  ASSERT_TRUE(overlay.pOkButton->isVisible);
  f.tap(at(*overlay.pOkButton));
  f.app.waitForScene("scenes.mainmenu");
  EXPECT_EQ(f.current(), "scenes.mainmenu");
  ASSERT_TRUE(gUsersManager->getUser(2));
  EXPECT_EQ(gUsersManager->getUser(2)->name, "user2");
  EXPECT_EQ(gProgressManager->pCurrentUser.id, 2);
}

TEST_F(CreateUserTest, OkWithEverySlotTakenSaysSoAndStaysOffTheMenu) {
  // Avatar 6 is held twice and has no tile, so five players still leave 4 and 5 to choose from.
  f.putPlayers({{1, 1}, {2, 2}, {3, 3}, {4, 6}, {5, 6}});
  CreateUser& overlay = openOverlay();
  f.tap(at(*overlay.pTiles[0].group));
  ASSERT_EQ(overlay.pChosenAvatar, 4);
  // Meanwhile the last slot was taken.
  gUsersManager->pData[6] = UserRecord{6, "user5", 5, std::nullopt};
  // Kept to show that a failed creation does not switch the current player.
  const UserRecord before = gProgressManager->pCurrentUser;
  overlay.onOkButton();
  f.env.advance(1000);
  EXPECT_EQ(f.current(), SelectUser::kName);
  EXPECT_EQ(f.overlay(), GenericPopup::kName);
  EXPECT_EQ(gProgressManager->pCurrentUser.id, before.id);
  EXPECT_EQ(gUsersManager->pData.size(), 6u);
}

TEST_F(CreateUserTest, TheBackdropAndTheCloseButtonEndItWithoutAPlayer) {
  f.putPlayers({{1, 1}});
  // Both ways out run in one app, so the second pass also shows that the overlay opens again after
  // being closed.
  for (bool byClose : {true, false}) {
    CreateUser& overlay = openOverlay();
    const engine::Point where = byClose ? at(*overlay.layerObject("closebutton")) : engine::Point{2, 2};
    f.tap(where);
    f.env.advance(1500);
    EXPECT_EQ(f.overlay(), "") << (byClose ? "close button" : "backdrop");
    EXPECT_EQ(gUsersManager->pData.size(), 1u);
  }
}

}  // namespace
}  // namespace zendra::testing
