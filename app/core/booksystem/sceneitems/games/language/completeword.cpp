/*
 * Shows a word letter by letter with its picture, hides some letters behind blanks and offers
 * letter pieces to fill them. build makes the board and draws the words that have a picture; each
 * nextIteration clears the board, takes the next word with a blankable letter and runs showWord,
 * chooseLetters, makeBlanks and makeOptions in that order. They hand data on through members:
 * pLetters holds the letter groups by index, pBlankedLetters the hidden letters that the options
 * must contain. onWin swaps blanks and pieces for the real letters and makes the word pulse.
 */
#include "app/core/booksystem/sceneitems/games/language/completeword.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

bool holds(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Empty parts are dropped, so "a,,e" gives a and e, and an empty text gives an empty list rather
// than one empty letter.
std::vector<std::string> commaList(const std::string& text) {
  std::vector<std::string> out = tablehelper::explode(text, ",").value_or(std::vector<std::string>{});
  std::erase(out, std::string());
  return out;
}

}  // namespace

engine::GroupPtr CompleteWord::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                     engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  makeBoard();
  WordFilter filter;
  filter.hasImage = true;
  pDiccionary = WordWalk::draw(filter, pGameModule);
  pPositions = readPositions(itemXML ? itemXML->child("optionspositions") : nullptr);
  return pDisplayGroup;
}

// The first `letters` element whose `@lang` equals the current language decides alone, even when
// its list is empty; the `@letters` attribute serves only when no element matches.
std::vector<std::string> CompleteWord::blankableLetters() const {
  XmlNodePtr options = pItemXML ? pItemXML->child("optionspositions") : nullptr;
  if (!options) return {};
  const std::string language = gConfig ? gConfig->getLanguage() : std::string();
  for (const XmlNodePtr& letters : options->childList("letters")) {
    if (letters->attr("lang") == language) return commaList(letters->value());
  }
  return commaList(options->attr("letters", ""));
}

void CompleteWord::clearBoard() {
  if (pObjectImage) pObjectImage->removeSelf();
  if (pText) pText->removeSelf();
  pObjectImage.reset();
  pText.reset();
  pLetters.clear();
  pBoard->removePieces();
  pBoard->removeBlanks();
  pBlankedLetters.clear();
  pWord = nullptr;
}

void CompleteWord::nextIteration() {
  beforeNextIteration();
  clearBoard();
  const std::vector<std::string> blankable = blankableLetters();
  // A word without a blankable letter would be won for nothing.
  pWord = pDiccionary.nextWhere([&](const WordEntry& entry) {
    return std::ranges::any_of(wordtext::letters(entry.word), [&](const std::string& l) { return holds(blankable, l); });
  });
  if (!pWord || !gEngine) {
    noWordToDeal("no word holds a letter of the options");
    return;
  }
  // Without a blank the check would win a round with nothing to fill.
  if (!pItemXML->child("blankspace") || pPositions.empty()) {
    noWordToDeal("the game has no blankspace or no option positions");
    return;
  }
  const std::vector<std::string> letters = wordtext::letters(pWord->word);
  // The order matters: showWord fills pLetters and puts the word into the game area, makeBlanks
  // measures those letters there and records pBlankedLetters, and makeOptions builds its list from
  // that record.
  showWord(letters);
  makeBlanks(letters, chooseLetters(letters, blankable));
  pObjectImage = newWordPicture(*pWord, pointOf(pItemXML->child("items"), "left", "top"));
  makeOptions();
  pGameFinished = false;
}

void CompleteWord::showWord(const std::vector<std::string>& letters) {
  XmlNodePtr statement = pItemXML->child("statement");
  // The statement's width is the step from one letter to the next, not a measured width: at 120
  // the letters stand at 0, 120, 240.
  const double pitch = numberOf(statement, "width", 500);
  pText = std::make_shared<engine::Group>();
  pText->anchorChildren = true;
  pText->name = "word_" + pWord->word;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    engine::GroupPtr letter = newStyledText(statement, letters[i]);
    letter->x = static_cast<double>(i) * pitch;
    letter->name = "letter_" + std::to_string(i + 1) + "_" + letters[i];
    pText->insert(letter);
    pLetters.push_back(letter);
  }
  const engine::Point at = pointOf(statement, "left", "top");
  pText->x = at.x;
  pText->y = at.y;
  pGameGroup->insert(pText);
}

// Returns 0-based indices, one for each distinct blankable letter, at a random occurrence of it.
// For b, a, n, a, n, a with a and n blankable and the drawn order 4, 1, 5, 2, 6, 3 it gives 3 and
// 4; the other a's and n's stay visible.
std::vector<std::size_t> CompleteWord::chooseLetters(const std::vector<std::string>& letters,
                                                     const std::vector<std::string>& blankable) const {
  std::vector<std::size_t> chosen;
  std::vector<std::string> seen;
  for (int place : tablehelper::unsortedTable(static_cast<int>(letters.size()), gEngine->runtime().random())) {
    const std::string& letter = letters[static_cast<std::size_t>(place - 1)];
    if (holds(blankable, letter) && !holds(seen, letter)) {
      seen.push_back(letter);
      chosen.push_back(static_cast<std::size_t>(place - 1));
    }
  }
  return chosen;
}

