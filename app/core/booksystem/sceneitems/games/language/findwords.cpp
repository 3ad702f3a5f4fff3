/*
 * Deals word tiles of which those holding a letter or a syllable must be tapped. The issyllabic
 * attribute decides the mode, and with it where the limits are read, how words are filtered and
 * which of the two dealing methods nextIteration calls. Both set pTarget, show it, and mark each
 * tile as right or wrong when it is added. Both also make sure that the deal has at least one
 * right word before pGameFinished is cleared.
 */
#include "app/core/booksystem/sceneitems/games/language/findwords.h"

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

bool holdsLetter(const std::string& word, const std::string& letter) {
  // An empty letter is refused first, because find would report an empty string as present in
  // every word.
  return !letter.empty() && wordtext::toUpper(word).find(wordtext::toUpper(letter)) != std::string::npos;
}

bool FindWords::isSyllabic() const {
  XmlNodePtr diccionaries = pItemXML ? pItemXML->child("diccionaries") : nullptr;
  return diccionaries && diccionaries->attr("issyllabic") == "1";
}

std::vector<std::string> FindWords::colours() const {
  XmlNodePtr option = pItemXML ? pItemXML->child("option") : nullptr;
  return wordgames::commaList(option ? option->attr("colors", "") : "");
}

engine::GroupPtr FindWords::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                  engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  pPositions = readPositions(itemXML ? itemXML->child("positions") : nullptr);
  XmlNodePtr diccionaries = itemXML ? itemXML->child("diccionaries") : nullptr;
  // Syllable mode keeps its limits on the diccionaries element itself, letter mode on the
  // diccionary inside it.
  XmlNodePtr limits = isSyllabic() ? diccionaries : (diccionaries ? diccionaries->child("diccionary") : nullptr);
  const double maxLength = numberOf(limits, "wordmaxlength", static_cast<double>(kDefaultMaxLength));
  const auto tooLong = [maxLength](const WordEntry& entry) {
    // With a limit of 4, "mama" is not too long and "Apfel" with 5 letters is. Counting letters
    // rather than bytes keeps Cyrillic words from seeming twice as long.
    return static_cast<double>(wordtext::letterCount(entry.word)) > maxLength;
  };
  WordFilter filter;
  if (isSyllabic()) filter.numsyllables = static_cast<int>(numberOf(diccionaries, "numsyllables", kDefaultNumSyllables));
  pDiccionary = WordWalk::draw(filter, pGameModule, tooLong);
  if (!isSyllabic() && gEngine) {
    pLetters = tablehelper::unsortTable(wordgames::languageList(limits, "tofind"), gEngine->runtime().random());
  }
  return pDisplayGroup;
}

void FindWords::nextIteration() {
  beforeNextIteration();
  clearOptions();
  if (pDiccionary.empty() || pPositions.empty() || !gEngine) {
    noWordToDeal("the game has no words or no positions");
    return;
  }
  if (isSyllabic()) {
    syllabicNextIteration();
  } else {
    lettersNextIteration();
  }
}

void FindWords::lettersNextIteration() {
  // The next letter that some word holds; one that none holds could never
  // be found.
  std::vector<WordEntry>& words = pDiccionary.pDiccionary;
  bool found = false;
  // Tries each letter at most once, so the search ends even if no word fits. pIndex is kept
  // between rounds, so the next one goes on from the letter after this. With no letters the loop
  // body, and its division by the size, is not reached.
  for (std::size_t tries = 0; tries < pLetters.size() && !found; ++tries) {
    pIndex = pIndex % pLetters.size() + 1;
    pTarget = pLetters[pIndex - 1];
    found = std::ranges::any_of(words, [&](const WordEntry& e) { return holdsLetter(e.word, pTarget); });
    if (!found) engine::log::error("GAME", pGameModule + ": no word holds the letter " + pTarget + "; the next one is asked");
  }
  if (!found) {
    noWordToDeal("no word holds a letter to find");
    return;
  }
  pGameFinished = false;
  engine::Random& random = gEngine->runtime().random();
  const std::vector<std::string> palette = colours();
  showStatement(pTarget, wordgames::randomColour(palette));
  words = tablehelper::unsortTable(words, random);
  auto first = std::ranges::find_if(words, [&](const WordEntry& e) { return holdsLetter(e.word, pTarget); });
  // Brings the first matching word to the front and shifts those before it by one: A, B, C, D with
  // C matching becomes C, A, B, D. Without this, a deal with fewer places than words could leave
  // out every right one. The search above found a match, so first is not the end.
  std::rotate(words.begin(), first, first + 1);
  const std::vector<engine::Point> places = tablehelper::unsortTable(pPositions, random);
  // The shorter list sets the number of tiles; with fewer words than places, some places stay
  // empty.
  for (std::size_t i = 0; i < std::min(places.size(), words.size()); ++i) {
    addOption(words[i].word, places[i], holdsLetter(words[i].word, pTarget), wordgames::randomColour(palette));
  }
}

void FindWords::syllabicNextIteration() {
  const WordEntry* word = pDiccionary.next();
  if (!word || word->syllables.empty()) {
    noWordToDeal("no word to find a syllable in");
    return;
  }
  const std::size_t pick = static_cast<std::size_t>(wordgames::drawBetween(1, static_cast<int>(word->syllableCount())) - 1);
  pTarget = word->syllables[pick];
  pGameFinished = false;
  const std::vector<std::string> palette = colours();
  showStatement(pTarget, wordgames::randomColour(palette));
  const std::vector<engine::Point> places = tablehelper::unsortTable(pPositions, gEngine->runtime().random());
  for (std::size_t i = 0; i < places.size(); ++i) {
    // The first tile keeps the word the syllable was taken from, which guarantees a right answer.
    // Later words are judged by their own syllables, so they may turn out right as well.
    if (i > 0) word = pDiccionary.next();
    addOption(word->word, places[i], wordgames::holds(word->syllables, pTarget), wordgames::randomColour(palette));
  }
}

void FindWords::onRightTap(const ChoiceOptionPtr&) {
  playSound("gameok");
  if (allFound()) goodAnswer();
}

}  // namespace zendra
