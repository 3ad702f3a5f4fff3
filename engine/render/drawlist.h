#pragma once
// What one frame draws, recorded before anything is drawn: triangles in
// output pixels with their texture, blend and clip, and masked sections.
// Comparing a frame's list with the last one gives the pixels that can have
// changed (damageBetween); only those are drawn again. Display objects keep
// public fields that anything may write, so change is found here, in what
// the tree hands the renderer, rather than by flags set on every write: a
// change that draws differently is never missed, and one that draws the same
// costs nothing.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/display/color.h"

namespace engine {

class MaskImage;
class SdlTexture;

struct DrawItem {
  enum class Kind { Triangles, Mask };
  Kind kind = Kind::Triangles;
  std::uint64_t hash = 0;  // everything that decides the item's pixels
  SDL_Rect bounds{};       // pixels it can touch (clip and output applied)
  bool clipped = false;    // clip holds the clip in force
  SDL_Rect clip{};
  BlendMode blend = BlendMode::Normal;
  // Triangles: a range of the list's vertices and indices.
  const SdlTexture* texture = nullptr;
  std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  // Opaque: every pixel it covers is replaced (opaque texture or colour,
  // normal blending, full alpha). coverRect: an axis-aligned rectangle it
  // fills whole, empty unless it is such a quad.
  bool opaque = false;
  SDL_Rect coverRect{};
  // Mask: the items up to (not including) end are drawn inside it.
  const MaskImage* mask = nullptr;
  SDL_FPoint quad[4]{};
  std::uint32_t end = 0;
};

class DrawList {
 public:
  void clear();
  bool empty() const { return items_.empty(); }
  const std::vector<DrawItem>& items() const { return items_; }
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  // The items not inside a mask, in order, and those of them that are
  // opaque quads filling a rectangle whole (coverRect not empty): kept as
  // the list is recorded, so a frame's passes over its regions need not
  // walk every item to find them.
  const std::vector<std::uint32_t>& topLevel() const { return topLevel_; }
  const std::vector<std::uint32_t>& covers() const { return covers_; }

  // The output the items are cut to; set before recording.
  void setOutput(int width, int height) { output_ = {0, 0, width, height}; }
  const SDL_Rect& output() const { return output_; }

  // Indices must point into vertices; clip null means none.
  void addTriangles(const SdlTexture* texture, bool textureOpaque, const std::vector<SDL_Vertex>& vertices,
                    const std::vector<int>& indices, BlendMode blend, const SDL_Rect* clip);
  // A masked section: what is added until endMask draws through the mask,
  // laid over the quad's corners (upper left, lower left, lower right,
  // upper right) with blend, clipped to clip (null: none).
  void beginMask(const MaskImage& mask, const SDL_FPoint (&quad)[4], const SDL_Rect* clip);
  void endMask(BlendMode blend);

 private:
  std::vector<DrawItem> items_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<std::uint32_t> openMasks_;
  std::vector<std::uint32_t> topLevel_, covers_;
  SDL_Rect output_{0, 0, 0, 0};
};

// Where the pixels of a frame may differ between two lists of the same
// output: items of one that the other lacks, and items whose order against
// the others changed, where they stand in either. A few rectangles,
// overlapping ones merged.
std::vector<SDL_Rect> damageBetween(const DrawList& before, const DrawList& now);

// A set of pixel rectangles kept small and apart: overlapping rectangles
// merge, and past kMaxRects the two whose union wastes least merge. Many
// small moving objects (confetti) want many rectangles, or the merged ones
// cover most of the screen; but each rectangle draws again everything under
// it (a backdrop, a veil), and past about 32 those draws cost more than the
// pixels they save.
class DamageRegion {
 public:
  static constexpr std::size_t kMaxRects = 32;
  void add(const SDL_Rect& r);
  // Merged down to kMaxRects when more were added.
  const std::vector<SDL_Rect>& rects();
  long long area();

 private:
  void reduce();
  std::vector<SDL_Rect> rects_;
};

}  // namespace engine
