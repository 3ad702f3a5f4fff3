#pragma once
// "core.booksystem.sceneitems.games.language.syllabicdiccionary": the word
// list of the language games. The file "books/common/syllabicdiccionary.json"
// holds, per language code, the words themselves as keys with their record:
//   "sol": {"syllables": ["sol"], "image": ["sun.png", 220, 220], "audio": "sun.mp3"}
// `syllables` (required, non-empty texts in reading order), `image` (a file
// below "books/common/objects/", width and height) and `audio` (handed on).
//
// Games draw their words by the word walk: one filtered draw when the game
// is built, one shuffle, then a cursor that gives the next word each time
// and runs round to the first after the last; a restarted game goes on
// where its cursor stands.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"

namespace zendra {

// The picture of a word: a file below "books/common/objects/" and its size.
struct WordImage {
  std::string file;
  double width = 0, height = 0;

  // The file's path from the resource folder.
  std::string path() const;
};

struct WordEntry {
  std::string word;
  std::vector<std::string> syllables;
  std::optional<WordImage> image;
  // Null when the record has none.
  nlohmann::ordered_json audio;

  std::size_t syllableCount() const { return syllables.size(); }
};

// Which words getWords gives; every field has its default.
struct WordFilter {
  // The current language when not given.
  std::optional<std::string> language;
  int minsyllables = 1;
  int maxsyllables = 100000;
  // Sets both limits when given, whatever they say.
  std::optional<int> numsyllables;
  // Only `true` leaves out the words without a picture.
  std::optional<bool> hasImage;
};

class SyllabicDiccionary {
 public:
  static inline const std::string kPath = "books/common/syllabicdiccionary.json";
  static inline const std::string kObjectsFolder = "books/common/objects/";

  // Reads the file (a path in the resource folder) in place of the current
  // dictionary. A missing or malformed file leaves no dictionary (logged).
  void load(const std::string& path = kPath);
  // Takes an already decoded table; a value that is not an object leaves no
  // dictionary (logged).
  void loadTable(const nlohmann::ordered_json& table);
  bool isLoaded() const { return loaded_; }

  // The words of the filter's language that pass it, in the file's order.
  // Records without a valid syllable list are skipped (logged once, at
  // load).
  std::vector<WordEntry> getWords(const WordFilter& filter = {}) const;

 private:
  struct Language {
    std::string code;
    std::vector<WordEntry> words;
  };
  std::vector<Language> languages_;
  bool loaded_ = false;
};

// A game's word walk: its shuffled list and the cursor.
class WordWalk {
 public:
  WordWalk() = default;
  // Shuffles the words once (never into the order given, for two or more).
  WordWalk(std::vector<WordEntry> words, engine::Random& random);

  // The word walk of a game: the dictionary file read, its words filtered,
  // those that `drop` names taken out, and the rest shuffled. An empty walk
  // is logged under the game's module name.
  static WordWalk draw(const WordFilter& filter, const std::string& gameModule,
                       const std::function<bool(const WordEntry&)>& drop = {});

  // The next word, the cursor running round; nothing when the walk is empty.
  const WordEntry* next();
  // The next word that `suitable` accepts, passing over the others; nothing
  // after a whole round without one.
  const WordEntry* nextWhere(const std::function<bool(const WordEntry&)>& suitable);

  bool empty() const { return pDiccionary.empty(); }
  std::size_t size() const { return pDiccionary.size(); }

  std::vector<WordEntry> pDiccionary;
  // 1-based position of the last word given; 0 before the first.
  std::size_t pIndex = 0;
};

}  // namespace zendra
