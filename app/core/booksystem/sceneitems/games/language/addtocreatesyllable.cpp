/*
 * Deals one syllable per iteration from two letter sets and judges the letters dragged to form it.
 * build prepares the drops and reads the places once; nextIteration clears the board, shuffles
 * sets and places, takes the first letter of each set as the answer and has addSide lay out both
 * sides. onDrop judges each release by the piece's own flags, and the drop that fills the second
 * side calls goodAnswer, whose delay leads to the next iteration. pLetterA and pLetterB must be
 * set before addSide, which compares each letter with them.
 */
#include "app/core/booksystem/sceneitems/games/language/addtocreatesyllable.h"

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

const char* styleOf(int side) { return side == 1 ? "operatora" : "operatorb"; }

}  // namespace

engine::GroupPtr AddToCreateSyllable::build(const std::string& id, const XmlNodePtr& itemXML,
                                            const std::string& resourcePath, engine::BaseFolder basePath,
                                            SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  makeDrops();
  pPositionsA = readPositions(itemXML ? itemXML->child("operatorapositions") : nullptr);
  pPositionsB = readPositions(itemXML ? itemXML->child("operatorbpositions") : nullptr);
  return pDisplayGroup;
}

void AddToCreateSyllable::nextIteration() {
  beforeNextIteration();
  if (pResult) pResult->removeSelf();
  pResult.reset();
  pDrops->removePieces();
  XmlNodePtr groupsXML = pItemXML ? pItemXML->child("groups") : nullptr;
  const std::vector<XmlNodePtr> groups = groupsXML ? groupsXML->childList("group") : std::vector<XmlNodePtr>{};
  if (groups.size() < 2 || !gEngine) {
    noWordToDeal("two letter groups are needed");
    return;
  }
  engine::Random& random = gEngine->runtime().random();
  // The swap decides which group feeds which side: with groups "m,p,s" and "a,e", an unswapped
  // deal has m, p, s on the left and a swapped one a, e. Each list is then shuffled, so its front
  // is a random letter.
  pSwapped = wordgames::drawBetween(1, 100) < 50;
  const std::vector<std::string> left = tablehelper::unsortTable(wordgames::languageList(groups[pSwapped ? 1 : 0], "letters"), random);
  const std::vector<std::string> right = tablehelper::unsortTable(wordgames::languageList(groups[pSwapped ? 0 : 1], "letters"), random);
  // The right-hand places must match the left-hand ones; extra left places
  // would leave letters without a partner.
  const std::size_t count = std::min(pPositionsA.size(), pPositionsB.size());
  if (left.empty() || right.empty() || count == 0) {
    noWordToDeal("a letter group or the places are empty");
    return;
  }
  // The answers are the fronts of the shuffled lists because addSide shows letters from index 0:
  // with five letters and three places it shows the first three, so the right one is always on the
  // board.
  pLetterA = left.front();
  pLetterB = right.front();
  addSide(1, left, tablehelper::unsortTable(pPositionsA, random), count);
  addSide(2, right, tablehelper::unsortTable(pPositionsB, random), count);
  XmlNodePtr result = pItemXML->child("result");
  pResult = newStyledText(result, pLetterA + pLetterB);
  const engine::Point at = pointOf(result, "left", "top");
  pResult->x = at.x;
  pResult->y = at.y;
  pResult->name = "syllable_" + pLetterA + pLetterB;
  pGameGroup->insert(pResult);
  pGameFinished = false;
}

void AddToCreateSyllable::addSide(int side, const std::vector<std::string>& letters,
                                  const std::vector<engine::Point>& places, std::size_t count) {
  XmlNodePtr style = pItemXML->child(styleOf(side));
  const engine::Point slot = pointOf(style, "left", "top");
  const std::string& right = side == 1 ? pLetterA : pLetterB;
  // A set shorter than the places leaves those places empty.
  for (std::size_t i = 0; i < std::min(count, letters.size()); ++i) {
    DropPiecePtr piece = pDrops->addSwayingPiece(newStyledText(style, letters[i]), letters[i], places[i]);
    piece->pSet = side;
    piece->target = slot;
    piece->reach = kReach;
    piece->pIsSolution = letters[i] == right;
    piece->group->name = (piece->pIsSolution ? "piece_right_" : "piece_") + letters[i];
  }
}

bool AddToCreateSyllable::sideDone(int side) const {
  return std::ranges::any_of(pDrops->pieces(), [side](const DropPiecePtr& p) { return p->pSet == side && p->pPlaced; });
}

void AddToCreateSyllable::onDrop(const DropPiecePtr& piece, bool reached) {
  // A slot already filled is no target any more.
  if (!reached || sideDone(piece->pSet)) {
    pDrops->sendHome(piece);
    return;
  }
  if (!piece->pIsSolution) {
    wrongAnswer(kUnlockAfterWrongMs);
    pDrops->sendHome(piece);
    return;
  }
  // The piece is marked placed before the last test, since sideDone reads that flag; otherwise the
  // drop that fills the second side would not win the round.
  piece->pPlaced = true;
  pDrops->moveTo(piece, piece->target, DropOnTarget::kSnapMs, engine::easing::outQuad);
  // The stars burst at the slot itself, as the piece is still on its way there.
  wordgames::starBurst(*pGameGroup, piece->target);
  playSound("iterationok");
  if (sideDone(1) && sideDone(2)) goodAnswer();
}

}  // namespace zendra
