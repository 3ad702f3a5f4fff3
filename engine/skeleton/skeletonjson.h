#pragma once
// Reads a skeleton JSON file (the common 3.x and 4.x layouts) against its
// text atlas. A missing or malformed file, or an attachment that names a
// region the atlas lacks, gives nothing and one tagged error.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeletondata.h"

namespace engine {

// `imagesPath` is where page images lie (prefix of the page names); it is
// read only for pages whose size the atlas does not give.
std::shared_ptr<const SkeletonData> parseSkeletonJson(const nlohmann::json& root, const Atlas& atlas,
                                                      const std::string& imagesPath = "",
                                                      const std::string& source = "skeleton");

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& skeletonPath, const std::string& atlasPath,
                                                     const std::string& imagesPath);

}  // namespace engine
