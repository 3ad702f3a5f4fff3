#pragma once
// Whole-file text reading shared by the atlas and skeleton readers.
#include <optional>
#include <string>

namespace engine::skeletonio {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> readTextFile(const std::string& path);

}  // namespace engine::skeletonio
