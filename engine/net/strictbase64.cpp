/*
 * Checks length, alphabet and padding, and passes only text that meets all three on to decode().
 */
#include "engine/net/strictbase64.h"

#include "engine/net/base64.h"

namespace engine::base64 {
namespace {

bool inAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::optional<std::string> decodeStrict(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // Only the trailing padding is exempt: "QQ==" checks "QQ", while "====" fails on its second
  // character.
  for (std::size_t i = 0; i + padding < text.size(); ++i) {
    if (!inAlphabet(text[i])) return std::nullopt;
  }
  return decode(text);
}

}  // namespace engine::base64
