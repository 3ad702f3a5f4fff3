/*
 * Varies the series game so that the row hangs on balloons: markers, pre-filled pieces and placed
 * copies become children of a balloon's inner group and move with it. Balloons are made anew in
 * beforeMarkers, ahead of the markers and pieces that go into them, and are destroyed in
 * clearIteration. Copies are dragged in a layer of their own and change parent when placed. When
 * the row is full the balloons shrink away with everything they carry.
 */
#include "app/core/booksystem/sceneitems/games/maths/seriesballons.h"

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "SERIES BALLONS";

}  // namespace

engine::GroupPtr SeriesBallons::build(const std::string& id, const XmlNodePtr& itemXML,
                                      const std::string& resourcePath, engine::BaseFolder basePath,
                                      SceneItem* parentItem) {
  engine::GroupPtr group = Series::build(id, itemXML, resourcePath, basePath, parentItem);
  // makeCopy uses a source's game group coordinates in this layer unchanged, so the two origins
  // must coincide. A game 1000 by 600 puts the layer at (-500, -300). It is inserted after the
  // base build has added the characters.
  pDragLayer = std::make_shared<engine::Group>();
  pDragLayer->name = "dragging";
  pDragLayer->x = -pWidth / 2;
  pDragLayer->y = -pHeight / 2;
  if (pDisplayGroup) pDisplayGroup->insert(pDragLayer);
  if (pCharacters.empty()) {
    engine::log::error(kTag, "the game \"" + id + "\" has no character to hold the balloons");
  } else if (auto* holder = dynamic_cast<SpineObjectItem*>(pCharacters.front().built.item.get());
             holder && holder->pSpineObject) {
    holder->pSpineObject->setAnimation(1, "lefthandballons", true);
  }
  return group;
}

// Takes cells from 1 and gives null outside the balloons there are, on which the callers fall back
// to the plain Series behaviour. The item's child group is preferred, so that the contents follow
// the child's own movement; without one the balloon's outer group serves.
engine::Group* SeriesBallons::innerGroup(int cell) const {
  if (cell < 1 || cell > static_cast<int>(pTrash.size())) return nullptr;
  const ObjectFromXML& balloon = pTrash[static_cast<std::size_t>(cell - 1)];
  auto* item = dynamic_cast<SceneItemAbstract*>(balloon.item.get());
  if (item && item->pChild) return item->pChild.get();
  return balloon.displayGroup.get();
}

void SeriesBallons::clearIteration() {
  // The base goes first, taking markers and pieces out of the balloons while their groups still
  // exist.
  Series::clearIteration();
  for (ObjectFromXML& balloon : pTrash) balloon.destroy();
  pTrash.clear();
}

void SeriesBallons::beforeMarkers() {
  XmlNodePtr object = pItemXML ? pItemXML->child("object") : nullptr;
  XmlNodePtr places = pItemXML ? pItemXML->child("ballonposition") : nullptr;
  const std::vector<XmlNodePtr> positions = places ? places->childList("position") : std::vector<XmlNodePtr>{};
  const int cells = static_cast<int>(pSeriesPositions.size());
  if (!object || static_cast<int>(positions.size()) < cells) {
    engine::log::error(kTag, "the game \"" + pId + "\" needs a balloon object and a balloon position per cell");
  }
  // Balloons are made for all the cells, even those past a shorter row. An empty group stands in
  // when no balloon can be built, which keeps pTrash in step with the cell numbers.
  for (int cell = 1; cell <= cells; ++cell) {
    ObjectFromXML balloon = object ? newObjectFromXML(object, pResourcePath, pGameGroup.get()) : ObjectFromXML{};
    if (!balloon) balloon.displayGroup = std::make_shared<engine::Group>();
    if (!balloon.displayGroup->parent()) pGameGroup->insert(balloon.displayGroup);
    balloon.displayGroup->name = "balloon_" + std::to_string(cell);
    // Cell 1 is the last series position, whose balloon is the last too.
    const std::size_t index = static_cast<std::size_t>(cells - cell);
    // With 6 cells, cell 1 takes index 5 and cell 6 takes index 0. If the list is too short, the
    // cells with the higher indexes, starting from cell 1, keep their balloon where it was
    // created.
    if (index < positions.size()) {
      balloon.displayGroup->x = attrNumber(*positions[index], "x");
      balloon.displayGroup->y = attrNumber(*positions[index], "y");
    }
    // Tiny rather than zero, since a zero scale has no inverse and placeCopy converts points into
    // the balloon's coordinates. The random times make the balloons reach full size at different
    // moments.
    balloon.displayGroup->xScale = balloon.displayGroup->yScale = 0.001;
    engine::TransitionParams grow;
    grow.set("xScale", 1).set("yScale", 1);
    grow.time = randomWhole(1000, 2000);
    gEngine->transitions().to(balloon.displayGroup, std::move(grow));
    pTrash.push_back(std::move(balloon));
  }
}

