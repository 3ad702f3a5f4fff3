/*
 * Draws a picture as two textured triangles whose corners can be moved one by one. The size comes
 * from the file or from the caller, and the picture from a texture given at construction or from
 * the render context by path. Corner offsets are reachable as named properties, so whatever drives
 * properties by name can animate the distortion.
 */
#include "engine/display/image.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/display/mesh.h"
#include "engine/io/imagesize.h"

namespace engine {
namespace {

constexpr const char* kTag = "Image";

// "path.x3" -> corner 3, x. False for any other name.
bool parseCornerName(std::string_view name, int& corner, bool& isX) {
  // Five characters of prefix, one axis and one digit make 7, so "path.x5" and "path.x12" are both
  // refused.
  if (name.size() != 7 || name.substr(0, 5) != "path.") return false;
  char axis = name[5], digit = name[6];
  if ((axis != 'x' && axis != 'y') || digit < '1' || digit > '4') return false;
  corner = digit - '0';
  isX = axis == 'x';
  return true;
}

}  // namespace

Image::Image(std::string path) : path_(std::move(path)) {
  if (auto size = readImageSize(path_)) {
    w_ = size->width;
    h_ = size->height;
  } else {
    // The size stays 0 by 0 until a setter changes it.
    readable_ = false;
    log::error(kTag, "cannot read image: " + path_);
  }
}

Image::Image(std::string path, double width, double height)
    : path_(std::move(path)), w_(std::max(0.0, width)), h_(std::max(0.0, height)) {
  std::error_code ec;
  // Only the file's presence is checked; its contents are not read here. The error code form
  // reports a failure as false instead of throwing.
  if (!std::filesystem::is_regular_file(path_, ec)) {
    readable_ = false;
    log::error(kTag, "cannot read image: " + path_);
  }
}

// readable_ is declared before texture_, so it is set from the pointer before the move empties it.
Image::Image(std::shared_ptr<Texture> texture, double width, double height)
    : w_(std::max(0.0, width)), h_(std::max(0.0, height)), readable_(texture != nullptr), texture_(std::move(texture)) {
  if (!readable_) log::error(kTag, "no picture for an image");
}

Point Image::cornerOffset(int corner) const {
  if (corner < 1 || corner > 4) return {};
  return offsets_[static_cast<std::size_t>(corner - 1)];
}

void Image::setCornerOffset(int corner, Point offset) {
  if (corner < 1 || corner > 4) return;
  offsets_[static_cast<std::size_t>(corner - 1)] = offset;
}

std::array<Point, 4> Image::corners() const {
  // The offsets are not part of selfBounds(), so bounds and hit tests keep to the undistorted
  // rectangle. At 100 by 50 with both anchors 0.5, corner 1 starts at (-50, -25) and corner 3 at
  // (50, 25).
  Bounds b = selfBounds();
  std::array<Point, 4> c{Point{b.xMin, b.yMin}, Point{b.xMin, b.yMax}, Point{b.xMax, b.yMax}, Point{b.xMax, b.yMin}};
  for (std::size_t i = 0; i < 4; ++i) c[i] = {c[i].x + offsets_[i].x, c[i].y + offsets_[i].y};
  return c;
}

bool Image::getProperty(std::string_view n, double& out) const {
  int corner;
  bool isX;
  if (!parseCornerName(n, corner, isX)) return DisplayObject::getProperty(n, out);
  Point p = cornerOffset(corner);
  out = isX ? p.x : p.y;
  return true;
}

bool Image::setProperty(std::string_view n, double v) {
  int corner;
  bool isX;
  if (!parseCornerName(n, corner, isX)) return DisplayObject::setProperty(n, v);
  // Reads the whole offset first so that setting one axis keeps the other.
  Point p = cornerOffset(corner);
  (isX ? p.x : p.y) = v;
  setCornerOffset(corner, p);
  return true;
}

void Image::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  if (!readable_ || w_ <= 0 || h_ <= 0) return;
  auto tex = texture_ ? texture_ : ctx.texture(path_);
  if (!tex) return;
  Color tint = fade(fill, alpha);
  auto c = corners();
  // Listed in the order of corners(), so each corner keeps its own part of the picture however far
  // it is moved.
  static constexpr Point kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  std::vector<Vertex> v(4);
  for (std::size_t i = 0; i < 4; ++i) v[i] = {m.apply(c[i]), tint, kUv[i]};
  // Both triangles share the diagonal from corner 1 to corner 3, so moving corner 2 or 4 distorts
  // just one of them.
  static const std::vector<int> kQuad{0, 1, 2, 0, 2, 3};
  ctx.drawTriangles(tex.get(), v, kQuad, blendMode);
}

}  // namespace engine
