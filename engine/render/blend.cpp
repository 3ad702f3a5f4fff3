/*
 * Translates the engine's blend modes to SDL's and sets them on a texture or on the renderer, with
 * normal blending as the fallback.
 */
#include "engine/render/blend.h"

namespace engine {

SDL_BlendMode sdlBlendMode(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
    // Source and destination both at 0.5 give 0.5 * 0.5 + 0.5 = 0.75. The alpha factors leave the
    // destination's alpha as it was.
    case BlendMode::Screen:
      // 1 - (1 - src)(1 - dst) = src (1 - dst) + dst
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDOPERATION_ADD);
    case BlendMode::Clear:
      // Erases what lies below by the drawn coverage.
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case BlendMode::Normal: break;
  }
  return SDL_BLENDMODE_BLEND;
}

void applyBlend(SDL_Renderer* renderer, SDL_Texture* texture, BlendMode mode) {
  SDL_BlendMode sdl = sdlBlendMode(mode);
  int rc = texture ? SDL_SetTextureBlendMode(texture, sdl) : SDL_SetRenderDrawBlendMode(renderer, sdl);
  if (rc == 0) return;
  // SDL returned an error for the mode; without this second call the mode set earlier could stay
  // in force.
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  else SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
