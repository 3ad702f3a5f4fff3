/*
 * Checks picking and saving pictures, with a desktop service that works on folders and a recording
 * one that answers from a queue. A pick returns at once and its listener runs on a later frame, so
 * the tests call pick, then rt.step, then look at the results. A pick that finds nothing still
 * answers, with cancelled set. Real images are copies of one drawing, and text under a .png name
 * stands for a file that is no image.
 */
#include "engine/native/photos.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../net/scratchfolder.h"
#include "engine/core/log.h"
#include "engine/io/files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
const std::string kDrawing = std::string(ZENDRA_FIXTURES_DIR) + "/net/drawing.png";

struct PhotoRecorder {
  std::vector<PhotoResult> results;
  PhotoListener listener() {
    // The listener holds a pointer to this recorder, so the recorder must live until the pending
    // picks have answered.
    return [this](const PhotoResult& r) { results.push_back(r); };
  }
};

class DesktopPhotosTest : public ::testing::Test {
 protected:
  // Members are built in this order, and photos needs the runtime and both folder paths, so it has
  // to come last.
  Runtime rt;
  testing::ScratchFolder pictures, temp;
  DesktopPhotoService photos{rt, {false, pictures.str(), temp.str()}};
};

TEST_F(DesktopPhotosTest, PickTakesTheNewestImageIntoTheTemporaryFolderOnALaterFrame) {
  ASSERT_TRUE(files::copy(kDrawing, (pictures.path() / "old.png").string()));
  ASSERT_TRUE(files::writeText((pictures.path() / "new.png").string(), std::string(40, 'x')));
  ASSERT_TRUE(files::copy(kDrawing, (pictures.path() / "b.PNG").string()));
  ASSERT_TRUE(files::writeText((pictures.path() / "notes.txt").string(), "text"));
  // The times are set back by two hours and one hour, while new.png keeps its fresh time. By age
  // the order is new.png, b.PNG, old.png.
  fs::last_write_time(pictures.path() / "old.png", fs::file_time_type::clock::now() - std::chrono::hours(2));
  fs::last_write_time(pictures.path() / "b.PNG", fs::file_time_type::clock::now() - std::chrono::hours(1));

  PhotoRecorder rec;
  photos.pick(PhotoSource::Library, rec.listener());
  // The listener must not run inside pick.
  EXPECT_TRUE(rec.results.empty());
  rt.step();
  ASSERT_EQ(rec.results.size(), 1u);
  // new.png is newer but no image; b.PNG is the newest real one.
  ASSERT_FALSE(rec.results[0].cancelled);
  EXPECT_EQ(fs::path(rec.results[0].path).parent_path(), temp.path());
  // The copy's extension is in lower case, though the source is b.PNG.
  EXPECT_EQ(fs::path(rec.results[0].path).extension(), ".png");
  EXPECT_EQ(testing::readWhole(rec.results[0].path), testing::readWhole(kDrawing));
}

TEST_F(DesktopPhotosTest, NoCameraOrNoImageIsACancel) {
  LogCapture logs;
  PhotoRecorder rec;
  photos.pick(PhotoSource::Camera, rec.listener());
  photos.pick(PhotoSource::Library, rec.listener());
  rt.step();
  // One frame delivers both answers, in the order of the requests.
  ASSERT_EQ(rec.results.size(), 2u);
  EXPECT_TRUE(rec.results[0].cancelled);
  EXPECT_TRUE(rec.results[1].cancelled);
  EXPECT_TRUE(logs.contains("[Photos] - Error: this device has no camera"));
  EXPECT_TRUE(logs.contains("[Photos] - Error: no image to pick"));
  EXPECT_FALSE(photos.hasCamera());
}

TEST_F(DesktopPhotosTest, WithACameraTheCameraPicksToo) {
  DesktopPhotoService withCamera(rt, {true, pictures.str(), temp.str()});
  ASSERT_TRUE(files::copy(kDrawing, (pictures.path() / "a.png").string()));
  PhotoRecorder rec;
  withCamera.pick(PhotoSource::Camera, rec.listener());
  rt.step();
  ASSERT_EQ(rec.results.size(), 1u);
  EXPECT_FALSE(rec.results[0].cancelled);
}

TEST_F(DesktopPhotosTest, SaveCopiesImagesIntoThePicturesFolderWithoutOverwriting) {
  LogCapture logs;
  testing::ScratchFolder other;
  const std::string fake = (other.path() / "fake.png").string();
  ASSERT_TRUE(files::writeText(fake, "not an image"));
  EXPECT_TRUE(photos.saveToLibrary(kDrawing));
  // The second save of the same picture gets the next number instead of replacing image-1.png.
  EXPECT_TRUE(photos.saveToLibrary(kDrawing));
  EXPECT_FALSE(photos.saveToLibrary(fake));
  EXPECT_FALSE(photos.saveToLibrary((other.path() / "missing.png").string()));
  auto names = pictures.entries();
  // Folder entries come in no fixed order, so they are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"image-1.png", "image-2.png"}));
  EXPECT_EQ(testing::readWhole(pictures.path() / "image-2.png"), testing::readWhole(kDrawing));
  EXPECT_TRUE(logs.contains("[Photos] - Error: not a PNG or JPEG image"));
}

TEST_F(DesktopPhotosTest, AListenerWhoseOwnerEndedIsNotCalled) {
  ASSERT_TRUE(files::copy(kDrawing, (pictures.path() / "a.png").string()));
  auto owner = std::make_unique<LifeGuard>();
  PhotoRecorder rec;
  photos.pick(PhotoSource::Library, rec.listener(), owner->watch());
  // The owner ends between the request and the frame that would answer it, so the answer is
  // dropped.
  owner.reset();
  rt.step();
  EXPECT_TRUE(rec.results.empty());
}

TEST(RecordingPhotos, AnswersWithTheQueuedFixtureThenCancels) {
  Runtime rt;
  RecordingPhotoService photos(rt);
  // One answer is queued. The first pick takes it, whatever its source, and the second finds the
  // queue empty and is cancelled.
  photos.queuePick(kDrawing);
  PhotoRecorder rec;
  photos.pick(PhotoSource::Camera, rec.listener());
  photos.pick(PhotoSource::Library, rec.listener());
  rt.step();
  ASSERT_EQ(rec.results.size(), 2u);
  EXPECT_FALSE(rec.results[0].cancelled);
  EXPECT_EQ(rec.results[0].path, kDrawing);
  EXPECT_TRUE(rec.results[1].cancelled);
  EXPECT_EQ(photos.picks, (std::vector<PhotoSource>{PhotoSource::Camera, PhotoSource::Library}));
  // Saving here records the path and succeeds without a file behind it.
  EXPECT_TRUE(photos.saveToLibrary("x.png"));
  EXPECT_EQ(photos.saved, std::vector<std::string>{"x.png"});
}

}  // namespace
}  // namespace engine
