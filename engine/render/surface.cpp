/*
 * Makes RGBA surfaces and converts their pixels, in place or into a new 24-bit surface. Both loops
 * address bytes directly: they need four bytes a pixel with alpha last, and step rows by pitch
 * because rows may be padded.
 */
#include "engine/render/surface.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"

namespace engine {

SurfacePtr makeRgbaSurface(int width, int height) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) log::error("Capture", std::string("cannot make an image: ") + SDL_GetError());
  return s;
}

void unpremultiply(SDL_Surface& rgba) {
  for (int y = 0; y < rgba.h; ++y) {
    auto* p = static_cast<std::uint8_t*>(rgba.pixels) + static_cast<std::ptrdiff_t>(y) * rgba.pitch;
    for (int x = 0; x < rgba.w; ++x, p += 4) {
      int a = p[3];
      // Zero alpha would divide by zero; full alpha changes nothing.
      if (a == 0 || a == 255) continue;
      // Adding a / 2 rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128. The cap catches
      // colours larger than their alpha.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a));
    }
  }
}

SurfacePtr flattenOverBlack(const SDL_Surface& rgba) {
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, rgba.w, rgba.h, 24, SDL_PIXELFORMAT_RGB24));
  if (!out) {
    log::error("Capture", std::string("cannot make an image: ") + SDL_GetError());
    return out;
  }
  for (int y = 0; y < rgba.h; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(rgba.pixels) + static_cast<std::ptrdiff_t>(y) * rgba.pitch;
    auto* dst = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
    for (int x = 0; x < rgba.w; ++x, src += 4, dst += 3) {
      for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * src[3] + 127) / 255);
    }
  }
  return out;
}

}  // namespace engine
