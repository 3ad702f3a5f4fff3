/*
 * Finds a convex outline around the opaque pixels of an image. The file version decodes the
 * picture to plain alpha values and hands them to the in-memory version, which collects corner
 * points row by row, takes their hull, simplifies it and moves it to the image's centre. Failures
 * come back as an empty outline, and only the file version logs them.
 */
#include "engine/physics/outline.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/physics/convex.h"

namespace engine {
namespace {

constexpr const char* kTag = "Physics";

// Lets the smart pointer free a surface on every return path, including the early ones after a
// failure.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The alpha channel of an image file, row by row; false when unreadable.
bool readAlpha(const std::string& path, std::vector<unsigned char>& alpha, int& w, int& h) {
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) {
    log::error(kTag, "cannot read outline image: " + path + " (" + IMG_GetError() + ")");
    return false;
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    log::error(kTag, "cannot convert outline image: " + path);
    return false;
  }
  w = rgba->w;
  h = rgba->h;
  alpha.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
  const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
  for (int y = 0; y < h; ++y) {
    // Rows are found by pitch, not by width times four, because SDL may pad the end of a row.
    const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    // RGBA32 is R, G, B, A in memory order on every platform.
    for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y) * w + x] = row[x * 4 + 3];
  }
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  return true;
}

}  // namespace

Outline traceOutline(const std::vector<unsigned char>& alpha, int width, int height, double coarseness,
                     int alphaThreshold) {
  Outline out;
  out.imageWidth = width;
  out.imageHeight = height;
  // A buffer shorter than width times height is refused, since the loops below would read past its
  // end.
  if (width <= 0 || height <= 0 || alpha.size() < static_cast<std::size_t>(width) * height) return out;
  // The hull of the opaque pixels is the hull of the outer corners of each
  // row's first and last opaque pixel, so only those are collected.
  std::vector<Point> corners;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = alpha.data() + static_cast<std::size_t>(y) * width;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      // The comparison is strict: with a threshold of 127, alpha 127 counts as transparent and 128
      // as opaque.
      if (row[x] > alphaThreshold) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    // Both edges of the row are added, so even a single pixel has an area. Opaque pixels 3 to 5 in
    // row 2 give x 3 and 6 at y 2 and 3.
    for (double cy : {static_cast<double>(y), y + 1.0}) {
      corners.push_back({static_cast<double>(first), cy});
      corners.push_back({last + 1.0, cy});
    }
  }
  std::vector<Point> ring = simplifyConvex(convexHull(std::move(corners)), coarseness);
  if (ring.size() < 3) return out;
  for (Point& p : ring) {
    p.x -= width / 2.0;
    p.y -= height / 2.0;
  }
  out.points = std::move(ring);
  return out;
}

Outline traceOutline(const std::string& imagePath, double coarseness, int alphaThreshold) {
  std::vector<unsigned char> alpha;
  int w = 0, h = 0;
  if (!readAlpha(imagePath, alpha, w, h)) return {};
  Outline out = traceOutline(alpha, w, h, coarseness, alphaThreshold);
  if (out.empty()) log::error(kTag, "no opaque pixels to outline in " + imagePath);
  return out;
}

}  // namespace engine
