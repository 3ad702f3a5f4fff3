#pragma once
// The one place where the engine's blend modes become SDL's.
#include <SDL.h>

#include "engine/display/color.h"

namespace engine {

// A mode the backend cannot do falls back to normal blending (see
// applyBlend).
SDL_BlendMode sdlBlendMode(BlendMode mode);

// Sets the mode on a texture, or for untextured drawing when texture is
// null; a backend that refuses a composed mode draws it as normal. (SDL's
// software renderer draws all triangles with normal blending: add,
// multiply, screen and clear need the OpenGL backend.)
void applyBlend(SDL_Renderer* renderer, SDL_Texture* texture, BlendMode mode);

}  // namespace engine
