#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sdltexture.h"
#include "engine/render/surface.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A software renderer on a surface of its own, and a few small images of
// different colours written beside the test.
class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    dir_ = fs::temp_directory_path() / ("zendra_imagecache_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (int i = 0; i < 4; ++i) paths_.push_back(writeImage(i));
  }
  void TearDown() override {
    cache_.clear();
    alive_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string writeImage(int i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8 + i, 6, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(60 * i), 90, 200, 255));
    std::string path = (dir_ / ("image" + std::to_string(i) + ".bmp")).string();
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
  }
  std::shared_ptr<SdlTexture> draw(const std::string& path) { return cache_.get(renderer_, alive_, path); }
  // Frames in which only the given images are drawn.
  void frames(std::uint64_t count, const std::vector<std::string>& drawn = {}) {
    for (std::uint64_t i = 0; i < count; ++i) {
      for (const auto& p : drawn) draw(p);
      cache_.endFrame();
    }
  }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  ImageCache cache_;
  fs::path dir_;
  std::vector<std::string> paths_;
};

TEST_F(ImageCacheTest, AnImageDrawnEveryFrameIsReadOnce) {
  auto first = draw(paths_[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width(), 8);
  EXPECT_TRUE(first->isOpaque());
  frames(3 * ImageCache::kKeepFrames, {paths_[0]});
  EXPECT_EQ(draw(paths_[0])->serial(), first->serial());
}

TEST_F(ImageCacheTest, AnImageLongUndrawnIsLetGoAndReadAgainWhenDrawn) {
  const std::uint64_t serial = draw(paths_[0])->serial();
  draw(paths_[1]);
  cache_.endFrame();
  frames(ImageCache::kKeepFrames - 1, {paths_[1]});
  EXPECT_EQ(cache_.size(), 2u) << "kept while it may come back soon";
  frames(1, {paths_[1]});
  EXPECT_EQ(cache_.size(), 1u);
  auto again = draw(paths_[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->serial(), serial);
  EXPECT_EQ(again->width(), 8);
}

// A new screen: its first image lets go of the screen before, but never of
// what this frame or the last one drew.
TEST_F(ImageCacheTest, ReadingANewImageLetsGoOfTheScreenBefore) {
  draw(paths_[0]);
  draw(paths_[1]);
  cache_.endFrame();
  const std::uint64_t second = draw(paths_[1])->serial();
  draw(paths_[2]);  // image 0 was drawn a frame ago, image 1 in this one
  EXPECT_EQ(cache_.size(), 3u);
  cache_.endFrame();
  frames(1);  // a frame between the screens draws nothing
  draw(paths_[3]);
  EXPECT_EQ(cache_.size(), 1u);
  EXPECT_NE(draw(paths_[1])->serial(), second);
}

TEST_F(ImageCacheTest, AnUnreadableFileIsReportedOnceWhateverIsLetGo) {
  LogCapture log;
  const std::string missing = (dir_ / "missing.png").string();
  EXPECT_EQ(draw(missing), nullptr);
  frames(2);
  draw(paths_[0]);  // a new screen
  frames(2 * ImageCache::kKeepFrames);
  EXPECT_EQ(draw(missing), nullptr);
  std::size_t reports = 0;
  for (std::size_t at = log.text().find("cannot read image"); at != std::string::npos;
       at = log.text().find("cannot read image", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 1u);
}

// Pictures the renderer cannot take as they are (24-bit ones, say) are
// converted a strip at a time on their way into the texture: the texture
// must hold the same pixels as one made by SDL from the whole picture, at
// every row of every strip, the last short strip included.
TEST(TextureFromSurface, AConvertedPictureHoldsTheSamePixelsAsSdlsOwnTexture) {
  struct Case {
    int w, h;
    Uint32 format;
  };
  const Case cases[] = {
      {300, 500, SDL_PIXELFORMAT_RGB24},   // several strips, the last one short
      {301, 7, SDL_PIXELFORMAT_BGR24},     // odd pitch, a single strip
      {1, 1, SDL_PIXELFORMAT_RGB24},
      {64, 40, SDL_PIXELFORMAT_ABGR8888},  // taken as it is: no conversion
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + SDL_GetPixelFormatName(c.format));
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, c.format));
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const Uint32 p = SDL_MapRGBA(picture->format, static_cast<Uint8>(x), static_cast<Uint8>(y),
                                     static_cast<Uint8>(x * 7 + y * 3), static_cast<Uint8>(255 - (x + y) % 64));
        SDL_Rect dot{x, y, 1, 1};
        SDL_FillRect(picture.get(), &dot, p);
      }
    }
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    auto alive = std::make_shared<int>(0);
    auto drawn = [&](SDL_Texture* tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, tex, nullptr, nullptr);
      const auto* bytes = static_cast<const Uint8*>(target->pixels);
      return std::vector<Uint8>(bytes, bytes + static_cast<std::size_t>(target->pitch) * c.h);
    };
    auto ours = textureFromSurface(renderer, alive, picture.get());
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->width(), c.w);
    EXPECT_EQ(ours->height(), c.h);
    SDL_Texture* sdls = SDL_CreateTextureFromSurface(renderer, picture.get());
    ASSERT_NE(sdls, nullptr);
    Uint32 ourFormat = 0, sdlFormat = 0;
    SDL_QueryTexture(ours->sdl(), &ourFormat, nullptr, nullptr, nullptr);
    SDL_QueryTexture(sdls, &sdlFormat, nullptr, nullptr, nullptr);
    EXPECT_EQ(SDL_GetPixelFormatName(ourFormat), std::string(SDL_GetPixelFormatName(sdlFormat)));
    EXPECT_TRUE(drawn(ours->sdl()) == drawn(sdls));
    SDL_DestroyTexture(sdls);
    ours.reset();
    alive.reset();
    SDL_DestroyRenderer(renderer);
  }
}

}  // namespace
}  // namespace engine
