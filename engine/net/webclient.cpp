/*
 * Holds the name, address and header checks shared by web clients, built on a case-blind
 * comparison.
 */
#include "engine/net/webclient.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool equalsNoCase(const std::string& a, const std::string& b) {
  // Sizes are compared first, because std::equal would read past a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::optional<std::string> WebResponse::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (equalsNoCase(key, name)) return value;
  }
  return std::nullopt;
}

bool isBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length of 3 keeps the null character in the search set; without it the set would
  // end at the backslash.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool isWebUrl(const std::string& url) {
  return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

}  // namespace engine
