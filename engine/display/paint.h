#pragma once
// Image-pattern fills: a picture repeated over a shape's fill. One tile is
// the shape's box (the picture stretched over it once), scaled by scaleX and
// scaleY and turned by rotation degrees about the box's centre; x and y
// shift the pattern by shares of a tile. Outside the first tile the
// picture repeats without end.
//
// The renderer clamps texture coordinates, so the pattern is not drawn with
// a repeating texture: the fill's triangles are cut along the tile grid and
// every piece gets coordinates within its own tile. This works the same on
// every backend; the cost grows with the number of tiles the shape covers.
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/mesh.h"

namespace engine {

struct ImagePattern {
  std::string path;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;
  double x = 0, y = 0;

  // "fill.scaleX", "fill.scaleY", "fill.rotation", "fill.x", "fill.y".
  bool getProperty(std::string_view name, double& out) const;
  bool setProperty(std::string_view name, double value);
};

// Tile space (one unit a tile, the first tile from 0 to 1) to the shape's
// frame, for a shape whose box is box.
Matrix patternToLocal(const ImagePattern& pattern, const Bounds& box);

// The fill triangles (over points, in the shape's frame) cut into pieces of
// whole tiles, each vertex with its uv in its tile, in one colour. Empty,
// with a logged error, when the shape would cover more than maxTiles tiles.
Mesh patternMesh(const std::vector<Point>& points, const std::vector<int>& triangles, const Bounds& box,
                 const ImagePattern& pattern, Color color, int maxTiles = 65536);

}  // namespace engine
