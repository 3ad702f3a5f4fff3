#pragma once
// A picture from an image file, drawn as a quad whose four corners may be
// pulled apart ("path.x1" ... "path.y4") for a four-corner distortion.
// Corner 1 is the upper left, 2 the lower left, 3 the lower right and 4 the
// upper right. The fill colour tints the picture.
#include <array>
#include <memory>
#include <string>

#include "engine/display/displayobject.h"

namespace engine {

class Image : public DisplayObject {
 public:
  // The size is read from the file.
  explicit Image(std::string path);
  // The size is given; the picture is stretched to it.
  Image(std::string path, double width, double height);
  // A picture already made by the renderer (a capture), stretched to the
  // size; it has no path.
  Image(std::shared_ptr<Texture> texture, double width, double height);

  std::string typeName() const override { return "image"; }
  const std::string& path() const { return path_; }
  // False when the file could not be read; such an image draws nothing.
  bool isReadable() const { return readable_; }

  void setWidth(double w) override { w_ = std::max(0.0, w); }
  void setHeight(double h) override { h_ = std::max(0.0, h); }
  Bounds selfBounds() const override { return Bounds::of(-anchorX * w_, -anchorY * h_, w_, h_); }

  // Corner offsets in the local frame, corners numbered 1 to 4.
  Point cornerOffset(int corner) const;
  void setCornerOffset(int corner, Point offset);
  // The corners where they are drawn, in the local frame, 1 to 4 in order.
  std::array<Point, 4> corners() const;

  // Adds "path.x1", "path.y1", ..., "path.x4", "path.y4".
  bool getProperty(std::string_view name, double& out) const override;
  bool setProperty(std::string_view name, double value) override;

 protected:
  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;

 private:
  std::string path_;
  double w_ = 0, h_ = 0;
  bool readable_ = true;
  std::array<Point, 4> offsets_{};
  std::shared_ptr<Texture> texture_;  // set for pictures without a file
};

}  // namespace engine
