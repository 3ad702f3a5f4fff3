#pragma once
// Whole-file writes that never leave half a file: the bytes go to a
// temporary file in the same folder, which is then renamed over the target.
#include <string>
#include <string_view>

namespace engine {

// Creates the folder when missing. False (and a logged error) on failure.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string_view tag);
// Reads a whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);
// Copies a file as writeFileAtomically writes one.
bool copyFileAtomically(const std::string& from, const std::string& to, std::string_view tag);

}  // namespace engine
