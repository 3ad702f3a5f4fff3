// Screenshot files: the fast PNG writer keeps every pixel of every input
// format, writes whole files only, and the picture is cleared wherever a
// frame is drawn whole.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/render/pngfile.h"
#include "headless.h"
#include "pixels.h"

namespace engine {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A pattern in which every channel, alpha included, varies on its own.
Surface pattern(int w, int h) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      // The casts wrap modulo 256: at x = 40, y = 0 red is 280 - 256 = 24. Alpha falls by 3 a
      // column, reaches 0 at x = 85 and goes on from 253.
      row[x * 4 + 0] = static_cast<std::uint8_t>(x * 7 + y);
      row[x * 4 + 1] = static_cast<std::uint8_t>(y * 5 + 3);
      row[x * 4 + 2] = static_cast<std::uint8_t>(x ^ y);
      row[x * 4 + 3] = static_cast<std::uint8_t>(255 - x * 3);
    }
  }
  return s;
}

// Decodes PNG bytes held in memory into RGBA32, or gives null when a step fails. The stream
// borrows the bytes of png and is closed before the function returns.
Surface decoded(const std::string& png) {
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  Surface raw(rw ? IMG_LoadPNG_RW(rw) : nullptr);
  // IMG_LoadPNG_RW leaves the stream open, so it is closed here, after the decoding and whether or
  // not that worked.
  if (rw) SDL_RWclose(rw);
  return Surface(raw ? SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
}

// The pixels that differ between two RGBA32 images of one size; -1 when
// the sizes differ.
int differing(const SDL_Surface& a, const SDL_Surface& b) {
  // Checked first, because the loops below take their bounds from a alone and would read outside a
  // smaller b.
  if (a.w != b.w || a.h != b.h) return -1;
  int n = 0;
  for (int y = 0; y < a.h; ++y) {
    const auto* p = static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch;
    const auto* q = static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch;
    // Adds 1 when any of the four bytes differ, so a pixel counts once however many of its
    // channels are wrong.
    for (int x = 0; x < a.w * 4; x += 4) n += !std::equal(p + x, p + x + 4, q + x);
  }
  return n;
}

TEST(FastPng, KeepsEveryPixelOfEachInputFormat) {
  struct Case {
    const char* name;
    Uint32 format;
    int w, h;
  };
  const Case cases[] = {
      {"RGBA32, taken as it is", SDL_PIXELFORMAT_RGBA32, 37, 23},
      {"BGRA32, the picture's own order", SDL_PIXELFORMAT_BGRA32, 37, 23},
      {"ARGB2101010, converted first", SDL_PIXELFORMAT_ARGB2101010, 16, 9},
      {"one pixel", SDL_PIXELFORMAT_BGRA32, 1, 1},
      {"one long row", SDL_PIXELFORMAT_RGBA32, 2000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface source = pattern(c.w, c.h);
    // SDL makes the input from the RGBA32 pattern, so one pattern serves each format in the table.
    Surface input(SDL_ConvertSurfaceFormat(source.get(), c.format, 0));
    ASSERT_TRUE(input);
    // What the input holds, in RGBA32: a format with fewer bits loses some.
    Surface expected(SDL_ConvertSurfaceFormat(input.get(), SDL_PIXELFORMAT_RGBA32, 0));
    auto png = encodeFastPng(input.get());
    ASSERT_TRUE(png);
    // The eight bytes every PNG file starts with, whatever the picture.
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    Surface back = decoded(*png);
    ASSERT_TRUE(back) << IMG_GetError();
    EXPECT_EQ(differing(*expected, *back), 0);
  }
}

TEST(FastPng, RowsWithPaddingAreReadByTheirPitch) {
  // A row is 20 bytes of pixels and 12 of padding, a pitch of 32. A reader stepping by width * 4
  // would take its second row from byte 20, in the 0xEE padding.
  const int w = 5, h = 3, pitch = w * 4 + 12;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pitch) * h, 0xEE);
  for (int y = 0; y < h; ++y) {
    // Rows hold 0..19, 40..59 and 80..99, so no two share a value and a slipped row shows.
    for (int i = 0; i < w * 4; ++i) bytes[y * pitch + i] = static_cast<std::uint8_t>(y * 40 + i);
  }
  // The surface uses the vector's memory without copying it, so bytes must outlive padded;
  // declared earlier, it is destroyed later.
  Surface padded(SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), w, h, 32, pitch, SDL_PIXELFORMAT_BGRA32));
  ASSERT_TRUE(padded);
  Surface expected(SDL_ConvertSurfaceFormat(padded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  auto png = encodeFastPng(padded.get());
  ASSERT_TRUE(png);
  Surface back = decoded(*png);
  ASSERT_TRUE(back);
  EXPECT_EQ(differing(*expected, *back), 0);
}

TEST(FastPng, NoImageIsRefusedWithAnError) {
  LogCapture log;
  EXPECT_FALSE(encodeFastPng(nullptr));
  EXPECT_FALSE(savePng(nullptr, "/tmp/never.png"));
  EXPECT_FALSE(log.text().empty());
}

TEST(FastPng, AFileIsReplacedWholeAndNoTemporaryStays) {
  const auto folder = std::filesystem::temp_directory_path() / "zendra_pngfile_test";
  // Leftovers of an earlier run would upset the count of files below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto path = folder / "shot.png";
  // The unnamed stream closes at the end of this statement, so the old content is on disk before
  // savePng runs.
  std::ofstream(path) << "an older file";
  Surface image = pattern(8, 8);
  ASSERT_TRUE(savePng(image.get(), path.string()));
  Surface back(IMG_Load(path.string().c_str()));
  ASSERT_TRUE(back);
  Surface rgba(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
  EXPECT_EQ(differing(*image, *rgba), 0);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  // Only shot.png may be there; a temporary file left behind would make it 2.
  EXPECT_EQ(files, 1);
  {
    LogCapture quiet;
    // The folder "missing" was not created, so the save must fail; the error it may log is kept
    // out of the test output.
    EXPECT_FALSE(savePng(image.get(), (folder / "missing" / "shot.png").string()));
  }
  std::filesystem::remove_all(folder);
}

// Gives the test a suite name of its own, on the fixture's 320 x 240 renderer.
class WholeFrame : public testing::HeadlessRender {};

// A frame drawn whole starts from a cleared picture: nothing of what was
// there before stays, whatever clip the frame before left.
TEST_F(WholeFrame, ClearsThePictureEverywhere) {
  auto stage = makeStage();
  stage->contentArea().width = 320;
  stage->contentArea().height = 240;
  auto group = make<Group>(stage.get());
  auto corner = make<Rect>(group.get(), 300, 230, 40, 20);
  corner->fill = {1, 0, 0, 1};
  auto middle = make<Rect>(group.get(), 160, 120, 60, 60);
  middle->fill = {0, 1, 0, 0.5};
  auto before = testing::shoot(renderer(), *stage, "wholeframe_before");
  ASSERT_TRUE(before.ok());
  // Shows that the red corner was really drawn; without this, a renderer that draws nothing would
  // pass the checks below.
  ASSERT_TRUE(before.at(310, 235).near(255, 0, 0));
  // Both rectangles are children of the group, so the stage is empty from here on.
  group->removeSelf();
  auto after = testing::shoot(renderer(), *stage, "wholeframe_after");
  ASSERT_TRUE(after.ok());
  // One point in each former rectangle, then two opposite corners of the picture.
  for (auto [x, y] : {std::pair{310, 235}, std::pair{160, 120}, std::pair{0, 0}, std::pair{319, 239}}) {
    // The last 0 is the tolerance, not alpha: the pixel must be exactly black. Alpha has its own
    // check because near() ignores it.
    EXPECT_TRUE(after.at(x, y).near(0, 0, 0, 0)) << x << "," << y << " " << after.at(x, y);
    EXPECT_EQ(after.at(x, y).a, 255);
  }
}

}  // namespace
}  // namespace engine
