#pragma once
// The text rules of a single-line input field. Text is UTF-8 and a letter is
// one code point: typing, pasting and deleting work in letters, never bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class TextInputType {
  Default,  // any letter
  Number,   // the ASCII digits 0 to 9 only, as a number pad types them
};

// What of typed or pasted text a field keeps: invalid UTF-8 bytes and
// control characters (line breaks, tabs, escapes) are dropped, and a number
// field keeps its digits only.
std::string filterTextInput(std::string_view text, TextInputType type);

// Removes the last letter (a whole code point) and returns its bytes; empty
// when the text is.
std::string eraseLastLetter(std::string& text);

// The number of letters (code points) of valid UTF-8 text.
std::size_t letterCount(std::string_view text);

}  // namespace engine
