#pragma once
// SDL surfaces owned by a unique_ptr, and the pixel work captures need.
#include <SDL.h>

#include <memory>

namespace engine {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A w x h surface of RGBA bytes in memory order; null (logged) on failure.
SurfacePtr makeRgbaSurface(int width, int height);

// Drawing over a transparent target leaves colours multiplied by their
// coverage; image files and textures want them as they are.
void unpremultiply(SDL_Surface& rgba);

// The surface laid over black, without alpha (for formats that keep none).
SurfacePtr flattenOverBlack(const SDL_Surface& rgba);

}  // namespace engine
