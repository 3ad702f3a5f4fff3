/*
 * Cuts, counts and converts UTF-8 words by code point. Letters, counts and capitals go through
 * validUtf8 first, while alphabeticalLess compares the bytes as they are.
 */
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <utf8.h>

namespace zendra::wordtext {
namespace {

std::string validUtf8(const std::string& text) {
  return utf8::is_valid(text.begin(), text.end()) ? text : utf8::replace_invalid(text);
}

}  // namespace

std::vector<std::string> letters(const std::string& text) {
  const std::string valid = validUtf8(text);
  std::vector<std::string> out;
  for (auto it = valid.begin(); it != valid.end();) {
    auto start = it;
    // Steps by the length the lead byte gives, without a bounds check, so it relies on the
    // validated copy. "né" yields pieces of one and two bytes.
    utf8::unchecked::next(it);
    out.emplace_back(start, it);
  }
  return out;
}

std::size_t letterCount(const std::string& text) {
  const std::string valid = validUtf8(text);
  return static_cast<std::size_t>(utf8::unchecked::distance(valid.begin(), valid.end()));
}

std::string toUpper(const std::string& text) {
  // The root locale: the same capitals whatever the device's language.
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(validUtf8(text));
  // Full case mapping can change the letter count: "ß" becomes "SS", so a count taken before the
  // conversion may no longer fit.
  unicode.toUpper(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

std::string underscores(const std::string& text) { return std::string(letterCount(text), '_'); }

bool alphabeticalLess(const std::string& a, const std::string& b) {
  // UTF-8 keeps the order of code points byte for byte.
  return a < b;
}

}  // namespace zendra::wordtext
