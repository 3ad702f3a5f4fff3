// Reading the pixel sizes of 1000 image files from their headers, as a book
// whose layers leave the sizes out does when it opens. The setup writes 500
// PNG and 500 JPEG files of varied sizes into a fresh temporary folder; the
// Time column is one pass over all 1000 files.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/imagesize.h"

namespace {

class ImageFolder {
 public:
  explicit ImageFolder(int count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zendra-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    for (int i = 0; i < count; ++i) write(i);
  }
  ~ImageFolder() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  ImageFolder(const ImageFolder&) = delete;
  ImageFolder& operator=(const ImageFolder&) = delete;

  const std::vector<std::string>& paths() const { return paths_; }

 private:
  void write(int i) {
    const int w = 16 + i % 97;
    const int h = 8 + i % 61;
    const bool jpeg = i % 2 == 1;
    auto path = (folder_ / ("image" + std::to_string(i) + (jpeg ? ".jpg" : ".png"))).string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, i % 256, 90, 160, 255));
    int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 85) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc == 0) paths_.push_back(path);
  }

  std::filesystem::path folder_;
  std::vector<std::string> paths_;
};

void BM_ReadImageSizes(benchmark::State& state) {
  ImageFolder images(static_cast<int>(state.range(0)));
  if (images.paths().size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("could not write the image files");
    return;
  }
  for (auto _ : state) {
    long long pixels = 0;
    for (const auto& p : images.paths()) {
      if (auto size = engine::readImageSize(p)) pixels += static_cast<long long>(size->width) * size->height;
    }
    benchmark::DoNotOptimize(pixels);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadImageSizes)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
