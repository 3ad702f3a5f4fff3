#include "engine/native/textedit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct FilterCase {
  const char* input;
  TextInputType type;
  const char* kept;
};

TEST(TextEditTest, FilterKeepsWhatTheFieldMayHold) {
  const FilterCase cases[] = {
      {"12", TextInputType::Number, "12"},
      {"1a2", TextInputType::Number, "12"},              // a letter typed between digits
      {"Tel: 0800-12 34\n", TextInputType::Number, "08001234"},  // pasted text
      {"-5", TextInputType::Number, "5"},                // a number pad has no sign
      {"3.5", TextInputType::Number, "35"},
      {"\xC3\xA9" "7\xE2\x82\xAC", TextInputType::Number, "7"},  // é 7 € : multi-byte letters go
      {"\xD9\xA3", TextInputType::Number, ""},           // an Arabic-Indic three is no ASCII digit
      {"caf\xC3\xA9", TextInputType::Default, "caf\xC3\xA9"},
      {"\xF0\x9F\x98\x80!", TextInputType::Default, "\xF0\x9F\x98\x80!"},  // four-byte letter
      {"a\tb\nc\x1B" "d", TextInputType::Default, "abcd"},            // controls dropped
      {"a\xC3" "b", TextInputType::Default, "ab"},        // a cut multi-byte letter
      {"\xFF\xFE" "ok\x80", TextInputType::Default, "ok"},  // bytes that are no UTF-8
      {"", TextInputType::Default, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filterTextInput(c.input, c.type), c.kept) << "input: " << c.input;
  }
}

TEST(TextEditTest, EraseRemovesOneWholeLetter) {
  struct Case {
    const char* before;
    const char* after;
    const char* removed;
  };
  const Case cases[] = {
      {"abc", "ab", "c"},
      {"caf\xC3\xA9", "caf", "\xC3\xA9"},                 // two bytes
      {"1\xE2\x82\xAC", "1", "\xE2\x82\xAC"},             // three bytes
      {"x\xF0\x9F\x98\x80", "x", "\xF0\x9F\x98\x80"},     // four bytes
      {"\xC3\xA9", "", "\xC3\xA9"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.before;
    EXPECT_EQ(eraseLastLetter(text), c.removed) << c.before;
    EXPECT_EQ(text, c.after) << c.before;
  }
}

TEST(TextEditTest, LettersAreCodePoints) {
  EXPECT_EQ(letterCount(""), 0u);
  EXPECT_EQ(letterCount("abc"), 3u);
  EXPECT_EQ(letterCount("caf\xC3\xA9 \xF0\x9F\x98\x80"), 6u);
}

}  // namespace
}  // namespace engine
