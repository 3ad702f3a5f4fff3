// The dictionary's filter, its failures and the word walk.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/language/syllabicdiccionary.h"
#include "engine/core/log.h"
#include "wordgamesworld.h"

namespace zendra::testing {
namespace {

// The words have one, two, two, three and three syllables; "lemon" has no picture and only "apple"
// has a sound. The filter cases below depend on exactly this mix, so a change here changes their
// expected lists.
const char* kSmallDictionary = R"({
  "en": {
    "sun": {"syllables": ["sun"], "image": ["sun.png", 220, 220]},
    "apple": {"syllables": ["ap", "ple"], "image": ["apple.png", 220, 200], "audio": "apple.mp3"},
    "lemon": {"syllables": ["lem", "on"]},
    "banana": {"syllables": ["ba", "na", "na"], "image": ["banana.png", 220, 220]},
    "butterfly": {"syllables": ["but", "ter", "fly"], "image": ["butterfly.png", 220, 220]}
  },
  "es": {"sol": {"syllables": ["sol"]}}
})";

std::vector<std::string> wordsOf(const std::vector<WordEntry>& entries) {
  std::vector<std::string> words;
  for (const WordEntry& e : entries) words.push_back(e.word);
  return words;
}

class SyllabicDiccionaryTest : public ::testing::Test {
 protected:
  // The ordered variant keeps the keys as written. The plain json type sorts them, which would put
  // "apple" before "sun" and break the checks on file order.
  SyllabicDiccionaryTest() { diccionary.loadTable(nlohmann::ordered_json::parse(kSmallDictionary)); }

  // Its language is the one a filter without a language uses.
  WordWorld world{"en"};
  SyllabicDiccionary diccionary;
};

