/*
 * Deals rounds in which a pictured word stands with its first letter set apart and one of several
 * letter pieces has to be dragged to a fixed target. build has to come first: it keeps the words
 * whose first letter is among the options, and nextIteration then clears the old board, takes the
 * next word and lays out pieces, picture and word text. The option at index 0 is the right one
 * throughout the deal, and onDrop later reads that choice from the piece's pIsSolution. pWord
 * points into the walk's own list, so that list must stay unchanged while a word is on the board.
 */
#include "app/core/booksystem/sceneitems/games/language/placefirstletter.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// An empty word gives an empty text instead of reading the front of an empty list.
std::string firstLetter(const std::string& word) {
  const std::vector<std::string> letters = wordtext::letters(word);
  return letters.empty() ? std::string() : letters.front();
}

// Moves the text so that one edge of what it shows stands at x = 0 of its
// parent: its right edge (alignRight) or its left edge.
void alignEdge(engine::Group& parent, const engine::GroupPtr& text, bool alignRight) {
  // The text must already be in the parent, because its edges are measured in the parent's space
  // and then taken off its x. A right edge found at 40 moves the text 40 to the left, which puts
  // that edge at 0. Empty bounds have no edge to align, so such a text stays where it is.
  const engine::Bounds b = text->contentBounds();
  if (b.empty()) return;
  const double left = parent.contentToLocal({b.xMin, b.yMin}).x;
  const double right = parent.contentToLocal({b.xMax, b.yMin}).x;
  text->x -= alignRight ? right : left;
}

}  // namespace

std::vector<std::string> PlaceFirstLetter::letters() const {
  return wordgames::languageList(pItemXML ? pItemXML->child("optionspositions") : nullptr, "letters");
}

engine::GroupPtr PlaceFirstLetter::build(const std::string& id, const XmlNodePtr& itemXML,
                                         const std::string& resourcePath, engine::BaseFolder basePath,
                                         SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  makeDrops();
  const std::vector<std::string> capitals = letters();
  WordFilter filter;
  filter.hasImage = true;
  // The callback names the words to take out, hence the negation. The first letter is compared in
  // capitals because the list holds capitals: "casa" stays when the list has "C". With an empty
  // list every word is dropped, and nextIteration then finds nothing to deal.
  pDiccionary = WordWalk::draw(filter, pGameModule, [&](const WordEntry& entry) {
    return !wordgames::holds(capitals, wordtext::toUpper(firstLetter(entry.word)));
  });
  pPositions = readPositions(itemXML ? itemXML->child("optionspositions") : nullptr);
  return pDisplayGroup;
}

// The picture and the text may be null, as in the first round or after a round without a word.
// pDrops is used without a check, so build must have come before.
void PlaceFirstLetter::clearBoard() {
  if (pObjectImage) pObjectImage->removeSelf();
  if (pText) pText->removeSelf();
  pObjectImage.reset();
  pText.reset();
  pDrops->removePieces();
  pWord = nullptr;
}

