/*
 * Compares fixture images through compareImageFiles, and compares one of them with a copy whose
 * corner is changed by a known amount, so that the largest difference and the share of differing
 * pixels can be worked out by hand. Each test checks that there is a result before it reads the
 * fields, since a file that cannot be read gives none.
 */
#include "engine/render/imagecompare.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {
namespace {

const std::string kDir = ZENDRA_FIXTURES_DIR "/render/";

TEST(ImageCompare, SameFileHasNoDifference) {
  auto d = compareImageFiles(kDir + "golden_scene.png", kDir + "golden_scene.png", 0);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->sameSize);
  EXPECT_EQ(d->largestChannelDifference, 0);
  EXPECT_EQ(d->differingShare, 0);
}

// A copy of the golden image with a 10 x 10 block brightened by amount.
std::string alteredCopy(int amount) {
  SDL_Surface* raw = IMG_Load((kDir + "golden_scene.png").c_str());
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  for (int y = 0; y < 10; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    // Only byte 0 of each pixel, red in RGBA32, is raised; the cap at 255 keeps the cast from
    // wrapping.
    for (int x = 0; x < 10; ++x) row[x * 4] = static_cast<Uint8>(std::min(255, row[x * 4] + amount));
  }
  std::string path = (std::filesystem::temp_directory_path() / "zendra_altered.png").string();
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

TEST(ImageCompare, CountsOnlyPixelsBeyondTheTolerance) {
  std::string altered = alteredCopy(40);  // the corner is dark: no clamping
  auto within = compareImageFiles(kDir + "golden_scene.png", altered, 40);
  auto beyond = compareImageFiles(kDir + "golden_scene.png", altered, 39);
  // Removed before the assertions, as a failing ASSERT_TRUE leaves the test at once.
  std::filesystem::remove(altered);
  ASSERT_TRUE(within && beyond);
  EXPECT_EQ(within->largestChannelDifference, 40);
  EXPECT_EQ(within->differingShare, 0);
  // A difference of 40 passes tolerance 40 but not 39, so all 10 x 10 pixels of the block count
  // here.
  EXPECT_DOUBLE_EQ(beyond->differingShare, 100.0 / (320 * 240));
}

TEST(ImageCompare, DifferentSizesNeverMatch) {
  auto d = compareImageFiles(kDir + "golden_scene.png", kDir + "sun.png", 255);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->sameSize);
  // The share is 1 even at tolerance 255, which no channel difference can exceed.
  EXPECT_EQ(d->differingShare, 1);
}

TEST(ImageCompare, UnreadableFileIsReported) {
  LogCapture log;
  EXPECT_FALSE(compareImageFiles(kDir + "golden_scene.png", kDir + "not_an_image.txt", 0));
  EXPECT_FALSE(compareImageFiles("/nonexistent.png", kDir + "sun.png", 0));
  EXPECT_TRUE(log.contains("[Image Compare] - Error: cannot read image: /nonexistent.png"));
}

}  // namespace
}  // namespace engine
