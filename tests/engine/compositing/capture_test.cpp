// Captures of a group or of a stage rectangle: their pixels, size and
// place, as image objects, and as PNG or JPEG files written whole.
#include "engine/render/capture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/io/imagesize.h"
#include "engine/render/imagecompare.h"
#include "engine/render/imagefile.h"
#include "engine/render/nullrenderer.h"
#include "rig.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::pixelAt;
using testing::Pixels;
using testing::shoot;

const std::string kFixtures = ZENDRA_FIXTURES_DIR "/compositing/";

class CaptureTest : public testing::CompositingRender {
 protected:
  void SetUp() override {
    CompositingRender::SetUp();
    folder = fs::temp_directory_path() / ("zendra_capture_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A 50 x 30 group: an opaque red left half and a half-transparent blue
  // right half, its box centred on (100, 60).
  std::shared_ptr<Group> card(Group* parent) {
    auto g = make<Group>(parent);
    g->x = 75;
    g->y = 45;
    box(g.get(), 0, 0, 25, 30, {1, 0, 0, 1});
    box(g.get(), 25, 0, 25, 30, {0, 0, 1, 0.5});
    return g;
  }
  fs::path folder;
};

// Shapes, a picture, a pattern fill, turns and alpha: what the app
// captures when it flattens a drawing. No mask or blend mode, so that the
// software fallback draws the same picture.
std::shared_ptr<Group> goldenGroup(Group* parent) {
  auto g = make<Group>(parent);
  g->x = 160;
  g->y = 120;
  auto sheet = make<Rect>(g.get(), 0, 0, 200, 140);
  sheet->fill = Color::fromHex("#fff8e0");
  auto tiles = make<Rect>(g.get(), -50, -30, 80, 60);
  tiles->setFillPattern(ImagePattern{kFixtures + "quads.png", 0.5, 0.5, 30});
  tiles->fill = {1, 1, 1, 0.8};
  auto ball = make<Circle>(g.get(), 50, 20, 30);
  ball->fill = Color::fromHex("#e04848");
  ball->stroke = Color::fromHex("#402010");
  ball->strokeWidth = 4;
  ball->alpha = 0.7;
  auto sun = make<Image>(g.get(), ZENDRA_FIXTURES_DIR "/render/sun.png", 60, 40);
  sun->x = 60;
  sun->y = -40;
  sun->rotation = -15;
  auto stroke = make<Line>(g.get(), -90, 60, -40, 30);
  stroke->append(0, 60);
  stroke->stroke = Color::fromHex("#3050ff");
  stroke->strokeWidth = 5;
  return g;
}

TEST_F(CaptureTest, ACapturedGroupMatchesTheGoldenImage) {
  auto s = stage();
  box(s.get(), 0, 0, 320, 240, {0, 0.3, 0, 1});  // not part of the capture
  auto group = goldenGroup(s.get());
  auto shot = captureObject(renderer(), *group);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 200);
  EXPECT_EQ(shot->height(), 140);
  ASSERT_TRUE(saveCapture(*shot, folder, "golden.png"));
  const std::string golden = kFixtures + "golden_capture.png", made = (folder / "golden.png").string();
  if (std::getenv("ZENDRA_UPDATE_GOLDEN")) {
    fs::copy_file(made, golden, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "golden image written: " << golden;
  }
  auto diff = compareImageFiles(made, golden, 16);
  ASSERT_TRUE(diff.has_value());
  ASSERT_TRUE(diff->sameSize);
  double allowed = openGL() ? 0.01 : 0.03;  // the software rasteriser rounds edges its own way
  EXPECT_LE(diff->differingShare, allowed) << "backend " << window_->description();
}

TEST_F(CaptureTest, CapturesKeepTransparencyAndTheScaleOfTheScreen) {
  auto s = stage(160, 120);  // two pixels a unit in the 320 x 240 window
  auto g = card(s.get());
  auto shown = captureObject(renderer(), *g);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width(), 100);
  EXPECT_EQ(shown->height(), 60);
  auto one = captureObject(renderer(), *g, 1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->width(), 50);
  EXPECT_EQ(one->area.xMin, 75);
  auto red = pixelAt(*one->pixels, 10, 15), blue = pixelAt(*one->pixels, 40, 15);
  EXPECT_TRUE(red.near(255, 0, 0) && red.a == 255) << red;
  // Half-transparent blue stays blue: colours are not left darkened.
  EXPECT_TRUE(blue.near(0, 0, 255)) << blue;
  EXPECT_NEAR(blue.a, 128, 3) << blue;
  // A capture of a rectangle of the stage shows it as the screen does.
  auto area = captureStageArea(renderer(), *s, Bounds::of(60, 45, 60, 20), 1);
  ASSERT_TRUE(area);
  EXPECT_EQ(area->width(), 60);
  auto black = pixelAt(*area->pixels, 5, 5), overBlack = pixelAt(*area->pixels, 50, 5);
  EXPECT_TRUE(black.near(0, 0, 0) && black.a == 255) << black;
  EXPECT_TRUE(overBlack.near(0, 0, 128) && overBlack.a == 255) << overBlack;
}

TEST_F(CaptureTest, TheCapturedImageTakesThePlaceOfItsGroup) {
  auto s = stage();
  box(s.get(), 0, 0, 320, 240, {1, 1, 1, 1});
  auto g = card(s.get());
  g->rotation = 0;
  auto shot = captureObject(renderer(), *g);
  ASSERT_TRUE(shot);
  auto image = imageOfCapture(renderer(), *shot);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->path(), "");
  EXPECT_DOUBLE_EQ(image->x, 100);
  EXPECT_DOUBLE_EQ(image->y, 60);
  EXPECT_DOUBLE_EQ(image->width(), 50);
  g->removeSelf();
  s->insert(image);
  Pixels px = shoot(renderer(), *s, "captureimage");
  ASSERT_TRUE(px.ok());
  EXPECT_TRUE(px.at(85, 60).near(255, 0, 0)) << px.at(85, 60);
  EXPECT_TRUE(px.at(115, 60).near(127, 127, 255)) << px.at(115, 60);  // half blue over white
  EXPECT_TRUE(px.at(100, 80).near(255, 255, 255)) << px.at(100, 80);
}

