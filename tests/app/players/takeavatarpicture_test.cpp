/*
 * Follows a photo avatar from the camera's answer to the stored player and the main menu. The
 * helper queues the answer, opens the scene and swaps in a window saver that records the square
 * and writes a small file; the tests then send touches or call the accept handler. The answer has
 * to be queued before opening, because the camera starts at once. Results are read from the
 * recorded squares, the avatar files in the documents folder, the user store and the current
 * scene.
 */
#include "app/scenes/users/takeavatarpicture.h"

#include <gtest/gtest.h>

#include "app/scenes/genericpopup.h"
#include "app/scenes/users/selectuser.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"
#include "playersfixture.h"

namespace zendra::testing {
namespace {

struct TakeAvatarPictureTest : ::testing::Test {
  // Opens the scene with the camera answering with the picture (or a
  // cancel), and a window saver that writes a small file in its place.
  TakeAvatarPicture& openWith(const std::string& picture) {
    if (picture.empty()) f.photos.queueCancel();
    else f.photos.queuePick(picture);
    f.open(TakeAvatarPicture::kName);
    auto& scene = *dynamic_cast<TakeAvatarPicture*>(f.scene(TakeAvatarPicture::kName));
    // The saver belongs to this scene object, so it is set again after each opening and before
    // anything is accepted.
    scene.setWindowSaver([this](const engine::Bounds& square, const std::string& name) {
      squares.push_back(square);
      f.writeDocument(name, "jpeg");
      // Stands in for the saved picture, with the size of the square that was asked for.
      return std::make_shared<engine::Rect>(0, 0, square.width(), square.height());
    });
    // Gives the queued answer time to be handled before a test looks at the photo.
    f.env.advance(100);
    return scene;
  }
  // Picks files by the prefix "avatar", so the camera pictures that the tests write to the same
  // folder under other names are not counted.
  std::vector<std::filesystem::path> avatarFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(f.env.documents()))
      if (entry.path().filename().string().rfind("avatar", 0) == 0) files.push_back(entry.path());
    return files;
  }

  PlayersFixture f;
  std::vector<engine::Bounds> squares;
};