engine::DisplayObjectPtr SeriesBallons::makeMarker(int cell, const XmlNodePtr& endsquare) {
  engine::Group* inner = innerGroup(cell);
  if (!inner) return Series::makeMarker(cell, endsquare);
  auto marker = newElementImage(endsquare, pResourcePath, pBasePath, *inner, kTag);
  marker->y = -kRide;
  return marker;
}

engine::DisplayObjectPtr SeriesBallons::makePiece(int cell) {
  engine::Group* inner = innerGroup(cell);
  if (!inner) return Series::makePiece(cell);
  const int kind = pSolution[static_cast<std::size_t>(cell - 1)];
  auto piece = newElementImage(kindXML(kind), pResourcePath, pBasePath, *inner, kTag);
  piece->name = pieceName(cell, kind);
  piece->y = -kRide;
  piece->xScale = piece->yScale = kPieceScale;
  piece->rotation = kPieceRotation;
  // The marker was put into the same group earlier and would otherwise cover the piece.
  piece->toFront();
  return piece;
}

SeriesCopyPtr SeriesBallons::makeCopy(int kind) {
  auto copy = std::make_shared<SeriesCopy>();
  const engine::DisplayObjectPtr& source = pSourceItems[static_cast<std::size_t>(kind - 1)];
  copy->object = kindImage(kind, *pDragLayer, source->x, source->y);
  return copy;
}

// Raised by kRide to match where makeMarker draws the marker inside the balloon. The point comes
// from the series position, not from the balloon's current place, so the two sets of positions
// must agree.
engine::Point SeriesBallons::dropPoint(int cell) const { return {this->cell(cell).x, this->cell(cell).y - kRide}; }

// The screen position has to be read before the insert changes the parent. For an unscaled,
// unturned inner group whose origin is at (400, 300) on screen, a copy at (420, 250) gets (20,
// -50) and glides from there without a jump. Copies are anchored at the bottom by kindImage,
// unlike the pieces of makePiece, hence the separate kPlacedY.
void SeriesBallons::placeCopy(const SeriesCopyPtr& copy, int cell) {
  engine::Group* inner = innerGroup(cell);
  if (!inner) return Series::placeCopy(copy, cell);
  // Into the balloon where it stands on screen, then onto its place there.
  const engine::Point onScreen = copy->object->parent()->localToContent({copy->object->x, copy->object->y});
  const engine::Point there = inner->contentToLocal(onScreen);
  inner->insert(copy->object);
  copy->object->x = there.x;
  copy->object->y = there.y;
  glide(copy->object, {0, kPlacedY}, kPieceRotation, kPieceScale, kPlaceMs);
}

// Cancels any growth still running, then sends the balloons up and to either side from where they
// are: one at y 500 ends between 100 and -300. The groups stay in pTrash until clearIteration
// destroys them, and goodAnswer is called without waiting for the flights to end.
void SeriesBallons::onRowFull() {
  charactersPlay(&ReactingCharacter::finish);
  for (const ObjectFromXML& balloon : pTrash) {
    engine::GroupPtr group = balloon.displayGroup;
    gEngine->transitions().cancel(group.get());
    engine::TransitionParams away;
    away.set("x", group->x + randomWhole(-200, 200)).set("y", group->y - randomWhole(400, 800));
    away.set("xScale", 0.001).set("yScale", 0.001);
    away.time = randomWhole(1000, 2000);
    gEngine->transitions().to(group, std::move(away));
  }
  goodAnswer();
}

}  // namespace zendra::maths
