#pragma once
// The files an app keeps in its documents folder (options, players,
// progress): how large one may grow before it counts as damaged, and how a
// damaged one is kept aside for a person to recover.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::storedfile {

// Far above anything the app writes (a few kilobytes). A larger file is
// damage, and reading it whole would cost much memory and many seconds.
inline constexpr std::uintmax_t kMaxBytes = 4u * 1024u * 1024u;

// Whether the file exists and is larger than kMaxBytes.
bool isOversized(const std::filesystem::path& path);

// The name of the n-th copy kept aside: "<name>.bad" for 0, then
// "<name>.bad.1", "<name>.bad.2", ...
std::filesystem::path asideName(const std::filesystem::path& path, int n);

// Moves the file to the first free aside name, so every earlier copy stays.
// The new path; nothing, with the reason logged under the tag, when the file
// could not be moved.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path, std::string_view tag);

}  // namespace engine::storedfile
