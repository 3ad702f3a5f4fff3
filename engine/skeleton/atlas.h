#pragma once
// The text atlas that goes with a skeleton: one or more page images, each
// holding packed regions. Both the older layout ("xy:", "size:", "orig:",
// "offset:") and the newer one ("bounds:", "offsets:") are read.
#include <optional>
#include <string>
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

struct AtlasPage {
  std::string name;  // image file name, relative to the images folder
  int width = 0, height = 0;  // 0 when the atlas does not say
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  // Position of the packed image on the page (pixels, y down).
  int x = 0, y = 0;
  // Packed size before rotation; on the page a region turned by 90 or 270
  // degrees covers height x width.
  int width = 0, height = 0;
  // The image before whitespace was stripped, and where the packed part lies
  // in it (offsetY counts from the bottom edge).
  int originalWidth = 0, originalHeight = 0;
  int offsetX = 0, offsetY = 0;
  // Counter-clockwise turn of the packed image on the page: 0, 90, 180, 270.
  int degrees = 0;
  int index = -1;
};

struct Atlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;
  const AtlasRegion* findRegion(const std::string& name) const;
};

// Parses atlas text; nothing (and a logged error naming `source`) when it is
// malformed.
std::optional<Atlas> parseAtlas(const std::string& text, const std::string& source = "atlas");
std::optional<Atlas> loadAtlas(const std::string& path);

// Page coordinates (0..1) of a point given as a fraction of the region's
// original image (s right, t down), honouring the packing offsets and turn.
// The page must know its size.
Point atlasUV(const AtlasRegion& region, const AtlasPage& page, double s, double t);
// The same for a point given as a fraction of the packed image itself.
Point atlasPackedUV(const AtlasRegion& region, const AtlasPage& page, double s, double t);

}  // namespace engine
