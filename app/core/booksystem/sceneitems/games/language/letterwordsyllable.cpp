/*
 * Plays a round of three flowers and three bees, matched by their index: 0 for the word, 1 for the
 * syllable, 2 for the letter. nextIteration draws a word, a syllable and a letter, then builds
 * each flower before its bee, since the bee takes its target from the flower. Picking up and
 * dropping come in through onPickUp and onDrop, which find the bee by its piece, change its
 * animation and settle the answer. The round is won when the pieces of all bees are marked as
 * placed.
 */
#include "app/core/booksystem/sceneitems/games/language/letterwordsyllable.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr double kScreenBottom = 960;

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += part;
  return out;
}

}  // namespace

// For "ma" and "pa" with syllable 1 and letter 0 the texts are "____", "ma__" and "ma_a". A
// syllable index past the end leaves the second and third text whole, and a letter index past the
// end leaves the third whole.
std::vector<std::string> flowerTexts(const std::vector<std::string>& syllables, std::size_t syllableIndex,
                                     std::size_t letterIndex) {
  const std::string word = joined(syllables);
  if (syllableIndex >= syllables.size()) return {wordtext::underscores(word), word, word};
  std::vector<std::string> withoutSyllable = syllables;
  withoutSyllable[syllableIndex] = wordtext::underscores(syllables[syllableIndex]);
  std::vector<std::string> letters = wordtext::letters(syllables[syllableIndex]);
  if (letterIndex < letters.size()) letters[letterIndex] = "_";
  std::vector<std::string> withoutLetter = syllables;
  withoutLetter[syllableIndex] = joined(letters);
  return {wordtext::underscores(word), joined(withoutSyllable), joined(withoutLetter)};
}

engine::GroupPtr LetterWordSyllable::build(const std::string& id, const XmlNodePtr& itemXML,
                                           const std::string& resourcePath, engine::BaseFolder basePath,
                                           SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  // Must follow beforeBuild, and must come before the first nextIteration, because clearBoard uses
  // pDrops without a check.
  makeDrops();
  WordFilter filter;
  // With a single syllable, the word and the syllable would read the same and two bees would carry
  // equal texts for different flowers.
  filter.minsyllables = 2;
  filter.maxsyllables = 3;
  pDiccionary = WordWalk::draw(filter, pGameModule);
  pPositions = readPositions(itemXML ? itemXML->child("buttonspositions") : nullptr);
  return pDisplayGroup;
}

void LetterWordSyllable::clearBoard() {
  for (Flower& flower : pBlanks) flower.group->removeSelf();
  pBlanks.clear();
  // The bees' figures go with their groups, and with them their start delays.
  pDrops->removePieces();
  pBees.clear();
  pWord = nullptr;
}

void LetterWordSyllable::nextIteration() {
  beforeNextIteration();
  clearBoard();
  pWord = pDiccionary.next();
  if (!pWord || !gEngine || pPositions.size() < kBees || !pItemXML->child("blankspace")) {
    noWordToDeal(pWord ? "three bee places and a blankspace are needed" : "no word of two or three syllables");
    return;
  }
  engine::Random& random = gEngine->runtime().random();
  const std::size_t syllable = static_cast<std::size_t>(random.upTo(static_cast<long long>(pWord->syllableCount())) - 1);
  const std::vector<std::string> letters = wordtext::letters(pWord->syllables[syllable]);
  const std::size_t letter = static_cast<std::size_t>(random.upTo(static_cast<long long>(letters.size())) - 1);
  // The order has to match that of flowerTexts, because the loop below pairs the two by index.
  pCarried = {pWord->word, pWord->syllables[syllable], letters.empty() ? std::string() : letters[letter]};
  const std::vector<std::string> texts = flowerTexts(pWord->syllables, syllable, letter);
  const std::vector<engine::Point> places = tablehelper::unsortTable(pPositions, random);
  // Flower columns and bee places are shuffled separately, so a bee's place gives no clue to its
  // flower.
  const std::vector<double> xs = tablehelper::unsortTable(std::vector<double>(kFlowerX, kFlowerX + kBees), random);
  for (std::size_t n = 0; n < kBees; ++n) {
    pBlanks.push_back(makeFlower(n, xs[n], texts[n]));
    pBees.push_back(makeBee(n, places[n], pCarried[n]));
  }
  pGameFinished = false;
}

LetterWordSyllable::Flower LetterWordSyllable::makeFlower(std::size_t n, double x, const std::string& text) {
  // The sizes fall with the index: 0.9 for the word, 0.8 for the syllable, 0.7 for the letter.
  // makeBee uses the same scale, so a bee and its flower match in size.
  const double scale = scaleOf(n);
  Flower flower;
  flower.group = std::make_shared<engine::Group>();
  flower.group->name = "flower_" + std::to_string(n + 1);
  flower.group->x = x;
  flower.group->y = kScreenBottom;
  pGameGroup->insert(flower.group);
  // The flower stands on the bottom edge, whatever its size.
  flower.image = newImageFromXML(*pItemXML->child("blankspace"), pResourcePath, flower.group.get());
  flower.image->anchorY = 1;
  flower.image->xScale = flower.image->yScale = scale;
  const engine::Bounds own = flower.image->selfBounds();
  const double height = own.yMax - own.yMin;
  flower.text = newStyledText(pItemXML->child("textstyle"), text);
  // Measured upwards from the foot of the flower: a picture 300 high at scale 0.9 puts the text at
  // -(300 - 100) * 0.9 = -180.
  flower.text->y = -(height - kFlowerTextRise) * scale;
  flower.text->name = "flowertext_" + text;
  flower.group->insert(flower.text);
  // The spot the bee must reach, in the coordinates of the flower's parent rather than its own:
  // for the same flower, y is 960 - 270 = 690.
  flower.top = {x, kScreenBottom - height * scale};
  return flower;
}

