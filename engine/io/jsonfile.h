#pragma once
// JSON files with their member order kept (nlohmann::ordered_json), so that a
// file the app rewrites stays in the order a person wrote it.
//
// Loading answers std::nullopt, never a half-read value, when the file is
// missing, unreadable, malformed or cut short; the error is logged under the
// tag "JSON" with the file and, for bad text, the byte where parsing
// stopped. An empty result that is distinct from a valid "{}" lets callers
// tell "no data" from "data that says nothing".
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

std::optional<nlohmann::ordered_json> parseJson(std::string_view text, std::string_view source);
std::optional<nlohmann::ordered_json> loadJsonFile(const std::filesystem::path& path);

// Writes the value atomically; indent < 0 writes it on one line.
bool saveJsonFile(const std::filesystem::path& path, const nlohmann::ordered_json& value, int indent = 2);

}  // namespace engine