engine::Point CompleteWord::letterCentre(std::size_t index) const {
  const engine::Bounds b = pLetters[index]->contentBounds();
  // A letter that cannot be measured (no font) stands where it is placed.
  if (b.empty()) return pGameGroup->contentToLocal(pLetters[index]->localToContent({0, 0}));
  return pGameGroup->contentToLocal({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
}

void CompleteWord::makeBlanks(const std::vector<std::string>& letters, std::vector<std::size_t> chosen) {
  XmlNodePtr blankspace = pItemXML->child("blankspace");
  if (!blankspace) return;
  // At least one letter is asked for, and a fraction is cut: with three chosen letters and six
  // places, 2.7 hides two, 0 hides one and 10 hides three.
  const double missing = std::max(1.0, numberOf(pCurrentPuzzle, "missingletters", kDefaultMissingLetters));
  // More blanks than option places could never all be filled. The count is
  // bounded before it is made whole, so no content number overflows it.
  std::size_t k = std::min(chosen.size(), pPositions.size());
  if (missing < static_cast<double>(k)) k = static_cast<std::size_t>(missing);
  chosen = tablehelper::unsortTable(chosen, gEngine->runtime().random());
  // The centres first: hiding a letter must not move the others.
  std::vector<engine::Point> centres;
  for (std::size_t i = 0; i < k; ++i) centres.push_back(letterCentre(chosen[i]));
  for (std::size_t i = 0; i < k; ++i) {
    pBoard->addBlank(*blankspace, pResourcePath, centres[i], letters[chosen[i]]);
    pLetters[chosen[i]]->isVisible = false;
    pBlankedLetters.push_back(letters[chosen[i]]);
  }
}

void CompleteWord::makeOptions() {
  XmlNodePtr optionsXML = pItemXML->child("optionspositions");
  XmlNodePtr statement = pItemXML->child("statement");
  engine::Random& random = gEngine->runtime().random();
  const std::vector<std::string> colours =
      tablehelper::unsortTable(commaList(optionsXML ? optionsXML->attr("colors", "") : std::string()), random);
  // Every blanked letter leads the list once, so that it is always offered
  // however few the places are.
  std::vector<std::string> options = blankableLetters();
  // The blanked letters are taken out and put back in front of the shuffled rest: from a, e, i, o
  // with i blanked the list may be i, o, a, e, and three places then offer i, o, a. makeBlanks
  // hides no more letters than there are places, so the leading ones all fit.
  std::erase_if(options, [&](const std::string& letter) { return holds(pBlankedLetters, letter); });
  options = tablehelper::unsortTable(options, random);
  options.insert(options.begin(), pBlankedLetters.begin(), pBlankedLetters.end());

  const std::vector<engine::Point> places = tablehelper::unsortTable(pPositions, random);
  const std::size_t count = std::min(places.size(), options.size());
  for (std::size_t i = 0; i < count; ++i) {
    // An option beyond the end of the shuffled colours is black.
    const engine::Color colour = i < colours.size() ? hex2rgb(colours[i]) : engine::Color{0, 0, 0, 1};
    pBoard->addPiece(newStyledText(statement, options[i], colour), options[i], places[i]);
  }
}

void CompleteWord::onWin() {
  for (const BlankPtr& blank : pBoard->blanks()) {
    blank->image->isVisible = false;
    if (auto piece = blank->pItem.lock()) piece->group->isVisible = false;
  }
  for (std::size_t i = 0; i < pLetters.size(); ++i) {
    const engine::GroupPtr& letter = pLetters[i];
    letter->isVisible = true;
    // Letters pulse one after another: the letter at index i waits i + 1 steps, grows for
    // kPulseMs, and its shrink is delayed by that same time more, so it starts as the growth ends.
    // Every letter pulses, not only the revealed ones.
    const double step = kPulseStepMs * static_cast<double>(i + 1);
    engine::TransitionParams grow;
    grow.set("xScale", kPulseScale).set("yScale", kPulseScale);
    grow.time = kPulseMs;
    grow.delay = step;
    grow.easing = engine::easing::outQuad;
    gEngine->transitions().to(letter, std::move(grow));
    engine::TransitionParams shrink;
    shrink.set("xScale", 1).set("yScale", 1);
    shrink.time = kPulseMs;
    shrink.delay = kPulseMs + step;
    shrink.easing = engine::easing::inQuad;
    gEngine->transitions().to(letter, std::move(shrink));
  }
}

}  // namespace zendra
