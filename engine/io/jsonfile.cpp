/*
 * Turns text into JSON values and back, logging failures and answering them with nothing or false.
 * loadJsonFile gets its text from files::readText and passes it to parseJson, which measures the
 * nesting before the parser may build a tree. saveJsonFile goes the other way, through dump and
 * writeFileAtomically.
 */
#include "engine/io/jsonfile.h"

#include <string>

#include "engine/core/log.h"
#include "engine/io/atomicwrite.h"
#include "engine/io/files.h"

namespace engine {
namespace {
constexpr std::string_view kTag = "JSON";
}  // namespace

// Counts open brackets in one pass, without recursion, so the check itself cannot run out of stack
// on deep text. "[[1]]" with maxDepth 1 fails at the second bracket, where depth becomes 2.
bool jsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets behind it stay uncounted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closing brackets cannot take depth below 0; otherwise "]][[" would count as less
      // deep than it is.
      --depth;
    }
  }
  return true;
}

std::optional<nlohmann::ordered_json> parseJson(std::string_view text, std::string_view source) {
  if (!jsonDepthWithin(text)) {
    log::error(kTag, "cannot parse " + std::string(source) + ": nested deeper than " +
                         std::to_string(kMaxJsonDepth) + " levels");
    return std::nullopt;
  }
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    log::error(kTag, "cannot parse " + std::string(source) + ": " + e.what());
  }
  return std::nullopt;
}

std::optional<nlohmann::ordered_json> loadJsonFile(const std::filesystem::path& path) {
  if (!files::exists(path)) {
    log::error(kTag, "no such file: " + path.string());
    return std::nullopt;
  }
  auto text = files::readText(path);
  if (!text) {
    // readText has already logged the cause under its own tag; this line adds the failure under
    // the JSON tag.
    log::error(kTag, "cannot read " + path.string());
    return std::nullopt;
  }
  return parseJson(*text, path.string());
}

bool saveJsonFile(const std::filesystem::path& path, const nlohmann::ordered_json& value, int indent) {
  std::string text;
  try {
    // Invalid UTF-8 in a string is replaced rather than refused: saved state
    // must not be lost over one bad letter.
    text = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const nlohmann::json::exception& e) {
    log::error(kTag, "cannot write " + path.string() + ": " + e.what());
    return false;
  }
  if (indent >= 0) text += '\n';
  if (!writeFileAtomically(path, text)) {
    log::error(kTag, "cannot save " + path.string());
    return false;
  }
  return true;
}

}  // namespace engine
