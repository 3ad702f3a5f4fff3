// Letters are code points: accented and Cyrillic letters are one letter,
// one tile, one underscore, and upper-case as the language writes them.
#include <gtest/gtest.h>

#include "app/core/booksystem/sceneitems/games/language/wordtext.h"

namespace zendra::testing {
namespace {

// Byte length and letter count differ in each case: "sofá" is five bytes and "луна" eight, yet
// both have four letters. Counting bytes would give too many tiles and underscores.
TEST(WordText, AFourLetterWordWithATwoByteLetterCountsFour) {
  struct Case {
    const char* language;
    std::string word;
    std::vector<std::string> letters;
  };
  const Case cases[] = {
      {"es", "sofá", {"s", "o", "f", "á"}},
      {"ca", "sofà", {"s", "o", "f", "à"}},
      {"ru", "луна", {"л", "у", "н", "а"}},
  };
  for (const Case& c : cases) {
    EXPECT_GT(c.word.size(), 4u) << c.language << ": the word takes more bytes than letters";
    EXPECT_EQ(wordtext::letterCount(c.word), 4u) << c.language;
    EXPECT_EQ(wordtext::letters(c.word), c.letters) << c.language;
    EXPECT_EQ(wordtext::underscores(c.word), "____") << c.language;
  }
}

TEST(WordText, BrokenBytesAreOneLetterEachAndNeverSplitALetter) {
  // The byte C3 announces a two-byte letter, but "b" cannot continue it. It counts alone, giving
  // three letters; swallowing the next byte would give two and lose the "b".
  const std::string broken = std::string("a") + '\xC3' + "b";  // a lead byte with no follower
  EXPECT_EQ(wordtext::letterCount(broken), 3u);
  EXPECT_EQ(wordtext::letters(broken)[2], "b");
  EXPECT_TRUE(wordtext::letters("").empty());
}

TEST(WordText, UpperCaseCoversTheLettersOfEveryOfferedLanguage) {
  // The distance between cases varies: most Cyrillic letters move by 32 code points, ё by 80 and œ
  // by one. Digits, spaces and the middle dot stay as they are.
  const std::pair<std::string, std::string> cases[] = {
      {"sol", "SOL"},           {"ñandú", "ÑANDÚ"},       {"maçã", "MAÇÃ"},       {"cœur", "CŒUR"},
      {"schlüssel", "SCHLÜSSEL"}, {"ёжик", "ЁЖИК"},     {"llimona", "LLIMONA"}, {"è-à-ò·l", "È-À-Ò·L"},
      {"3 gatos!", "3 GATOS!"},
  };
  for (const auto& [word, upper] : cases) EXPECT_EQ(wordtext::toUpper(word), upper) << word;
}

TEST(WordText, AlphabeticalOrderIsTheOrderOfTheCodePoints) {
  EXPECT_TRUE(wordtext::alphabeticalLess("casa", "cosa"));
  EXPECT_TRUE(wordtext::alphabeticalLess("z", "á")) << "accented letters come after the plain ones";
  EXPECT_TRUE(wordtext::alphabeticalLess("я", "ё")) << "U+044F comes before U+0451";
  // A word is not less than itself, which a comparison must guarantee before std::sort may use it.
  EXPECT_FALSE(wordtext::alphabeticalLess("луна", "луна"));
}

}  // namespace
}  // namespace zendra::testing
