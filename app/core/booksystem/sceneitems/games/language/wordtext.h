#pragma once
// "core.booksystem.sceneitems.games.language.wordtext": how the word games
// measure and change their texts. Words are UTF-8 and a letter is one code
// point, so an accented or Cyrillic letter is one tile, counts once against
// a length limit and is hidden by one underscore. Alphabetical order is the
// order of the code points, which is the order the bytes give.
#include <cstddef>
#include <string>
#include <vector>

namespace zendra::wordtext {

// The text cut into its letters, in order. Bytes that are not UTF-8 each
// become one U+FFFD letter, so a damaged word still shows as many tiles as
// it has letters.
std::vector<std::string> letters(const std::string& text);
// The number of letters.
std::size_t letterCount(const std::string& text);
// The text in capitals for every letter of the app's languages (accented
// Latin letters and Cyrillic included); other characters stay as they are.
std::string toUpper(const std::string& text);
// One underscore per letter of the text.
std::string underscores(const std::string& text);
// Whether a comes before b in alphabetical order (by code point).
bool alphabeticalLess(const std::string& a, const std::string& b);

}  // namespace zendra::wordtext
