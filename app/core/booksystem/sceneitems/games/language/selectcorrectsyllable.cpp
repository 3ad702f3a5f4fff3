/*
 * Shows a pictured word with one syllable replaced by a gap and offers syllables to tap, one of
 * which fills it. build draws the words and reads the places; each nextIteration then picks a word
 * and a gap, and dealOptions collects the answer and its decoys from the walk's words. The answer
 * is first in that list, so only the shuffled places decide where it appears. pCompleteWord is
 * kept from the deal until onRightTap shows it in place of the gapped text.
 */
#include "app/core/booksystem/sceneitems/games/language/selectcorrectsyllable.h"

#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

engine::GroupPtr SelectCorrectSyllable::build(const std::string& id, const XmlNodePtr& itemXML,
                                              const std::string& resourcePath, engine::BaseFolder basePath,
                                              SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  WordFilter filter;
  // With at least two syllables, some of the word still shows beside the gap.
  filter.minsyllables = 2;
  filter.maxsyllables = 4;
  filter.hasImage = true;
  pDiccionary = WordWalk::draw(filter, pGameModule);
  pPositions = readPositions(itemXML ? itemXML->child("buttonspositions") : nullptr);
  return pDisplayGroup;
}

std::vector<std::string> SelectCorrectSyllable::dealOptions(const std::string& missing, std::size_t places) const {
  std::vector<std::string> others;
  for (const WordEntry& entry : pDiccionary.pDiccionary) {
    for (const std::string& syllable : entry.syllables) {
      // The missing syllable is kept out and repeats are skipped, so no decoy can equal the
      // answer, even in a word that has the same syllable twice. The word's own other syllables
      // may be decoys.
      if (syllable != missing && !wordgames::holds(others, syllable)) others.push_back(syllable);
    }
  }
  // The answer goes in before the places are counted. For "sa", three places and the shuffled
  // others "to", "ma", "ca" the result is "sa", "to", "ma". Even zero places would give one
  // option, so the caller must rule out an empty position list.
  std::vector<std::string> options{missing};
  if (gEngine) others = tablehelper::unsortTable(others, gEngine->runtime().random());
  for (const std::string& syllable : others) {
    if (options.size() >= places) break;
    options.push_back(syllable);
  }
  if (options.size() < places) {
    engine::log::error("GAME", pGameModule + ": the words hold " + std::to_string(options.size()) +
                                   " different syllables for " + std::to_string(places) + " places");
  }
  return options;
}

void SelectCorrectSyllable::nextIteration() {
  beforeNextIteration();
  clearOptions();
  if (pObjectImage) pObjectImage->removeSelf();
  pObjectImage.reset();
  pWord = pDiccionary.next();
  // The empty syllable check keeps the draw below from getting a range of 1 to 0, and the position
  // check keeps places[0] valid.
  if (!pWord || pWord->syllables.empty() || pPositions.empty() || !gEngine) {
    noWordToDeal(pWord ? "the game has no option positions" : "no word of two to four syllables with a picture");
    return;
  }
  pObjectImage = newWordPicture(*pWord, pointOf(pItemXML->child("imageposition"), "x", "y"));
  // The draw is 1-based and the list 0-based: for three syllables a draw of 2 makes index 1 the
  // gap.
  const std::size_t missing =
      static_cast<std::size_t>(wordgames::drawBetween(1, static_cast<int>(pWord->syllableCount())) - 1);
  std::string gapped;
  pCompleteWord.clear();
  for (std::size_t i = 0; i < pWord->syllableCount(); ++i) {
    const std::string& syllable = pWord->syllables[i];
    // Both texts are built in one pass, so they differ in the one syllable at the gap.
    gapped += i == missing ? wordtext::underscores(syllable) : syllable;
    pCompleteWord += syllable;
  }
  showStatement(gapped);
  const std::vector<std::string> options = dealOptions(pWord->syllables[missing], pPositions.size());
  const std::vector<engine::Point> places = tablehelper::unsortTable(pPositions, gEngine->runtime().random());
  // dealOptions gives no more options than there are places, so places[i] stays in range; with
  // fewer options the last shuffled places are left empty.
  for (std::size_t i = 0; i < options.size(); ++i) addOption(options[i], places[i], i == 0);
  pGameFinished = false;
}

void SelectCorrectSyllable::onRightTap(const ChoiceOptionPtr&) {
  // The gap closes to the whole word.
  if (pStatement) pStatement->removeSelf();
  showStatement(pCompleteWord);
  goodAnswer();
}

}  // namespace zendra
