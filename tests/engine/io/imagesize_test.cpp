/*
 * Checks that the width and height of PNG and JPEG files are read correctly, and that damaged,
 * foreign or missing files give an empty result. The images are made on the spot with SDL_image,
 * and the broken ones are cut from good ones.
 */
#include "engine/io/imagesize.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/net/scratchfolder.h"

namespace engine {
namespace {

using engine::testing::ScratchFolder;

// Saves a w x h image through SDL_image, as PNG or as JPEG.
bool saveImage(const std::filesystem::path& p, int w, int h, bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
  int rc = jpeg ? IMG_SaveJPG(s, p.c_str(), 80) : IMG_SavePNG(s, p.c_str());
  // The surface is freed whether or not saving worked; SDL_image reports success as 0.
  SDL_FreeSurface(s);
  return rc == 0;
}

TEST(ImageSize, ReadsPngAndJpegHeaders) {
  ScratchFolder dir;
  struct Case {
    const char* name;
    int w, h;
    bool jpeg;
  };
  // No image is square, so swapped width and height would show. Sizes such as 1024, 640 and 300 do
  // not fit in one byte, so reading only part of the number or using the wrong byte order fails
  // too.
  const Case cases[] = {{"a.png", 3, 2, false}, {"b.png", 1024, 1, false}, {"c.jpg", 7, 5, true},
                        {"d.jpg", 640, 480, true}, {"wide.jpg", 1, 300, true}};
  for (const auto& c : cases) {
    auto p = dir.path() / c.name;
    ASSERT_TRUE(saveImage(p, c.w, c.h, c.jpeg)) << SDL_GetError();
    auto size = readImageSize(p.string());
    ASSERT_TRUE(size) << c.name;
    EXPECT_EQ(size->width, c.w) << c.name;
    EXPECT_EQ(size->height, c.h) << c.name;
  }
}

TEST(ImageSize, CutOrForeignFilesGiveNothing) {
  ScratchFolder dir;
  ASSERT_TRUE(saveImage(dir.path() / "full.png", 4, 4, false));
  ASSERT_TRUE(saveImage(dir.path() / "full.jpg", 4, 4, true));
  auto png = *files::readText(dir.path() / "full.png");
  auto jpg = *files::readText(dir.path() / "full.jpg");
  struct Case {
    const char* name;
    std::string content;
  };
  // Twenty bytes of PNG hold the 8-byte signature, 8 bytes of chunk length and type, and the
  // 4-byte width, so the file ends just before the height. The contents are std::string because
  // image data holds NUL bytes.
  const Case cases[] = {
      {"cut.png", png.substr(0, 20)},
      {"cut.jpg", jpg.substr(0, 30)},
      {"empty.png", ""},
      {"text.png", "not an image at all, just words"},
      {"only-soi.jpg", std::string("\xFF\xD8\xFF", 3)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(files::writeText(dir.path() / c.name, c.content));
    EXPECT_FALSE(readImageSize((dir.path() / c.name).string())) << c.name;
  }
  EXPECT_FALSE(readImageSize((dir.path() / "missing.png").string()));
}

}  // namespace
}  // namespace engine
