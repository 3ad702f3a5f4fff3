/*
 * Decodes two image files into one common pixel layout and walks them row by row, tracking the
 * worst channel gap and the share of pixels beyond the tolerance. A file that cannot be decoded
 * gives no result at all, while two sizes that differ give a default ImageDiff.
 */
#include "engine/render/imagecompare.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/log.h"

namespace engine {
namespace {

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

// Loaded and turned into 8-bit RGBA, whatever the file held.
SurfacePtr loadRgba(const std::string& path) {
  SurfacePtr raw(IMG_Load(path.c_str()));
  if (!raw) {
    log::error("Image Compare", "cannot read image: " + path);
    return nullptr;
  }
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace

std::optional<ImageDiff> compareImageFiles(const std::string& a, const std::string& b, int tolerance) {
  SurfacePtr sa = loadRgba(a), sb = loadRgba(b);
  if (!sa || !sb) return std::nullopt;
  ImageDiff diff;
  // The largest difference is still 0 here, so it means something only when sameSize is true.
  if (sa->w != sb->w || sa->h != sb->h) return diff;
  diff.sameSize = true;
  long differing = 0;
  for (int y = 0; y < sa->h; ++y) {
    auto* ra = static_cast<const Uint8*>(sa->pixels) + y * sa->pitch;
    auto* rb = static_cast<const Uint8*>(sb->pixels) + y * sb->pitch;
    for (int x = 0; x < sa->w; ++x) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(ra[x * 4 + c] - rb[x * 4 + c]));
      diff.largestChannelDifference = std::max(diff.largestChannelDifference, worst);
      // A pixel counts once, by its worst channel: at tolerance 8, gaps of 3, 0, 9 and 0 count,
      // four gaps of 8 do not.
      if (worst > tolerance) ++differing;
    }
  }
  long total = static_cast<long>(sa->w) * sa->h;
  diff.differingShare = total > 0 ? static_cast<double>(differing) / static_cast<double>(total) : 0;
  return diff;
}

}  // namespace engine