TEST_F(CaptureTest, FilesArePngOrJpegOfTheCapturedSize) {
  auto s = stage();
  auto g = card(s.get());
  auto shot = captureObject(renderer(), *g, 2);
  ASSERT_TRUE(shot);
  for (const char* name : {"card.png", "card.jpg", "./card.JPEG"}) {
    ASSERT_TRUE(saveCapture(*shot, folder, name)) << name;
    auto size = readImageSize((folder / name).string());
    ASSERT_TRUE(size) << name;
    EXPECT_EQ(size->width, 100) << name;
    EXPECT_EQ(size->height, 60) << name;
    Pixels px((folder / name).string());
    ASSERT_TRUE(px.ok()) << name;
    EXPECT_TRUE(px.at(20, 30).near(255, 0, 0, 12)) << name << ": " << px.at(20, 30);
  }
  // JPEG keeps no alpha: the half-transparent blue lies over black.
  Pixels jpeg((folder / "card.jpg").string());
  EXPECT_TRUE(jpeg.at(80, 30).near(0, 0, 128, 12)) << jpeg.at(80, 30);
  // Written whole: nothing but the files is left in the folder.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"card.JPEG", "card.jpg", "card.png"}));
}

TEST_F(CaptureTest, BadNamesAndEmptyCapturesAreRefusedWithAnError) {
  auto s = stage();
  auto g = card(s.get());
  auto shot = captureObject(renderer(), *g, 1);
  ASSERT_TRUE(shot);
  LogCapture log;
  const std::string bad[] = {"../out.png", "/tmp/out.png", std::string("a\0b.png", 7), "", "picture.bmp"};
  for (const auto& name : bad) {
    log.clear();
    EXPECT_FALSE(saveCapture(*shot, folder, name)) << name;
    EXPECT_TRUE(log.contains("Error")) << name;
  }
  EXPECT_FALSE(fs::exists(folder.parent_path() / "out.png"));
  EXPECT_FALSE(saveCapture(Capture{}, folder, "none.png"));

  log.clear();
  auto empty = make<Group>(s.get());
  EXPECT_FALSE(captureObject(renderer(), *empty));
  EXPECT_TRUE(log.contains("[Capture]")) << log.text();
  log.clear();
  EXPECT_FALSE(captureObject(renderer(), *g, 1e6));  // larger than any texture
  EXPECT_TRUE(log.contains("[Capture]")) << log.text();
}

TEST(CaptureWithoutPixelsTest, TheRendererThatDrawsNothingCapturesNothing) {
  auto s = makeStage();
  auto g = make<Group>(s.get());
  make<Rect>(g.get(), 0, 0, 10, 10);
  NullRenderer none;
  LogCapture log;
  EXPECT_FALSE(captureObject(none, *g));
  EXPECT_FALSE(captureStageArea(none, *s, Bounds::of(0, 0, 10, 10)));
  EXPECT_TRUE(log.contains("[Capture]")) << log.text();
}

}  // namespace
}  // namespace engine