TEST_F(SyllabicDiccionaryTest, TheFilterPicksByLanguageSyllablesAndPicture) {
  struct Case {
    const char* what;
    WordFilter filter;
    std::vector<std::string> words;
  };
  // The two limits contradict each other: applied together they would match nothing. Getting the
  // two words of two syllables shows that the minimum is set aside.
  WordFilter twoOverridesThree;
  twoOverridesThree.numsyllables = 2;
  twoOverridesThree.minsyllables = 3;
  WordFilter withPicture;
  withPicture.hasImage = true;
  // False means that no picture is asked for, not that words with a picture are unwanted, so
  // "lemon" and "sun" both pass.
  WordFilter pictureNotAsked;
  pictureNotAsked.hasImage = false;
  // "sun" falls out for its single syllable and "lemon" for its missing picture, which leaves
  // three words.
  WordFilter twoToThreeWithPicture;
  twoToThreeWithPicture.minsyllables = 2;
  twoToThreeWithPicture.maxsyllables = 3;
  twoToThreeWithPicture.hasImage = true;
  WordFilter spanish;
  spanish.language = "es";
  // A language that is not in the table gives an empty list and doesn't fall back to the current
  // one.
  WordFilter absent;
  absent.language = "ru";
  const Case cases[] = {
      {"no filter: the current language, file order", {}, {"sun", "apple", "lemon", "banana", "butterfly"}},
      {"numsyllables wins over minsyllables", twoOverridesThree, {"apple", "lemon"}},
      {"hasImage true", withPicture, {"sun", "apple", "banana", "butterfly"}},
      {"hasImage false lets all pass", pictureNotAsked, {"sun", "apple", "lemon", "banana", "butterfly"}},
      {"a range and a picture", twoToThreeWithPicture, {"apple", "banana", "butterfly"}},
      {"another language", spanish, {"sol"}},
      {"a language the file lacks", absent, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wordsOf(diccionary.getWords(c.filter)), c.words) << c.what;
}

TEST_F(SyllabicDiccionaryTest, AnEntryCarriesTheRecord) {
  std::vector<WordEntry> words = diccionary.getWords();
  // Index 1 is "apple" and index 2 "lemon", by the order in the table.
  const WordEntry& apple = words[1];
  EXPECT_EQ(apple.syllables, (std::vector<std::string>{"ap", "ple"}));
  ASSERT_TRUE(apple.image);
  EXPECT_EQ(apple.image->path(), "books/common/objects/apple.png");
  // "apple" is the one picture that isn't square, 220 by 200, so mixing up width and height would
  // show here.
  EXPECT_EQ(apple.image->height, 200);
  EXPECT_EQ(apple.audio, "apple.mp3");
  EXPECT_TRUE(words[2].audio.is_null());
}

TEST_F(SyllabicDiccionaryTest, BadRecordsAreLeftOutWithALoggedError) {
  engine::LogCapture capture;
  // Loading replaces the whole table, so the fixture's words are gone. "nothing" has no syllables
  // and "hole" has an empty one, so both are left out. "odd" keeps its place without its picture,
  // which is a text instead of a list.
  diccionary.loadTable(nlohmann::ordered_json::parse(R"({
    "en": {"sun": {"syllables": ["sun"]}, "nothing": {"image": ["x.png", 1, 1]}, "hole": {"syllables": ["a", ""]},
           "odd": {"syllables": ["odd"], "image": "odd.png"}},
    "de": ["not", "an", "object"]
  })"));
  EXPECT_EQ(wordsOf(diccionary.getWords()), (std::vector<std::string>{"sun", "odd"}));
  EXPECT_FALSE(diccionary.getWords()[1].image) << "a malformed picture is no picture";
  WordFilter german;
  german.language = "de";
  EXPECT_TRUE(diccionary.getWords(german).empty());
  // Each bad record is named in the log, also "odd", which stays in the list, and "de", whose
  // value is a list and not an object.
  for (const char* word : {"en/nothing", "en/hole", "en/odd", "\"de\""}) EXPECT_TRUE(capture.contains(word)) << word;
}

TEST(SyllabicDiccionaryFile, AMissingOrMalformedFileGivesNoWordsAndSaysSo) {
  ScratchResources resources;
  // The last two closing braces are missing, so the text can't be parsed.
  resources.write("books/common/broken.json", R"({"en": {"sun": {"syllables": ["sun"]})");
  resources.write("books/common/words.json", R"({"en": {"sun": {"syllables": ["sun"]}}})");
  WordWorld world("en", withResources(resources.folder()));
  SyllabicDiccionary diccionary;
  diccionary.load("books/common/words.json");
  // Shows that a good file loads from this folder, so the empty lists below come from the bad
  // paths.
  ASSERT_EQ(diccionary.getWords().size(), 1u);
  // One file that can't be parsed, one that doesn't exist and one path that climbs out of the
  // resource folder.
  for (const char* path : {"books/common/broken.json", "books/common/none.json", "../outside.json"}) {
    engine::LogCapture capture;
    // Loaded again in each round, so that the failed load has a word to clear away.
    diccionary.load("books/common/words.json");
    diccionary.load(path);
    EXPECT_FALSE(diccionary.isLoaded()) << path;
    EXPECT_TRUE(diccionary.getWords().empty()) << path << ": a failed load empties the dictionary";
    EXPECT_TRUE(capture.contains("SYLLABIC DICCIONARY")) << path;
  }
}

// Checks the data rather than the code, so an edit to the bundled file can fail it. Each language
// needs at least 15 words with a picture, and at least five of those with two or three syllables.
TEST(SyllabicDiccionaryFile, TheBundledDictionaryServesEveryLanguageAndEveryGame) {
  WordWorld world("en");
  SyllabicDiccionary diccionary;
  diccionary.load();
  for (const std::string language : {"en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"}) {
    WordFilter all;
    all.language = language;
    all.hasImage = true;
    std::vector<WordEntry> words = diccionary.getWords(all);
    EXPECT_GE(words.size(), 15u) << language;
    for (const WordEntry& entry : words) {
      std::string joined;
      for (const std::string& syllable : entry.syllables) joined += syllable;
      // Words without a picture are filtered out above and not compared here.
      EXPECT_EQ(joined, entry.word) << language << ": the syllables spell the word";
      EXPECT_LE(entry.syllableCount(), 4u) << language << "/" << entry.word;
    }
    // A copy, so the language and the wish for a picture still hold beside the new range.
    WordFilter twoToThree = all;
    twoToThree.minsyllables = 2;
    twoToThree.maxsyllables = 3;
    EXPECT_GE(diccionary.getWords(twoToThree).size(), 5u) << language;
  }
}

TEST(WordWalk, AWalkOfThreeRunsRoundAndARestartGoesOn) {
  WordWorld world("en");
  std::vector<WordEntry> words;
  for (const char* w : {"one", "two", "three"}) words.push_back({w, {w}, std::nullopt, nullptr});
  WordWalk walk(words, world.engine().runtime().random());
  // Read after the walk has shuffled its own list; the draws are compared with this order.
  std::vector<std::string> shuffled = wordsOf(walk.pDiccionary);
  EXPECT_NE(shuffled, wordsOf(words)) << "never the order given";
  std::vector<std::string> drawn;
  // Four draws from three words take places 0, 1, 2 and 0 again; the fifth, below, continues at
  // place 1.
  for (int i = 0; i < 4; ++i) drawn.push_back(walk.next()->word);
  EXPECT_EQ(drawn, (std::vector<std::string>{shuffled[0], shuffled[1], shuffled[2], shuffled[0]}));
  EXPECT_EQ(walk.next()->word, shuffled[1]) << "the cursor goes on where it stands";
}

TEST(WordWalk, PassingOverUnsuitableWordsStopsAfterOneRound) {
  WordWorld world("en");
  WordWalk walk;
  // Filled directly, without the shuffle, so that the order is fixed and "sun" comes first.
  walk.pDiccionary = {{"sun", {"sun"}, std::nullopt, nullptr}, {"apple", {"ap", "ple"}, std::nullopt, nullptr}};
  const auto twoSyllables = [](const WordEntry& e) { return e.syllableCount() == 2; };
  EXPECT_EQ(walk.nextWhere(twoSyllables)->word, "apple");
  // After "apple" the walk comes round to "sun", passes over it again and returns the same word:
  // one suitable word is enough to go on for ever.
  EXPECT_EQ(walk.nextWhere(twoSyllables)->word, "apple");
  // Without a match the search ends in null after one round instead of running on, and an empty
  // walk gives null at once. Callers must check before they use the word.
  EXPECT_EQ(walk.nextWhere([](const WordEntry&) { return false; }), nullptr);
  EXPECT_EQ(WordWalk{}.next(), nullptr);
}

}  // namespace
}  // namespace zendra::testing
