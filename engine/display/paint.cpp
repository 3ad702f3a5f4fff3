/*
 * Cuts a fill's triangles along a grid of unit tiles, so that texture coordinates stay between 0
 * and 1 in every piece. patternMesh takes the points into tile space with the inverse of
 * patternToLocal; appendTriangle clips each triangle to one column and then to each row of it;
 * appendPiece fans out what is left and maps it back with the forward matrix. Clipping a convex
 * piece leaves it convex, which the fan depends on.
 */
#include "engine/display/paint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// A convex piece in tile space, clipped against one side of a line at a
// time (at most 3 + 4 corners for a triangle cut by a tile).
using Piece = std::vector<Point>;

// Keeps the part of the piece where (axis ? y : x) * sign >= limit * sign.
Piece clip(const Piece& in, bool axisY, double limit, double sign) {
  Piece out;
  // Distance from the line, positive on the side that is kept. With limit 2 and sign -1, x = 1.5
  // gives 0.5 and stays, x = 2.5 gives -0.5 and goes.
  auto side = [&](Point p) { return ((axisY ? p.y : p.x) - limit) * sign; };
  for (std::size_t i = 0; i < in.size(); ++i) {
    Point a = in[i], b = in[(i + 1) % in.size()];
    double da = side(a), db = side(b);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) {
      // The ends lie on different sides here, so da - db cannot be zero.
      double t = da / (da - db);
      Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      // Exactly on the line, so neighbouring tiles share the edge.
      (axisY ? p.y : p.x) = limit;
      out.push_back(p);
    }
  }
  return out;
}

void appendPiece(Mesh& mesh, const Piece& piece, int col, int row, const Matrix& toLocal, Color color) {
  if (piece.size() < 3) return;
  int first = static_cast<int>(mesh.vertices.size());
  for (Point q : piece) {
    // Position within the tile: q.x = 2.25 in column 2 gives u = 0.25. The clamp takes off
    // rounding errors that would land just outside the tile.
    Point uv{std::clamp(q.x - col, 0.0, 1.0), std::clamp(q.y - row, 0.0, 1.0)};
    mesh.vertices.push_back({toLocal.apply(q), color, uv});
  }
  for (int i = 1; i + 1 < static_cast<int>(piece.size()); ++i) {
    mesh.indices.insert(mesh.indices.end(), {first, first + i, first + i + 1});
  }
}

void appendTriangle(Mesh& mesh, const std::array<Point, 3>& t, const Matrix& toLocal, Color color) {
  Bounds b;
  for (Point p : t) b.add(p);
  // The upper ends are exclusive: x from -0.3 to 1.2 gives c0 = -1 and c1 = 2, so columns -1, 0
  // and 1 are visited.
  int c0 = static_cast<int>(std::floor(b.xMin)), c1 = static_cast<int>(std::ceil(b.xMax));
  int r0 = static_cast<int>(std::floor(b.yMin)), r1 = static_cast<int>(std::ceil(b.yMax));
  for (int col = c0; col < c1; ++col) {
    // The column strip is cut once and reused for all its rows.
    Piece column = clip(clip(Piece(t.begin(), t.end()), false, col, 1), false, col + 1, -1);
    if (column.size() < 3) continue;
    for (int row = r0; row < r1; ++row) {
      appendPiece(mesh, clip(clip(column, true, row, 1), true, row + 1, -1), col, row, toLocal, color);
    }
  }
}

}  // namespace

bool ImagePattern::getProperty(std::string_view n, double& out) const {
  // An unknown name leaves out untouched and returns false, which Shape takes as the sign to ask
  // DisplayObject.
  if (n == "fill.scaleX") out = scaleX;
  else if (n == "fill.scaleY") out = scaleY;
  else if (n == "fill.rotation") out = rotation;
  else if (n == "fill.x") out = x;
  else if (n == "fill.y") out = y;
  else return false;
  return true;
}

bool ImagePattern::setProperty(std::string_view n, double v) {
  if (n == "fill.scaleX") scaleX = v;
  else if (n == "fill.scaleY") scaleY = v;
  else if (n == "fill.rotation") rotation = v;
  else if (n == "fill.x") x = v;
  else if (n == "fill.y") y = v;
  else return false;
  return true;
}

Matrix patternToLocal(const ImagePattern& p, const Bounds& box) {
  Point c = box.center();
  // Read right to left: the tile is centred on the origin and shifted, then sized, turned and
  // moved to the box centre. The shift comes before the scale, so it counts in tiles: for a box
  // 200 wide with scaleX 0.5, a tile is 100 wide and x = 0.25 moves it 25 units along its own
  // axis.
  return Matrix::translate(c.x, c.y) * Matrix::rotateDegrees(p.rotation) *
         Matrix::scale(box.width() * p.scaleX, box.height() * p.scaleY) * Matrix::translate(-0.5 + p.x, -0.5 + p.y);
}

Mesh patternMesh(const std::vector<Point>& points, const std::vector<int>& triangles, const Bounds& box,
                 const ImagePattern& pattern, Color color, int maxTiles) {
  Mesh mesh;
  Matrix toLocal = patternToLocal(pattern, box);
  if (std::abs(toLocal.determinant()) < 1e-12) return mesh;  // a tile of no size shows nothing
  Matrix toTile = toLocal.inverse();
  std::vector<Point> tile(points.size());
  Bounds all;
  for (std::size_t i = 0; i < points.size(); ++i) {
    tile[i] = toTile.apply(points[i]);
    all.add(tile[i]);
  }
  if (all.empty()) return mesh;
  // The extra 1 allows for a span that starts inside a tile: 1.2 tiles can touch 3 columns, and
  // ceil(2.2) is 3. The check runs before any cutting, so a tiny tile cannot build a huge mesh.
  double tiles = std::ceil(all.width() + 1) * std::ceil(all.height() + 1);
  if (tiles > maxTiles) {
    log::error("Pattern", "pattern of " + pattern.path + " too small for its shape: not drawn");
    return mesh;
  }
  auto valid = [&](int k) { return k >= 0 && static_cast<std::size_t>(k) < tile.size(); };
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // A triangle that names a point outside the list is skipped; the others are still drawn.
    if (!valid(a) || !valid(b) || !valid(c)) continue;
    auto at = [&](int k) { return tile[static_cast<std::size_t>(k)]; };
    appendTriangle(mesh, {at(a), at(b), at(c)}, toLocal, color);
  }
  return mesh;
}

}  // namespace engine
