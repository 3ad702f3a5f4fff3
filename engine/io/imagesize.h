#pragma once
// Reads the pixel size of a PNG or JPEG file from its header alone.
#include <optional>
#include <string>

namespace engine {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// Nothing when the file is missing, unreadable or not a PNG or JPEG.
std::optional<ImageSize> readImageSize(const std::string& path);

}  // namespace engine