void PlaceFirstLetter::nextIteration() {
  beforeNextIteration();
  clearBoard();
  pWord = pDiccionary.next();
  // The checks stand after clearBoard, so a round that cannot be dealt leaves no pieces of the
  // previous one to drag.
  if (!pWord || !gEngine || pPositions.empty()) {
    noWordToDeal(pWord ? "the game has no option positions" : "no word begins with a letter of the options");
    return;
  }
  engine::Random& random = gEngine->runtime().random();
  XmlNodePtr optionsXML = pItemXML->child("optionspositions");
  const std::vector<std::string> colours =
      tablehelper::unsortTable(wordgames::commaList(optionsXML ? optionsXML->attr("colors", "") : ""), random);
  const std::string first = firstLetter(pWord->word);
  // Every entry of the first letter goes, so no capital twin is offered
  // beside the word's own spelling of it.
  std::vector<std::string> options = letters();
  // For "casa" and the letters B, C, M, S this takes out "C", shuffles B, M, S and then puts "c"
  // in front. Shuffling after the insertion would lose the rule that index 0 is the right option.
  std::erase(options, wordtext::toUpper(first));
  options = tablehelper::unsortTable(options, random);
  options.insert(options.begin(), first);

  // The options keep the right one first, so shuffling the places is what hides it from the child.
  const std::vector<engine::Point> places = tablehelper::unsortTable(pPositions, random);
  XmlNodePtr statement = pItemXML->child("statement");
  XmlNodePtr style = statement ? statement->child("options") : nullptr;
  // A colour list shorter than the options gives black for the rest instead of reading past its
  // end.
  const auto colourAt = [&](std::size_t i) { return i < colours.size() ? hex2rgb(colours[i]) : engine::Color{0, 0, 0, 1}; };
  // The smaller count decides. With three places and four options the last decoy is left out,
  // never the right letter, since that one comes first.
  for (std::size_t i = 0; i < std::min(places.size(), options.size()); ++i) {
    DropPiecePtr piece = pDrops->addSwayingPiece(newStyledText(style, options[i], colourAt(i)), options[i], places[i]);
    piece->target = kTarget;
    piece->reach = kReach;
    piece->pIsSolution = i == 0;
    piece->group->name = (i == 0 ? "piece_right_" : "piece_") + options[i];
  }
  pObjectImage = newWordPicture(*pWord, pointOf(pItemXML->child("items"), "left", "top"));
  const std::string& word = pWord->word;
  // The cut is in bytes: first.size() is the byte length of the whole letter, so a letter of two
  // bytes is not split. colourAt(0) gives the letter in the word the same colour as the right
  // piece.
  showWord(first, word.substr(first.size()), colourAt(0));
  pGameFinished = false;
}

// Builds the word from two separately styled texts that meet at x = 0 of pText, which itself
// stands at the statement's left and top. The first letter ends at that seam and the rest begins
// there, so the seam stays put whatever the width of either part.
void PlaceFirstLetter::showWord(const std::string& first, const std::string& rest, const engine::Color& colour) {
  XmlNodePtr statement = pItemXML->child("statement");
  pText = std::make_shared<engine::Group>();
  pText->name = "word_" + pWord->word;
  const engine::Point at = pointOf(statement, "left", "top");
  pText->x = at.x;
  pText->y = at.y;
  pGameGroup->insert(pText);
  engine::GroupPtr firstText = newStyledText(statement ? statement->child("firstletter") : nullptr, first, colour);
  // The negative y lifts the first letter by kFirstLetterRise, 25 units, above the line of the
  // rest.
  firstText->y = -kFirstLetterRise;
  firstText->name = "firstletter_" + first;
  pText->insert(firstText);
  alignEdge(*pText, firstText, true);
  engine::GroupPtr restText = newStyledText(statement ? statement->child("word") : nullptr, rest);
  restText->name = "rest_" + rest;
  pText->insert(restText);
  alignEdge(*pText, restText, false);
}

// A drop out of reach only sends the piece home and does not count as an answer. A wrong letter
// within reach counts as one and goes home as well, so it can be tried again.
void PlaceFirstLetter::onDrop(const DropPiecePtr& piece, bool reached) {
  if (!reached) {
    pDrops->sendHome(piece);
    return;
  }
  if (!piece->pIsSolution) {
    wrongAnswer(kUnlockAfterWrongMs);
    pDrops->sendHome(piece);
    return;
  }
  // The star burst is placed at the piece's own position, where it was dropped, so it is started
  // before the piece is sent on to the target.
  piece->pPlaced = true;
  wordgames::starBurst(*pGameGroup, {piece->group->x, piece->group->y});
  pDrops->moveTo(piece, piece->target, DropOnTarget::kSnapMs, engine::easing::outQuad);
  goodAnswer();
}

}  // namespace zendra
