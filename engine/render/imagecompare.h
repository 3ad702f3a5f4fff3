#pragma once
// Comparing two images with a tolerance, for golden screenshots: small
// differences at edges are expected between rasterisers, a different
// picture is not.
#include <optional>
#include <string>

namespace engine {

struct ImageDiff {
  bool sameSize = false;
  int largestChannelDifference = 0;  // 0..255 over every pixel and channel
  double differingShare = 1;         // pixels off by more than the tolerance
};

// Nothing (logged) when either file cannot be read.
std::optional<ImageDiff> compareImageFiles(const std::string& a, const std::string& b, int channelTolerance);

}  // namespace engine
