/*
 * Reads the board from XML once, then lays out a new round of pieces and a hole on nextIteration
 * and judges where a dragged piece is dropped. build has to run first, because it fills the
 * position and item lists that nextIteration deals from. Touch listeners find their piece by its
 * index in pPuzzlePieces, so that vector keeps its size and order until removePieces clears it.
 * pSolutionId, pFinalPosition and pGameFinished carry the state from dealing to judging.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/woodpuzzle.h"

#include <cmath>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "WOOD PUZZLE";

std::string imageOf(const XmlNodePtr& item) {
  XmlNodePtr image = item ? item->child("image") : nullptr;
  return image ? image->value() : std::string();
}

// "wood/apple.png" -> "apple", for the names scripted runs look for.
std::string stem(const std::string& file) {
  const auto slash = file.find_last_of('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

engine::Point offsetOf(const XmlNode& node) {
  return {toNumber(node.attr("left")).value_or(0), toNumber(node.attr("top")).value_or(0)};
}

}  // namespace

engine::GroupPtr WoodPuzzle::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                   engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!pItemXML) return group;
  pInitPositions = sorting::readPositions(pItemXML->child("initpositions"), kTag);
  XmlNodePtr finals = pItemXML->child("finalpositions");
  XmlNodePtr final = finals ? finals->child("position") : nullptr;
  if (auto at = final ? sorting::pointOf(*final) : std::nullopt) {
    pFinalPosition = *at;
  } else {
    pFinalPosition = {pWidth / 2, pHeight / 2};
    engine::log::error(kTag, "finalpositions has no position with @x and @y; the hole is at the centre");
  }
  XmlNodePtr items = pItemXML->child("items");
  if (items) {
    for (const XmlNodePtr& item : items->childList("item")) {
      // makePiece reads the image child without a check, so an item lacking one must be kept out
      // here.
      if (item->child("image")) {
        pItemsXML.push_back(item);
      } else {
        engine::log::error(kTag, "an item without image is left out");
      }
    }
  }
  // This merely logs. nextIteration tests the same two lists and returns before dealing, which
  // also keeps nextItem from taking a remainder by zero.
  if (pInitPositions.empty() || pItemsXML.empty()) {
    engine::log::error(kTag, "the game needs initpositions and items with images; nothing to play");
  }
  pItemsXML = tablehelper::unsortTable(pItemsXML, gEngine->runtime().random());
  return group;
}

void WoodPuzzle::removePieces() {
  for (WoodPiece& piece : pPuzzlePieces) {
    if (piece.object) piece.object->removeSelf();
  }
  pPuzzlePieces.clear();
  if (pFinalPieces) pFinalPieces->removeSelf();
  pFinalPieces.reset();
}

XmlNodePtr WoodPuzzle::nextItem() {
  // The cursor keeps counting and the remainder picks the item: with five items, cursor 7 gives
  // index 2. The list must not be empty.
  XmlNodePtr item = pItemsXML[pItemCursor % pItemsXML.size()];
  ++pItemCursor;
  return item;
}

WoodPiece WoodPuzzle::makePiece(const XmlNodePtr& item, int number, engine::Point at) {
  auto content = engine::make<engine::Group>(nullptr);
  XmlNodePtr imageXML = item->child("image");
  const engine::Point imageOffset = offsetOf(*imageXML);
  WoodPiece piece;
  if (XmlNodePtr shadowXML = item->child("shadow")) {
    const engine::Point shadowOffset = offsetOf(*shadowXML);
    auto shadow = newImage(content.get(), pResourcePath + shadowXML->value(), pBasePath,
                           toNumber(shadowXML->attr("width")), toNumber(shadowXML->attr("height")));
    // The image sits at the group's origin, so the shadow takes the difference of the two offsets:
    // image left 10 and shadow left 14 put it at x 4.
    shadow->x = shadowOffset.x - imageOffset.x;
    shadow->y = shadowOffset.y - imageOffset.y;
    piece.pShadow = shadow;
  }
  newImage(content.get(), pResourcePath + imageXML->value(), pBasePath, toNumber(imageXML->attr("width")),
           toNumber(imageXML->attr("height")));
  piece.object = newMagicMoveObject({content, pGameGroup.get()});
  piece.object->name = "piece_" + stem(imageXML->value());
  piece.object->x = at.x;
  piece.object->y = at.y;
  piece.item = item;
  piece.pId = number;
  piece.original = at;
  piece.solution = pFinalPosition;
  return piece;
}

void WoodPuzzle::nextIteration() {
  beforeNextIteration();
  removePieces();
  if (pInitPositions.empty() || pItemsXML.empty()) return;
  engine::Random& random = gEngine->runtime().random();
  pInitPositions = tablehelper::unsortTable(pInitPositions, random);
  const int count = static_cast<int>(pInitPositions.size());
  // The number is one-based like pId, so the winner's index is one less: number 3 means
  // pPuzzlePieces[2].
  pSolutionId = static_cast<int>(random.upTo(count));
  for (int i = 1; i <= count; ++i) {
    pPuzzlePieces.push_back(makePiece(nextItem(), i, pInitPositions[static_cast<std::size_t>(i - 1)]));
  }
  const WoodPiece& winner = pPuzzlePieces[static_cast<std::size_t>(pSolutionId - 1)];
  if (XmlNodePtr place = winner.item->child("place")) {
    auto hole = newImage(nullptr, pResourcePath + place->value(), pBasePath, toNumber(place->attr("width")),
                         toNumber(place->attr("height")));
    hole->name = "hole_" + stem(imageOf(winner.item));
    hole->x = pFinalPosition.x;
    hole->y = pFinalPosition.y;
    // Index 0 puts the hole beneath the pieces already in the group, which would otherwise slide
    // behind it.
    pGameGroup->insert(0, hole);
    pFinalPieces = hole;
  } else {
    engine::log::error(kTag, "the item " + imageOf(winner.item) + " has no place; the hole is not shown");
  }
  // Listeners are attached once the vector is complete and hold an index, since a pointer to a
  // record would go stale when push_back moved the records. The watch ties a listener to its
  // object.
  for (std::size_t index = 0; index < pPuzzlePieces.size(); ++index) {
    MagicMoveObject& object = *pPuzzlePieces[index].object;
    object.touch().add([this, index](const engine::TouchEvent& event) { return onPieceTouch(index, event); },
                       object.watch());
  }
  pGameFinished = false;
}

bool WoodPuzzle::fits(const WoodPiece& piece) const {
  // Covers the initial 0 and a vector emptied by removePieces before the winner is looked up.
  if (pSolutionId < 1 || static_cast<std::size_t>(pSolutionId) > pPuzzlePieces.size()) return false;
  const WoodPiece& winner = pPuzzlePieces[static_cast<std::size_t>(pSolutionId - 1)];
  return piece.pId == pSolutionId || imageOf(piece.item) == imageOf(winner.item);
}

// The result tells whether the piece keeps the touch. An unplaced piece answers true even when it
// does nothing, so a piece below does not react to the same finger.
bool WoodPuzzle::onPieceTouch(std::size_t index, const engine::TouchEvent& event) {
  if (index >= pPuzzlePieces.size()) return false;
  WoodPiece& piece = pPuzzlePieces[index];
  // A placed piece lets the touch through to what lies beneath.
  if (piece.pPlaced) return false;
  if (pGameFinished) {
    // A drag that outlives the lock is not judged: the piece goes home.
    if (piece.drag.active && sorting::touchEnds(event)) {
      piece.drag.end(event);
      gEngine->transitions().to(piece.object, sorting::slideTo(piece.original, kHomeMs, engine::easing::outQuad, 1));
    }
    return true;
  }
  MagicMoveObject& object = *piece.object;
  if (event.phase == engine::TouchPhase::Began) {
    piece.drag.begin(object, event);
    object.toFront();
    // Stops a flight home still running, which would pull the piece from the finger. It has to
    // precede the scaling, or it would cancel that too.
    gEngine->transitions().cancel(&object);
    gEngine->transitions().to(piece.object, sorting::scaleTo(kGrabScale, kGrabMs, engine::easing::outElastic));
    const engine::Point pivot = object.displayObject().contentToLocal({event.x, event.y});
    object.changeAnchorPoint(pivot.x, pivot.y);
    return true;
  }
  if (!piece.drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    const engine::Point to = piece.drag.follow(object, event);
    object.x = to.x;
    object.y = to.y;
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  piece.drag.end(event);
  // The growing may still run when the finger lifts, so it is stopped before the piece shrinks
  // back. Done later, this would also cancel the slide that placeInHole or wrongDrop starts.
  gEngine->transitions().cancel(&object);
  gEngine->transitions().to(piece.object, sorting::scaleTo(1, kGrabMs, engine::easing::outElastic));
  const double distance = std::hypot(object.x - pFinalPosition.x, object.y - pFinalPosition.y);
  // A drop 60 off in x and 80 off in y is exactly 100 away and flies home; 60 and 79 is about 99.2
  // and counts if the piece fits.
  if (distance < kFitDistance && fits(piece)) {
    placeInHole(piece, sorting::inParent(object, {event.x, event.y}));
  } else {
    wrongDrop(piece);
  }
  return true;
}

void WoodPuzzle::placeInHole(WoodPiece& piece, engine::Point dropPoint) {
  engine::TransitionParams slide = sorting::slideTo(pFinalPosition, kSlideMs);
  engine::DisplayObjectPtr shadow = piece.pShadow;
  // The callback holds the shadow itself and not the piece, whose record removePieces may have
  // cleared before the slide ends.
  slide.onComplete = [shadow](engine::DisplayObject&) {
    if (shadow) shadow->isVisible = false;
  };
  gEngine->transitions().to(piece.object, std::move(slide));
  piece.pPlaced = true;
  sorting::burstStars(*pGameGroup, dropPoint);
  playSound("iterationok");
  goodAnswer();
}

void WoodPuzzle::wrongDrop(WoodPiece& piece) {
  playSound("snap");
  // A handler of gameKO may destroy the game. The watch is taken beforehand so that the piece, a
  // reference into pPuzzlePieces, is not used after that.
  const engine::LifeWatch alive = watch();
  pDisplayGroup->dispatchEvent("gameKO");
  if (!alive.alive()) return;
  gEngine->transitions().to(piece.object, sorting::slideTo(piece.original, kHomeMs));
}

void WoodPuzzle::checkResult() {
  // The empty test matters: the loop would find no unplaced piece in an empty vector and report a
  // good answer.
  if (pGameFinished || pPuzzlePieces.empty()) return;
  for (const WoodPiece& piece : pPuzzlePieces) {
    if (!piece.pPlaced) return;
  }
  goodAnswer();
}

void WoodPuzzle::destroy() {
  removePieces();
  afterDestroy();
}

void registerWoodPuzzle(ItemRegistry& registry) { registerGameModule<WoodPuzzle>(registry, WoodPuzzle::kModule); }

}  // namespace zendra
