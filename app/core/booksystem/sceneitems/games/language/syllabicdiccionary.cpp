/*
 * Reads the word list from JSON, checks each record and hands out filtered words, which a game
 * then walks through in shuffled order. load decodes the file and passes it to loadTable, which
 * leaves out bad languages and words one by one and keeps the rest. WordWalk::draw joins the steps
 * for a game: load, getWords, the optional drop and the shuffle. The walk owns copies of the
 * entries, so the dictionary can go once the draw is done, and next and nextWhere share a single
 * cursor.
 */
#include "app/core/booksystem/sceneitems/games/language/syllabicdiccionary.h"

#include <algorithm>

#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/io/jsonfile.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SYLLABIC DICCIONARY";

using Json = nlohmann::ordered_json;

// One bad element rejects the whole list, since a word with a syllable left out would be spelled
// wrong. ["sol", ""] gives nothing, not ["sol"].
std::optional<std::vector<std::string>> readSyllables(const Json& record) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find("syllables");
  if (it == record.end() || !it->is_array() || it->empty()) return std::nullopt;
  std::vector<std::string> syllables;
  for (const Json& syllable : *it) {
    if (!syllable.is_string() || syllable.get_ref<const std::string&>().empty()) return std::nullopt;
    syllables.push_back(syllable.get<std::string>());
  }
  return syllables;
}

// A record without an image is normal and passes silently, while a malformed one is logged. Either
// way the word is kept, just without a picture.
std::optional<WordImage> readImage(const Json& record, const std::string& where) {
  auto it = record.find("image");
  if (it == record.end()) return std::nullopt;
  const Json& image = *it;
  // The size is tested before the elements are read. ["sun.png", 220, 220] is taken; a width of 0
  // or a missing height is not.
  if (image.is_array() && image.size() == 3 && image[0].is_string() && image[1].is_number() &&
      image[2].is_number() && image[1].get<double>() > 0 && image[2].get<double>() > 0) {
    return WordImage{image[0].get<std::string>(), image[1].get<double>(), image[2].get<double>()};
  }
  engine::log::error(kTag, where + ": the image is not a file name, a width and a height; the word has no picture");
  return std::nullopt;
}

// Without a configuration the language is English.
std::string currentLanguage() { return gConfig ? gConfig->getLanguage() : std::string("en"); }

}  // namespace

std::string WordImage::path() const { return SyllabicDiccionary::kObjectsFolder + file; }

void SyllabicDiccionary::load(const std::string& path) {
  // Cleared before reading, so a file that fails does not leave the words of an earlier one in
  // use.
  languages_.clear();
  loaded_ = false;
  auto full = pathForFile(path);
  std::optional<Json> table = full ? engine::loadJsonFile(*full) : std::nullopt;
  if (!table) {
    engine::log::error(kTag, "\"" + path + "\" cannot be read; there are no words");
    return;
  }
  loadTable(*table);
}

void SyllabicDiccionary::loadTable(const Json& table) {
  // Cleared here too, because this method can be called without load.
  languages_.clear();
  loaded_ = false;
  if (!table.is_object()) {
    engine::log::error(kTag, "the dictionary is not an object of languages; there are no words");
    return;
  }
  for (const auto& [code, words] : table.items()) {
    if (!words.is_object()) {
      engine::log::error(kTag, "the language \"" + code + "\" is not an object of words; it has no words");
      continue;
    }
    Language language{code, {}};
    for (const auto& [word, record] : words.items()) {
      const std::string where = code + "/" + word;
      auto syllables = readSyllables(record);
      if (word.empty() || !syllables) {
        engine::log::error(kTag, where + ": no list of syllables; the word is left out");
        continue;
      }
      // The syllable check above has already refused records that are not objects. The audio
      // starts as null and is replaced only when the record has that key, with its value passed on
      // unchecked.
      WordEntry entry{word, std::move(*syllables), readImage(record, where), nullptr};
      if (auto audio = record.find("audio"); audio != record.end()) entry.audio = *audio;
      language.words.push_back(std::move(entry));
    }
    languages_.push_back(std::move(language));
  }
  // Set even when every language or word was left out: loaded means that the table was an object,
  // not that there are words.
  loaded_ = true;
}

std::vector<WordEntry> SyllabicDiccionary::getWords(const WordFilter& filter) const {
  const std::string code = filter.language.value_or(currentLanguage());
  auto language = std::find_if(languages_.begin(), languages_.end(),
                               [&](const Language& l) { return l.code == code; });
  if (language == languages_.end()) return {};
  // numsyllables overrides both limits: a value of 3 makes least and most 3, whatever the other
  // two say. Negative values become 0 before the cast, as -1 would turn into the largest size and
  // refuse every word.
  const std::size_t least = static_cast<std::size_t>(std::max(0, filter.numsyllables.value_or(filter.minsyllables)));
  const std::size_t most = static_cast<std::size_t>(std::max(0, filter.numsyllables.value_or(filter.maxsyllables)));
  // An unset hasImage and false act alike: both keep words with and without a picture.
  const bool needsImage = filter.hasImage == true;
  std::vector<WordEntry> out;
  for (const WordEntry& entry : language->words) {
    const std::size_t count = entry.syllableCount();
    if (count < least || count > most) continue;
    if (needsImage && !entry.image) continue;
    out.push_back(entry);
  }
  return out;
}

WordWalk::WordWalk(std::vector<WordEntry> words, engine::Random& random)
    : pDiccionary(tablehelper::unsortTable(words, random)) {}

WordWalk WordWalk::draw(const WordFilter& filter, const std::string& gameModule,
                        const std::function<bool(const WordEntry&)>& drop) {
  SyllabicDiccionary diccionary;
  diccionary.load();
  std::vector<WordEntry> words = diccionary.getWords(filter);
  // An empty function counts as false, so the default drop takes nothing out.
  if (drop) std::erase_if(words, drop);
  if (words.empty()) {
    engine::log::error(kTag, gameModule + ": no word of the language \"" + filter.language.value_or(currentLanguage()) +
                                 "\" passes the game's filter");
  }
  // The shuffle needs the engine's random source; without an engine the words stay in the file's
  // order.
  if (!gEngine) {
    WordWalk unshuffled;
    unshuffled.pDiccionary = std::move(words);
    return unshuffled;
  }
  return WordWalk(std::move(words), gEngine->runtime().random());
}

const WordEntry* WordWalk::next() {
  if (pDiccionary.empty()) return nullptr;
  // The cursor is 1-based, with 0 for not started. For three words it goes 0, 1, 2, 3, 1. The
  // pointer given leads into pDiccionary and holds only while that list is unchanged.
  pIndex = pIndex % pDiccionary.size() + 1;
  return &pDiccionary[pIndex - 1];
}

// Tries each word at most once, so it ends even when none suits. The cursor stays on the accepted
// word; after a failed full round the following call to next gives the same word as it would have
// before.
const WordEntry* WordWalk::nextWhere(const std::function<bool(const WordEntry&)>& suitable) {
  for (std::size_t tried = 0; tried < pDiccionary.size(); ++tried) {
    const WordEntry* entry = next();
    if (suitable(*entry)) return entry;
  }
  return nullptr;
}

}  // namespace zendra
