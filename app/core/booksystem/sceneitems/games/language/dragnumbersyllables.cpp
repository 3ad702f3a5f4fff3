/*
 * Number buttons are read once at build, and each iteration deals a word, its picture and a blank
 * for each configured position. A word's syllable count goes into its blank as text, and a pressed
 * button makes a piece carrying its own number as text, so the board tells right from wrong by
 * comparing two strings. pGameFinished gates both the buttons and the pieces: it stays set when
 * nothing could be dealt and opens once at least one blank exists.
 */
#include "app/core/booksystem/sceneitems/games/language/dragnumbersyllables.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/system/engine.h"

namespace zendra {

engine::GroupPtr DragNumberSyllables::build(const std::string& id, const XmlNodePtr& itemXML,
                                            const std::string& resourcePath, engine::BaseFolder basePath,
                                            SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  // Each press makes a new copy, so one that misses has to vanish at its button or copies would
  // pile up there.
  makeBoard({.homeMs = kBackToButtonMs, .removeWhenSentHome = true});
  makeButtons();
  WordFilter filter;
  filter.maxsyllables = kMostSyllables;
  filter.hasImage = true;
  pDiccionary = WordWalk::draw(filter, pGameModule);
  return pDisplayGroup;
}

void DragNumberSyllables::makeButtons() {
  XmlNodePtr buttons = pItemXML ? pItemXML->child("buttonspositions") : nullptr;
  if (!buttons) return;
  const std::vector<std::string> colours =
      tablehelper::explode(buttons->attr("colors", ""), ",").value_or(std::vector<std::string>{});
  const std::vector<engine::Point> places = readPositions(buttons);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::size_t n = i + 1;
    // Positions beyond the colour list get black: two colours and three positions leave button 3
    // black.
    const engine::Color colour = i < colours.size() ? hex2rgb(colours[i]) : engine::Color{0, 0, 0, 1};
    engine::GroupPtr text = newStyledText(pItemXML->child("buttonsstyle"), std::to_string(n), colour);
    text->x = places[i].x;
    text->y = places[i].y;
    text->name = "button_" + std::to_string(n);
    pGameGroup->insert(text);
    text->touch().add([this, n](const engine::TouchEvent& event) { return onCreateNumber(n, event); }, watch());
    // Entry i holds number i + 1; onCreateNumber relies on this when it reads n - 1.
    pButtons.push_back({text, places[i], colour});
  }
}

bool DragNumberSyllables::onCreateNumber(std::size_t n, const engine::TouchEvent& event) {
  if (pGameFinished || !pBoard || event.phase != engine::TouchPhase::Began || n < 1 || n > pButtons.size()) return true;
  const NumberButton& button = pButtons[n - 1];
  const std::string number = std::to_string(n);
  DragPiecePtr copy =
      pBoard->addPiece(newStyledText(pItemXML->child("buttonsstyle"), number, button.colour), number, button.place);
  // The same finger drags the copy from now on.
  return pBoard->onPieceTouch(copy, event);
}

void DragNumberSyllables::nextIteration() {
  beforeNextIteration();
  pImages = resetDisplayObjectsTable(pImages);
  pTexts = resetDisplayObjectsTable(pTexts);
  // Seated pieces go first: removeBlanks cuts the links by which they are recognised, and they
  // would then stay on the area.
  pBoard->removePiecesInBlanks();
  pBoard->removeBlanks();
  XmlNodePtr positions = pItemXML ? pItemXML->child("positions") : nullptr;
  if (pDiccionary.empty() || !positions || pButtons.empty()) {
    noWordToDeal(pDiccionary.empty() ? "there are no words" : "the game has no positions or number buttons");
    return;
  }
  for (const XmlNodePtr& position : positions->childList("position")) dealWord(*position);
  // One dealt blank is enough to play, so this overrides the lock noWordToDeal may have set for
  // another position. With no blank the game stays locked, since judge() would count an empty
  // board as a win.
  pGameFinished = pBoard->blanks().empty();
}

void DragNumberSyllables::dealWord(const XmlNode& position) {
  // A word with more syllables than there are buttons could not be answered.
  const WordEntry* word =
      pDiccionary.nextWhere([&](const WordEntry& entry) { return entry.syllableCount() <= pButtons.size(); });
  XmlNodePtr blankspace = pItemXML->child("blankspace");
  if (!word || !blankspace) {
    noWordToDeal(word ? "the game has no blankspace" : "no word has as few syllables as there are buttons");
    return;
  }
  const auto number = [&](const char* name, double fallback = 0) {
    return toNumber(position.attr(name)).value_or(fallback);
  };
  std::shared_ptr<engine::Image> picture = newWordPicture(*word, {number("imagex"), number("imagey")});
  const double maxHeight = number("maxheight", kDefaultMaxHeight);
  // Pictures only shrink: 600 high with a limit of 300 gives scale 0.5, while 200 high gives 1.5
  // and stays as it is. The height test keeps an empty picture out of the division.
  if (picture->height() > 0 && maxHeight / picture->height() < 1) {
    picture->xScale = picture->yScale = maxHeight / picture->height();
  }
  pImages.push_back(picture);
  engine::GroupPtr text = newStyledText(pItemXML->child("textstyle"), word->word);
  text->x = number("textx");
  text->y = number("texty");
  text->name = "word_" + word->word;
  pGameGroup->insert(text);
  pTexts.push_back(text);
  pBoard->addBlank(*blankspace, pResourcePath, {number("blankx"), number("blanky")},
                   std::to_string(word->syllableCount()));
}

}  // namespace zendra
