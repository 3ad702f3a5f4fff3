#pragma once
// Masked drawing on an SDL renderer. A masked object draws into a layer, a
// transparent target texture the size of the current target; the layer is
// then multiplied by the mask (its brightness turned into alpha) and the
// mask's quad of it is laid onto the target below. Drawing over a
// transparent layer leaves colours multiplied by their alpha, so the layer
// is laid down with blend modes for such colours. Layers nest: a masked
// group may hold masked objects.
#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/color.h"
#include "engine/display/mask.h"
#include "engine/render/sdltexture.h"

namespace engine {

class MaskLayers {
 public:
  MaskLayers(SDL_Renderer* renderer, std::weak_ptr<void> rendererAlive)
      : renderer_(renderer), alive_(std::move(rendererAlive)) {}

  // Starts drawing into a new layer; quad is the mask's corners in pixels
  // of the current target. False when the renderer cannot blend as masks
  // need (SDL's software renderer) or a texture cannot be had.
  bool push(const MaskImage& mask, const std::array<SDL_FPoint, 4>& quad);
  // Whether push can mask with this image (its texture made, the blend
  // possible); a frame being recorded asks before it records a mask.
  bool canMask(const MaskImage& mask);
  // Masks the top layer and lays it onto the target it was pushed over,
  // clipped to clip there (null: unclipped; an empty clip lays nothing).
  void pop(BlendMode blend, const SDL_Rect* clip, bool clipEmpty);
  bool active() const { return !stack_.empty(); }
  void clear();

 private:
  struct Layer {
    SDL_Texture* below;  // the target drawing returns to (null: the output)
    SdlTexture* layer;
    std::shared_ptr<SdlTexture> mask;
    std::array<SDL_FPoint, 4> quad;
  };
  std::shared_ptr<SdlTexture> maskTexture(const MaskImage& mask);
  SdlTexture* layerTexture(std::size_t depth, int width, int height);
  // A convex polygon of the texture, its corners at the texture's uvs.
  void drawPolygon(SDL_Texture* tex, const std::vector<SDL_FPoint>& points, const std::vector<SDL_FPoint>& uv);

  SDL_Renderer* renderer_;
  std::weak_ptr<void> alive_;
  std::vector<Layer> stack_;
  std::vector<std::shared_ptr<SdlTexture>> layers_;  // by depth, reused every frame
  std::unordered_map<std::string, std::shared_ptr<SdlTexture>> masks_;  // by mask path
};

// The blend mode that lays colours already multiplied by their alpha onto
// the target as mode lays plain ones.
SDL_BlendMode premultipliedBlendMode(BlendMode mode);

}  // namespace engine
