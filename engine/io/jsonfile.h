#pragma once
// JSON files with their member order kept (nlohmann::ordered_json), so that a
// file the app rewrites stays in the order a person wrote it.
//
// Loading answers std::nullopt, never a half-read value, when the file is
// missing, unreadable, malformed or cut short; the error is logged under the
// tag "JSON" with the file and, for bad text, the byte where parsing
// stopped. Nesting deeper than kMaxJsonDepth counts as bad text. An empty result that is distinct from a valid "{}" lets callers
// tell "no data" from "data that says nothing".
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper nesting than this is refused as malformed: no file the app reads
// comes near it, and whatever walks a tree (dump, compare, destroy) may
// then recurse safely.
inline constexpr int kMaxJsonDepth = 256;

// Whether no array or object of the text lies deeper than maxDepth (text in
// strings does not count). Malformed text is the parser's to judge.
bool jsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

std::optional<nlohmann::ordered_json> parseJson(std::string_view text, std::string_view source);
std::optional<nlohmann::ordered_json> loadJsonFile(const std::filesystem::path& path);

// Writes the value atomically; indent < 0 writes it on one line.
bool saveJsonFile(const std::filesystem::path& path, const nlohmann::ordered_json& value, int indent = 2);

}  // namespace engine
