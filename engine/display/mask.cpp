/*
 * Turns an image file into one coverage byte per pixel and answers from those bytes whether a
 * point of an object shows. MaskCache::get loads a path on its first request and hands the same
 * image to later callers. A Mask places the image with toObject; corners uses that matrix forwards
 * and shows uses its inverse, so both agree on where the image lies.
 */
#include "engine/display/mask.h"

#include <SDL_image.h>

#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Mask";
constexpr std::uint8_t kShowsFrom = 128;

// Brightness (ITU-R BT.601 weights) times opacity, 0..255.
std::uint8_t coverageOf(const std::uint8_t* rgba) {
  // The weights add up to 1000 and the 500 rounds to nearest: white stays 255, pure red gives 76.
  int luma = (299 * rgba[0] + 587 * rgba[1] + 114 * rgba[2] + 500) / 1000;
  return static_cast<std::uint8_t>((luma * rgba[3] + 127) / 255);
}

}  // namespace

MaskImage::MaskImage(std::string path, int width, int height, std::vector<std::uint8_t> coverage)
    : path_(std::move(path)), w_(width), h_(height), coverage_(std::move(coverage)) {
  // A buffer of the wrong length becomes a 0 x 0 image, for which coverageAt answers 0 instead of
  // indexing by a size the buffer lacks.
  if (coverage_.size() != static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_)) {
    w_ = h_ = 0;
    coverage_.clear();
  }
}

std::shared_ptr<const MaskImage> MaskImage::load(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    log::error(kTag, "cannot read mask image: " + path + " (" + IMG_GetError() + ")");
    return nullptr;
  }
  // RGBA32 fixes the byte order in memory as R, G, B, A, which coverageOf and the step of 4 bytes
  // rely on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
    log::error(kTag, "cannot read mask image: " + path + " (" + SDL_GetError() + ")");
    if (rgba) SDL_FreeSurface(rgba);
    return nullptr;
  }
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch because a surface may pad them; the coverage buffer is packed.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] =
          coverageOf(row + 4 * x);
    }
  }
  int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  return std::make_shared<const MaskImage>(path, w, h, std::move(coverage));
}

std::uint8_t MaskImage::coverageAt(int px, int py) const {
  if (px < 0 || py < 0 || px >= w_ || py >= h_) return 0;
  return coverage_[static_cast<std::size_t>(py) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(px)];
}

std::shared_ptr<const MaskImage> MaskCache::get(const std::string& path) {
  // A stored null is found too, so an unreadable path is not tried again until clear().
  if (auto it = images_.find(path); it != images_.end()) return it->second;
  auto image = MaskImage::load(path);
  images_.emplace(path, image);
  return image;
}

Matrix Mask::toObject() const {
  double w = image ? image->width() : 0, h = image ? image->height() : 0;
  // Applied right to left. A 100 x 50 image at (10, 20) with scale 2 and no rotation puts pixel
  // (50, 25) at (10, 20) and pixel (0, 0) at (-90, -30).
  return Matrix::translate(x, y) * Matrix::rotateDegrees(rotation) * Matrix::scale(scaleX, scaleY) *
         Matrix::translate(-w / 2, -h / 2);
}

std::array<Point, 4> Mask::corners(const Matrix& objectMatrix) const {
  double w = image ? image->width() : 0, h = image ? image->height() : 0;
  Matrix m = objectMatrix * toObject();
  return {m.apply(Point{0, 0}), m.apply(Point{0, h}), m.apply(Point{w, h}), m.apply(Point{w, 0})};
}

bool Mask::shows(Point objectPoint) const {
  if (!image) return true;
  Matrix m = toObject();
  // A mask scaled to nothing shows nothing.
  if (std::abs(m.determinant()) < 1e-12) return false;
  Point p = m.inverse().apply(objectPoint);
  // floor sends -0.5 to pixel -1, outside the image; a plain cast would round it into pixel 0.
  return image->coverageAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))) >= kShowsFrom;
}

}  // namespace engine
