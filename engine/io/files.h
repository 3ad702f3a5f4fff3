#pragma once
// Reading and writing whole files, and the folder operations the app needs.
// Every failure is logged under the tag "Files" and answered with an empty
// result or false; nothing throws. Writes are atomic (see atomicwrite.h).
// Paths here are trusted; a name that comes from data goes through
// Folders::resolve first.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

std::optional<std::string> readText(const std::filesystem::path& path);
std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path);

bool writeText(const std::filesystem::path& path, std::string_view text);
bool writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Quiet questions: a missing path is an answer, not an error.
bool exists(const std::filesystem::path& path);
bool isFolder(const std::filesystem::path& path);

// The names of a folder's entries, sorted; empty (logged) when the folder
// cannot be read.
std::vector<std::string> list(const std::filesystem::path& folder);

// Removes a file, or a folder with all it holds. Removing what is not there
// is not an error: the wish is fulfilled.
bool remove(const std::filesystem::path& path);

// Copies a file; the copy is written atomically, so a reader never sees half
// of it.
bool copy(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates the folder and any missing parents; true when it exists afterwards.
bool makeFolders(const std::filesystem::path& folder);

}  // namespace engine::files
