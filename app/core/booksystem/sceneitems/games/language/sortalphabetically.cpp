/*
 * Deals a column of word tiles in a shuffled order that has to be put back into alphabetical
 * order. build draws the unfiltered word walk; nextIteration takes the next words, sorts them into
 * the solution and hands them to layOut with a start order. The sorted list and the order belong
 * together: the order says in which slot each sorted word starts.
 */
#include "app/core/booksystem/sceneitems/games/language/sortalphabetically.h"

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/system/engine.h"

namespace zendra {

engine::GroupPtr SortAlphabetically::build(const std::string& id, const XmlNodePtr& itemXML,
                                           const std::string& resourcePath, engine::BaseFolder basePath,
                                           SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  pDiccionary = WordWalk::draw({}, pGameModule);
  return pDisplayGroup;
}

// Gives the centre of each slot from top to bottom, one tile height plus kGap apart. Three tiles
// of height 100 stand at 330, 447 and 564: the first is 430 - 150 + 50, and each further one is
// 117 lower.
std::vector<double> SortAlphabetically::squaresFor(std::size_t n) const {
  const double h = numberOf(pItemXML ? pItemXML->child("squarebg") : nullptr, "height", 100);
  const double count = static_cast<double>(n);
  std::vector<double> ys;
  for (std::size_t j = 0; j < n; ++j) ys.push_back(430 - count * h / 2 + static_cast<double>(j) * (h + kGap) + h / 2);
  return ys;
}

void SortAlphabetically::nextIteration() {
  beforeNextIteration();
  clearTiles();
  // At least one word is dealt, even when the puzzle asks for zero or fewer.
  const int count = std::max(1, static_cast<int>(numberOf(pCurrentPuzzle, "numwords", kDefaultNumWords)));
  if (pDiccionary.empty() || !gEngine) {
    noWordToDeal("the game has no words");
    return;
  }
  pGameFinished = false;
  std::vector<std::string> words;
  // The walk is known not to be empty here, so next gives a word each time. When count exceeds the
  // walk's size the cursor runs round and words repeat.
  for (int i = 0; i < count; ++i) words.push_back(pDiccionary.next()->word);
  std::ranges::sort(words, wordtext::alphabeticalLess);
  // Equal words make some orders other than the first read right: those
  // are drawn again, a bounded number of times (every order reads right
  // when all the words are equal).
  engine::Random& random = gEngine->runtime().random();
  std::vector<int> order = tablehelper::unsortedTable(count, random);
  for (int draw = 1; draw < kStartDraws; ++draw) {
    std::vector<std::string> shown(words.size());
    // Slot numbers in the order are 1-based. Sorted words a, b, c with the order 2, 3, 1 are shown
    // as c, a, b.
    for (std::size_t k = 0; k < words.size(); ++k) shown[static_cast<std::size_t>(order[k] - 1)] = words[k];
    if (shown != words || count < 2) break;
    // With kStartDraws at 20 this redraws at most 19 times, and the last order drawn is laid out
    // without another check.
    order = tablehelper::unsortedTable(count, random);
  }
  layOut(words, order);
}

}  // namespace zendra
