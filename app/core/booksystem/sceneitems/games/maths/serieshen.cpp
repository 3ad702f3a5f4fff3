/*
 * Keeps the hens of an iteration in pTrash and drives their animations. newHen builds a hen and
 * appends it there, and the source, piece and copy makers hand its display group to the base
 * class. Reactions pick hens by their position in pTrash, so the sources have to be built before
 * any piece or copy.
 */
#include "app/core/booksystem/sceneitems/games/maths/serieshen.h"

#include <algorithm>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "engine/core/log.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "SERIES HEN";

void play(ReactingCharacter& hen, const std::string& name) {
  if (auto* target = dynamic_cast<ActionTarget*>(hen.built.item.get())) target->setAnimation(name, true);
}

}  // namespace

// The pointer leads into pTrash, so the next newHen, an erase or a clear can invalidate it.
// Callers use it at once, and makeCopy stores a copy of the entry instead.
ReactingCharacter* SeriesHen::newHen(int kind, const std::string& name) {
  const XmlNodePtr& element = kindXML(kind);
  ObjectFromXML built = newObjectFromXML(element, pResourcePath, pGameGroup.get());
  if (!built) {
    engine::log::error(kTag, "the hen of kind " + std::to_string(kind) + " cannot be built");
    return nullptr;
  }
  built.displayGroup->name = name;
  pTrash.push_back({built, element->attr("idle", ""), element->attr("wrong", ""), element->attr("finish", "")});
  return &pTrash.back();
}

void SeriesHen::clearIteration() {
  clearObjects(pSeriesSquares);
  for (ReactingCharacter& hen : pTrash) hen.built.destroy();
  pTrash.clear();
  pSourceItems.clear();
  pSolutionItems.clear();
  pCopies.clear();
}

engine::DisplayObjectPtr SeriesHen::makeSource(int kind) {
  ReactingCharacter* hen = newHen(kind, "source_" + std::to_string(kind));
  if (!hen) return std::make_shared<engine::Group>();
  play(*hen, kStill);
  engine::GroupPtr group = hen->built.displayGroup;
  group->touch().add([this, kind](const engine::TouchEvent& e) { return onCreateObject(kind, e); }, watch());
  return group;
}

engine::DisplayObjectPtr SeriesHen::makePiece(int cell) {
  // Cells count from 1 and pSolution from 0, so cell 3 takes its kind from index 2.
  const int kind = pSolution[static_cast<std::size_t>(cell - 1)];
  ReactingCharacter* hen = newHen(kind, pieceName(cell, kind));
  if (!hen) return std::make_shared<engine::Group>();
  hen->built.displayGroup->x = this->cell(cell).x;
  hen->built.displayGroup->y = this->cell(cell).y;
  return hen->built.displayGroup;
}

engine::Point SeriesHen::hintStart(int kind) const {
  const XmlNode& element = *kindXML(kind);
  return {attrNumber(element, "left"), attrNumber(element, "top") - kHintAbove};
}

SeriesCopyPtr SeriesHen::makeCopy(int kind) {
  const engine::DisplayObjectPtr source = pSourceItems[static_cast<std::size_t>(kind - 1)];
  ReactingCharacter* hen = newHen(kind, "copy");
  if (!hen) return nullptr;
  play(*hen, kStill);
  auto copy = std::make_shared<SeriesCopy>();
  copy->object = hen->built.displayGroup;
  // The copy starts exactly where its source stands now, ready to be dragged from there.
  copy->object->x = source->x;
  copy->object->y = source->y;
  copy->hen = *hen;
  return copy;
}

void SeriesHen::placeCopy(const SeriesCopyPtr& copy, int cell) {
  Series::placeCopy(copy, cell);
  play(copy->hen, copy->hen.idle);
}

void SeriesHen::onRowFull() {
  for (ReactingCharacter& hen : pTrash) react(hen, &ReactingCharacter::finish);
  goodAnswer();
}

void SeriesHen::onWrongKind(const SeriesCopyPtr&) {
  // The sources hold the first indices, so the loop starts behind them: with 3 sources and 5 hens
  // in all, indices 3 and 4 react.
  for (std::size_t i = pSourceItems.size(); i < pTrash.size(); ++i) react(pTrash[i], &ReactingCharacter::wrong);
}

// The hen is found by its display group, because copy->hen is a separate copy of the entry.
// Erasing keeps the others in order, which onWrongKind depends on; a copy without an entry in
// pTrash is ignored.
void SeriesHen::removeCopy(const SeriesCopyPtr& copy) {
  auto it = std::find_if(pTrash.begin(), pTrash.end(),
                         [&](const ReactingCharacter& hen) { return hen.built.displayGroup == copy->object; });
  if (it == pTrash.end()) return;
  it->built.destroy();
  pTrash.erase(it);
}

}  // namespace zendra::maths
