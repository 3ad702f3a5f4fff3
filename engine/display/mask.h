#pragma once
// Masks: an image laid over an object whose brightness says how much of the
// object shows (black hides, white shows, grey shows partly; a transparent
// mask pixel hides). Beyond the mask image nothing shows. The same pixels
// decide, on the CPU, whether a touch reaches a masked object.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

// The coverage of a mask file, one byte a pixel (0 hides, 255 shows).
class MaskImage {
 public:
  MaskImage(std::string path, int width, int height, std::vector<std::uint8_t> coverage);
  // Reads the file once; null, with a logged error, when it cannot be read.
  static std::shared_ptr<const MaskImage> load(const std::string& path);

  const std::string& path() const { return path_; }
  int width() const { return w_; }
  int height() const { return h_; }
  const std::vector<std::uint8_t>& coverage() const { return coverage_; }
  // 0 outside the image.
  std::uint8_t coverageAt(int px, int py) const;

 private:
  std::string path_;
  int w_, h_;
  std::vector<std::uint8_t> coverage_;
};

// Mask images by path, so that many objects masked by one file share its
// pixels and an unreadable file is reported once. Owned by whoever builds
// masked objects (the app keeps one for its run).
class MaskCache {
 public:
  std::shared_ptr<const MaskImage> get(const std::string& path);
  void clear() { images_.clear(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const MaskImage>> images_;  // null: unreadable
};

// Where a mask lies on its object: the image's centre at (x, y) of the
// object's own frame (before the anchor offset of a group's children), one
// unit a mask pixel, then scaled and turned (degrees) about that centre.
struct Mask {
  std::shared_ptr<const MaskImage> image;
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;

  // Mask pixels to the object's frame.
  Matrix toObject() const;
  // The image's corners through objectMatrix: upper left, lower left, lower
  // right, upper right (the order of an image's corners).
  std::array<Point, 4> corners(const Matrix& objectMatrix) const;
  // Whether a point of the object's frame lies where the mask shows at
  // least half; true when there is no image.
  bool shows(Point objectPoint) const;
};

}  // namespace engine
