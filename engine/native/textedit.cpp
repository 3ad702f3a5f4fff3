#include "engine/native/textedit.h"

#include <utf8.h>

namespace engine {
namespace {

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

bool keeps(char32_t cp, TextInputType type) {
  if (isControl(cp)) return false;
  if (type == TextInputType::Number) return cp >= U'0' && cp <= U'9';
  return true;
}

}  // namespace

std::string filterTextInput(std::string_view text, TextInputType type) {
  std::string out;
  auto it = text.begin();
  const auto end = text.end();
  while (it != end) {
    const auto start = it;
    char32_t cp = 0;
    try {
      cp = utf8::next(it, end);
    } catch (const utf8::exception&) {
      // Skip the one byte that cannot start a letter and read on from there.
      it = start + 1;
      continue;
    }
    if (keeps(cp, type)) out.append(start, it);
  }
  return out;
}

std::string eraseLastLetter(std::string& text) {
  if (text.empty()) return {};
  std::size_t cut = text.size() - 1;
  // Step back over continuation bytes (10xxxxxx) to the letter's first byte.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::string removed = text.substr(cut);
  text.erase(cut);
  return removed;
}

std::size_t letterCount(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace engine
