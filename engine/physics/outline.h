#pragma once
// Outlines traced from an image's opaque pixels, for bodies shaped like the
// picture. The outline is the convex hull of the pixels whose alpha exceeds
// the threshold, simplified by the coarseness: Box2D needs convex pieces,
// and a hull never lets a body catch on the notches of its picture. A
// concave picture (an L-shaped piece) therefore collides as its hull; give
// it several polygon shapes when that matters.
#include <string>
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

struct Outline {
  // Vertices in texels, around the image's centre, in order.
  std::vector<Point> points;
  int imageWidth = 0;
  int imageHeight = 0;
  bool empty() const { return points.size() < 3; }
};

// Traces the opaque part of an image file. Coarseness is the largest
// distance, in texels, a dropped vertex may lie from the simplified
// outline. A missing or unreadable image, or one without opaque pixels,
// logs an error and gives an empty outline.
Outline traceOutline(const std::string& imagePath, double coarseness = 1.0, int alphaThreshold = 127);

// The same for pixels already in memory: alpha values row by row.
Outline traceOutline(const std::vector<unsigned char>& alpha, int width, int height, double coarseness,
                     int alphaThreshold);

}  // namespace engine