TEST(AvatarPhotoScale, ATallPhotoFitsSevenHundredHighAndOtherwiseAThousandWide) {
  struct Case {
    double w, h, shownW, shownH;
  };
  // 3000x4000 is taller than wide: 700 / 4000 = 0.175 gives 525x700. 4000x3000 goes by width: 1000
  // / 4000 = 0.25 gives 1000x750, so the 700 does not limit a wide photo. A square counts as wide
  // and becomes 1000x1000.
  for (const Case c : {Case{3000, 4000, 525, 700}, Case{4000, 3000, 1000, 750}, Case{2000, 2000, 1000, 1000}}) {
    const double s = TakeAvatarPicture::photoScale(c.w, c.h);
    EXPECT_NEAR(c.w * s, c.shownW, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(c.h * s, c.shownH, 1e-9) << c.w << "x" << c.h;
  }
}

TEST_F(TakeAvatarPictureTest, TheCameraPhotoIsPlacedUnderTheWindowScaledToFit) {
  // The file holds a PNG header without pixels; its size alone leads to the 525x700 below.
  TakeAvatarPicture& scene = openWith(f.pngHeaderFile("tall.png", 3000, 4000));
  ASSERT_EQ(f.photos.picks.size(), 1u) << "the camera opens at once";
  ASSERT_TRUE(scene.pPhotoGroup);
  const engine::Bounds box = scene.pPhotoGroup->contentBounds();
  EXPECT_NEAR(box.width(), 525, 1e-6);
  EXPECT_NEAR(box.height(), 700, 1e-6);
  const auto& area = f.env.engine().stage().contentArea();
  EXPECT_NEAR(box.center().x, area.width / 2, 1e-6);
  // Back to front: background, window, photo, front image, buttons.
  auto index = [&](const engine::DisplayObjectPtr& o) {
    const auto& kids = scene.pBackground->parent()->children();
    return std::find(kids.begin(), kids.end(), o) - kids.begin();
  };
  EXPECT_LT(index(scene.pBackground), index(scene.pWindow));
  EXPECT_LT(index(scene.pWindow), index(scene.pPhotoGroup));
  EXPECT_LT(index(scene.pPhotoGroup), index(scene.pFront));
  EXPECT_LT(index(scene.pFront), index(scene.pOkButton));
}

TEST_F(TakeAvatarPictureTest, TwoFingersMoveZoomAndTurnThePhoto) {
  // At 1000 wide the fitting scale is 1, so the scale expected below is purely the fingers' doing:
  // 400 units apart at the end, 200 at the start.
  TakeAvatarPicture& scene = openWith(f.pngHeaderFile("wide.png", 1000, 1000));
  const engine::Point c = scene.pPhotoGroup->localToContent({0, 0});
  f.touch(engine::TouchPhase::Began, {c.x - 100, c.y}, 0);
  f.touch(engine::TouchPhase::Began, {c.x + 100, c.y}, 1);
  // A quarter turn clockwise with the fingers twice as far apart.
  f.touch(engine::TouchPhase::Moved, {c.x, c.y - 200}, 0);
  // The fingers move one after the other. The line between them goes from (200, 0) over (100, 200)
  // to (0, 400): turns of 63.4 and 26.6 degrees add up to 90, and scales of 1.118 and 1.789
  // multiply to 2.
  f.touch(engine::TouchPhase::Moved, {c.x, c.y + 200}, 1);
  // Both fingers lift where they last were, so the release adds no movement.
  f.touch(engine::TouchPhase::Ended, {c.x, c.y - 200}, 0);
  f.touch(engine::TouchPhase::Ended, {c.x, c.y + 200}, 1);
  EXPECT_NEAR(scene.pPhotoGroup->xScale, 2.0, 1e-9);
  EXPECT_NEAR(scene.pPhotoGroup->rotation, 90, 1e-9);
  // The photo's origin is midway between the fingers before and after, so it stays in place.
  EXPECT_NEAR(scene.pPhotoGroup->x, c.x, 1e-9);
}

TEST_F(TakeAvatarPictureTest, OkSavesTheWindowMakesThePlayerAndOpensTheMenuASecondLater) {
  TakeAvatarPicture& scene = openWith(f.pngHeaderFile("photo.png", 800, 600));
  scene.onAcceptImage();
  ASSERT_EQ(squares.size(), 1u);
  EXPECT_NEAR(squares[0].width(), 700, 1e-9);
  const auto files = avatarFiles();
  ASSERT_EQ(files.size(), 1u);
  // The store was empty, so the new player gets slot 1.
  const UserRecord* player = gUsersManager->getUser(1);
  ASSERT_TRUE(player);
  EXPECT_EQ(player->avatarId, 6);
  EXPECT_EQ(player->avatarImage, files[0].filename().string());
  EXPECT_EQ(gProgressManager->pCurrentUser.id, 1);
  EXPECT_FALSE(scene.pPhotoGroup);
  // The camera and OK buttons react no more; the back button still does.
  f.tap(scene.pCameraButton->localToContent({0, 0}));
  // Still the one pick from opening the scene: the tap did not start the camera again.
  EXPECT_EQ(f.photos.picks.size(), 1u);
  // The tap took 100 ms and two frames, so with these 700 ms the second is not over yet.
  f.env.advance(700);
  EXPECT_EQ(f.current(), TakeAvatarPicture::kName);
  f.app.waitForScene("scenes.mainmenu");
  EXPECT_EQ(f.current(), "scenes.mainmenu");
}

TEST_F(TakeAvatarPictureTest, BackWithinTheSecondAfterOkStaysOnThePlayerSelection) {
  TakeAvatarPicture& scene = openWith(f.pngHeaderFile("photo.png", 800, 600));
  scene.onAcceptImage();
  f.tap(scene.pBackButton->localToContent({0, 0}));
  f.app.waitForScene(SelectUser::kName);
  // Past the second after OK, so a menu change still pending would have replaced the selection by
  // now.
  f.env.advance(2000);
  EXPECT_EQ(f.current(), SelectUser::kName);
}

TEST_F(TakeAvatarPictureTest, ACancelledCameraSavesNoEmptyAvatar) {
  TakeAvatarPicture& scene = openWith("");
  EXPECT_FALSE(scene.pPhotoGroup);
  scene.onAcceptImage();
  // Longer than the wait before the menu, so a wrongly accepted empty photo would show as a change
  // of scene.
  f.env.advance(1500);
  EXPECT_TRUE(squares.empty());
  EXPECT_TRUE(avatarFiles().empty());
  EXPECT_TRUE(gUsersManager->pData.empty());
  EXPECT_EQ(f.current(), TakeAvatarPicture::kName);
}

TEST_F(TakeAvatarPictureTest, WithEverySlotTakenNoFileIsSaved) {
  f.putPlayers({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 1}});
  TakeAvatarPicture& scene = openWith(f.pngHeaderFile("photo.png", 800, 600));
  scene.onAcceptImage();
  f.env.advance(1500);
  // With no slot there is no player to name the file, so a saved one would stay behind without an
  // owner.
  EXPECT_TRUE(avatarFiles().empty());
  EXPECT_EQ(f.overlay(), GenericPopup::kName);
  EXPECT_EQ(f.current(), TakeAvatarPicture::kName);
}

TEST_F(TakeAvatarPictureTest, TwoAvatarsTakenInOneSecondAreBothKept) {
  const std::filesystem::path folder = f.env.documents();
  // The folder is passed in because the name depends on what is already there: the plain time is
  // used while it is free, and a different name once that file exists.
  const std::string first = TakeAvatarPicture::avatarFileName(folder, 1700000000);
  EXPECT_EQ(first, "avatar1700000000.jpg");
  f.writeDocument(first);
  const std::string second = TakeAvatarPicture::avatarFileName(folder, 1700000000);
  EXPECT_NE(second, first);
  f.writeDocument(second);
  EXPECT_NE(TakeAvatarPicture::avatarFileName(folder, 1700000000), second);
  // Two players made one after the other keep two files; the camera is
  // reached from the player selection, as in the app.
  for (int i = 0; i < 2; ++i) {
    f.open(SelectUser::kName);
    TakeAvatarPicture& scene = openWith(f.pngHeaderFile("photo.png", 800, 600));
    ASSERT_TRUE(scene.pPhotoGroup) << "photo " << i;
    scene.onAcceptImage();
    // Checked before the wait, so a refused photo fails here, with its number, and not as a menu
    // that does not come.
    ASSERT_TRUE(scene.pAccepted) << "photo " << i;
    f.app.waitForScene("scenes.mainmenu");
  }
  ASSERT_TRUE(gUsersManager->getUser(1) && gUsersManager->getUser(2));
  EXPECT_NE(gUsersManager->getUser(1)->avatarImage, gUsersManager->getUser(2)->avatarImage);
  EXPECT_TRUE(std::filesystem::exists(folder / *gUsersManager->getUser(1)->avatarImage));
  EXPECT_TRUE(std::filesystem::exists(folder / *gUsersManager->getUser(2)->avatarImage));
}

}  // namespace
}  // namespace zendra::testing