LetterWordSyllable::Bee LetterWordSyllable::makeBee(std::size_t n, engine::Point place, const std::string& text) {
  const double scale = scaleOf(n);
  XmlNodePtr button = pItemXML->child("button");
  // A path on the button replaces the item's resource folder for all three spine paths.
  const std::string folder = button && button->attr("path") ? *button->attr("path") : pResourcePath;
  SpineParams params;
  if (button) {
    params.skeletonFile = folder + button->attr("skeletonfile", "");
    params.atlasFile = folder + button->attr("atlasfile", "");
    params.imagesPath = folder + button->attr("imagespath", "");
    params.skin = button->attr("skin", "");
  }
  auto group = std::make_shared<engine::Group>();
  group->name = "bee_" + std::to_string(n + 1);
  Bee bee;
  bee.figure = newSpineObject(params);
  bee.figure->xScale = bee.figure->yScale = scale;
  if (button) {
    if (XmlNodePtr mixes = button->child("mixes")) {
      for (const XmlNodePtr& mix : mixes->childList("mix")) {
        bee.figure->setMix(mix->attr("from", ""), mix->attr("to", ""), numberOf(mix, "duration"));
      }
    }
  }
  std::vector<double> leftTop, size;
  bee.figure->getBounds(leftTop, size);
  const double w = size.size() == 2 ? size[0] : 200, h = size.size() == 2 ? size[1] : 200;
  // A touch anywhere on the bee's box picks it up, between wings and legs too.
  auto hit = std::make_shared<engine::Rect>(0, 0, w * scale, h * scale);
  hit->isVisible = false;
  hit->isHitTestable = true;
  if (leftTop.size() == 2) {
    // The rectangle is placed by its centre, so half the size is added to the left top corner
    // before scaling. A box from (-100, -250) sized 200 by 300 at scale 0.9 has its centre at (0,
    // -90).
    hit->x = (leftTop[0] + w / 2) * scale;
    hit->y = (leftTop[1] + h / 2) * scale;
  }
  group->insert(hit);
  group->insert(bee.figure);
  bee.text = newStyledText(pItemXML->child("textstyle"), text);
  bee.text->y = h * scale / 2 - kTextDrop;
  group->insert(bee.text);
  bee.piece = pDrops->addPlainPiece(group, text, place);
  // Counted from 1; onDrop subtracts 1 to get back to the flower in pBlanks.
  bee.piece->pSet = static_cast<int>(n + 1);
  bee.piece->target = pBlanks[n].top;
  bee.piece->reach = kReach;
  bee.piece->pIsSolution = true;
  // The weak pointer keeps a waiting timer from holding the figure alive after the board is
  // cleared. The random delay of 1 to 200 ms keeps the bees from beating their wings in step.
  std::weak_ptr<SpineObject> figure = bee.figure;
  gEngine->timers().performWithDelay(
      static_cast<double>(wordgames::drawBetween(1, 200)),
      [figure](const engine::Timer&) {
        if (auto f = figure.lock()) f->setAnimation(0, "fly", true);
      },
      1, bee.figure->watch());
  return bee;
}

// The pointer goes into pBees, so it must not be kept past a change of that list. Null means the
// piece belongs to no bee on the board.
LetterWordSyllable::Bee* LetterWordSyllable::beeOf(const DropPiecePtr& piece) {
  for (Bee& bee : pBees) {
    if (bee.piece == piece) return &bee;
  }
  return nullptr;
}

void LetterWordSyllable::onPickUp(const DropPiecePtr& piece) {
  if (Bee* bee = beeOf(piece)) bee->figure->setAnimation(0, "drag", true);
}

void LetterWordSyllable::onDrop(const DropPiecePtr& piece, bool reached) {
  Bee* bee = beeOf(piece);
  if (!bee) return;
  std::weak_ptr<SpineObject> figure = bee->figure;
  if (!reached) {
    // A bee only has its own flower: let go elsewhere it is a wrong answer.
    wrongAnswer(kUnlockAfterWrongMs);
    pDrops->sendHome(piece, [figure] {
      if (auto f = figure.lock()) f->setAnimation(0, "fly", true);
    });
    return;
  }
  // Set before the flight starts and before the final check, so the last bee wins the round at
  // once instead of after its flight.
  piece->pPlaced = true;
  Flower& flower = pBlanks[static_cast<std::size_t>(piece->pSet - 1)];
  // Unlike pieces that stay where they were dropped, a placed bee flies straight up from its
  // flower and out over the top edge.
  pDrops->moveTo(piece, {flower.top.x, kFlyAwayY}, kFlyAwayMs, engine::easing::inQuad, [figure] {
    if (auto f = figure.lock()) f->setAnimation(0, "idle", true);
  });
  // The flower's text becomes the whole word.
  const std::string word = pWord ? pWord->word : std::string();
  // The height is read before the old text is removed, so that the new one takes the same place.
  const double textY = flower.text->y;
  flower.text->removeSelf();
  flower.text = newStyledText(pItemXML->child("textstyle"), word);
  flower.text->y = textY;
  flower.text->name = "flowertext_" + word;
  flower.group->insert(flower.text);
  // The flower now shows the whole word, so the bee leaves without its text.
  bee->text->isVisible = false;
  // On the flower's text, where the child looks.
  wordgames::starBurst(*flower.group, {0, flower.text->y});
  playSound("iterationok");
  if (std::ranges::all_of(pBees, [](const Bee& b) { return b.piece->pPlaced; })) goodAnswer();
}

}  // namespace zendra
