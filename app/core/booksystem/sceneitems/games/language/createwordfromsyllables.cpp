/*
 * Deals one picture-and-syllables round at a time. Building sets up the board, reads the tile
 * places and draws a walk over pictured words of two or three syllables. Each iteration clears the
 * last round, takes the walk's next word that fits the places, and gives every syllable both a
 * blank and a tile under the same string, which is what pairs them on the board. Blanks keep
 * reading order while tiles land on shuffled places.
 */
#include "app/core/booksystem/sceneitems/games/language/createwordfromsyllables.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "app/core/globals.h"
#include "engine/system/engine.h"

namespace zendra {

engine::GroupPtr CreateWordFromSyllables::build(const std::string& id, const XmlNodePtr& itemXML,
                                                const std::string& resourcePath, engine::BaseFolder basePath,
                                                SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  makeBoard({.pivotBackOnRelease = true});
  WordFilter filter;
  filter.minsyllables = 2;
  filter.maxsyllables = 3;
  filter.hasImage = true;
  pDiccionary = WordWalk::draw(filter, pGameModule);
  pPositions = readPositions(itemXML ? itemXML->child("buttonspositions") : nullptr);
  return pDisplayGroup;
}

engine::Point CreateWordFromSyllables::blankCentre(std::size_t i, std::size_t k) const {
  XmlNodePtr blankspace = pItemXML ? pItemXML->child("blankspace") : nullptr;
  const double w = numberOf(blankspace, "width"), gap = numberOf(blankspace, "pixelsbetweensyllables");
  const double count = static_cast<double>(k), at = static_cast<double>(i);
  // The row is centred on `left`. With width 100, gap 20, left 500 and three blanks, the row is
  // 340 long, so the centres fall at 380, 500 and 620.
  const double row = count * w + (count - 1) * gap;
  return {numberOf(blankspace, "left") - row / 2 + w / 2 + at * (w + gap), numberOf(blankspace, "top")};
}

engine::GroupPtr CreateWordFromSyllables::newTile(const std::string& syllable) const {
  auto tile = std::make_shared<engine::Group>();
  tile->anchorChildren = true;
  if (XmlNodePtr background = pItemXML->child("buttonsbg")) newImageFromXML(*background, pResourcePath, tile.get());
  tile->insert(newStyledText(pItemXML->child("textstyle"), syllable));
  return tile;
}

void CreateWordFromSyllables::nextIteration() {
  beforeNextIteration();
  if (pObjectImage) pObjectImage->removeSelf();
  pObjectImage.reset();
  pBoard->removeBlanks();
  pBoard->removePieces();
  // Every syllable needs a place of its own.
  pWord = pDiccionary.nextWhere([&](const WordEntry& entry) { return entry.syllableCount() <= pPositions.size(); });
  XmlNodePtr blankspace = pItemXML ? pItemXML->child("blankspace") : nullptr;
  if (!pWord || !blankspace || !gEngine) {
    noWordToDeal(blankspace ? "no word has as few syllables as there are tile places" : "the game has no blankspace");
    return;
  }
  pObjectImage = newWordPicture(*pWord, pointOf(pItemXML->child("imageposition"), "x", "y"));
  // The shuffle covers all the places, not just as many as there are syllables, so with places to
  // spare the empty ones vary too. Its numbers count from 1, hence the step down by one below: an
  // order starting 4, 1 puts the first two tiles on places 3 and 0.
  const std::vector<int> order =
      tablehelper::unsortedTable(static_cast<int>(pPositions.size()), gEngine->runtime().random());
  const std::size_t k = pWord->syllableCount();
  for (std::size_t i = 0; i < k; ++i) {
    const std::string& syllable = pWord->syllables[i];
    pBoard->addBlank(*blankspace, pResourcePath, blankCentre(i, k), syllable);
    pBoard->addPiece(newTile(syllable), syllable, pPositions[static_cast<std::size_t>(order[i] - 1)]);
  }
  pGameFinished = false;
}

}  // namespace zendra
