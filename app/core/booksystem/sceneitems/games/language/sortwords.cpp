/*
 * Scrambles the letters of a pictured word into a row of tiles that has to spell the word again.
 * build draws the words with pictures; nextIteration repeats deal until the start order does not
 * already spell the word, asking isFinished, the same test that tells a solved row. suits sets
 * which words deal may take, and pSolution holds the word that the tiles are compared with.
 */
#include "app/core/booksystem/sceneitems/games/language/sortwords.h"

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += part;
  return out;
}

}  // namespace

engine::GroupPtr SortWords::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                  engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  WordFilter filter;
  filter.hasImage = true;
  pDiccionary = WordWalk::draw(filter, pGameModule);
  return pDisplayGroup;
}

// Gives the centre of each slot from left to right, side by side and centred on kRowX. Four tiles
// of width 100 stand at 516, 616, 716 and 816, whose middle is 666.
std::vector<double> SortWords::squaresFor(std::size_t n) const {
  const double w = numberOf(pItemXML ? pItemXML->child("squarebg") : nullptr, "width", 100);
  const double count = static_cast<double>(n);
  std::vector<double> xs;
  for (std::size_t j = 0; j < n; ++j) xs.push_back(kRowX - count * w / 2 + static_cast<double>(j) * w + w / 2);
  return xs;
}

// The text is ignored and a colour is drawn at each call, so two tiles with the same letter may
// differ in colour. Without a colour list no colour is given.
std::optional<engine::Color> SortWords::colourFor(const std::string&) const {
  XmlNodePtr style = pItemXML ? pItemXML->child("textstyle") : nullptr;
  const std::vector<std::string> colours = wordgames::commaList(style ? style->attr("colors", "") : "");
  if (colours.empty()) return std::nullopt;
  return wordgames::randomColour(colours);
}

// Both limits are inclusive and come from the current puzzle, so a word refused in one round may
// suit in another. "oso" passes with the default limits, while "aaa" is refused for having one
// letter only.
bool SortWords::suits(const WordEntry& entry) const {
  const std::vector<std::string> letters = wordtext::letters(entry.word);
  const double least = numberOf(pCurrentPuzzle, "minletters", kDefaultMinLetters);
  const double most = numberOf(pCurrentPuzzle, "maxletters", kDefaultMaxLetters);
  const double n = static_cast<double>(letters.size());
  if (n < least || n > most || letters.empty()) return false;
  return std::ranges::any_of(letters, [&](const std::string& l) { return l != letters.front(); });
}

// Without the check for pieces, an empty board and an empty pSolution would compare equal and
// count as solved. Comparing the joined text instead of tile identities lets equal letters swap
// slots.
bool SortWords::isFinished() const {
  return !pPuzzlePieces.empty() && wordtext::toUpper(joined(textsBySlot())) == wordtext::toUpper(pSolution);
}

void SortWords::nextIteration() {
  beforeNextIteration();
  // A start order that spells the word deals the next one, without a new
  // round; after a whole walk of such deals the last one stays (it is won
  // at its first drop), so the deal always ends.
  for (std::size_t tries = 0; tries <= pDiccionary.size(); ++tries) {
    if (!deal()) {
      noWordToDeal("no word with a picture has a suitable length and two different letters");
      return;
    }
    if (!isFinished()) return;
  }
  engine::log::error("GAME", pGameModule + ": every deal already spelled its word");
}

// The old tiles and picture go before the search, so a failed deal leaves an empty board. The
// search moves the walk's cursor, so a repeated call goes on to the following suitable word.
bool SortWords::deal() {
  clearTiles();
  if (pStatementImage) pStatementImage->removeSelf();
  pStatementImage.reset();
  const WordEntry* word = gEngine ? pDiccionary.nextWhere([this](const WordEntry& e) { return suits(e); }) : nullptr;
  if (!word) return false;
  pGameFinished = false;
  pSolution = word->word;
  pStatementImage = newWordPicture(*word, pointOf(pItemXML->child("statementimage"), "left", "top"));
  const std::vector<std::string> letters = wordtext::letters(word->word);
  // The letters are passed in the word's order, and the shuffled 1-based table decides their
  // slots.
  layOut(letters, tablehelper::unsortedTable(static_cast<int>(letters.size()), gEngine->runtime().random()));
  return true;
}

}  // namespace zendra
