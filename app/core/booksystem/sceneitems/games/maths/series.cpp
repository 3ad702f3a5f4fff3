/*
 * Runs a drag game about continuing a pattern: nextIteration draws a pattern, spreads it along the
 * row as pSolution, pre-fills the first cells and leaves pIndex on the next one. Touching a source
 * makes a copy that takes over the finger; on release judgeDrop compares it with cell pIndex alone
 * and places it or sends it home. Kinds and cells count from 1, the vectors behind them from 0. A
 * copy stays in pCopies until it is placed, when its object moves to pSolutionItems, or until its
 * flight home ends, so clearIteration finds it in one of the two.
 */
#include "app/core/booksystem/sceneitems/games/maths/series.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/particledesigner.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "SERIES";
// A pattern whose ends are equal comes with chance 1/kinds, so a long run of
// them only comes from a broken generator; past this many the last kind is
// changed instead.
constexpr int kMaxRedraws = 10000;

bool ends(const engine::TouchEvent& event) {
  return event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
}

}  // namespace

// Equal ends would put the same kind side by side where the pattern repeats: 1 2 1 gives 1 2 1 1 2
// 1. With min at or above max the length is min, so std::max(min, max) is the longest length that
// can be drawn in either case.
std::vector<int> drawSeriesPattern(int min, int max, int kinds, engine::Random& random, const char* tag) {
  auto drawOnce = [&] {
    const int n = min >= max ? min : static_cast<int>(random.range(min, max));
    std::vector<int> pattern;
    for (int i = 0; i < n; ++i) pattern.push_back(kinds < 1 ? 1 : static_cast<int>(random.range(1, kinds)));
    return pattern;
  };
  const bool canDiffer = kinds >= 2 && std::max(min, max) >= 2;
  if (!canDiffer) {
    engine::log::error(tag, "a series needs two kinds or more and a pattern of two or more; taking one as drawn");
    std::vector<int> pattern = drawOnce();
    // A length of zero or less draws nothing; one cell of kind 1 keeps the result non-empty, so
    // callers can read its front and back.
    if (pattern.empty()) pattern.push_back(1);
    return pattern;
  }
  std::vector<int> pattern = drawOnce();
  // The size test matters when min is below 2: with min 1 and max 3, a draw of a single kind is
  // thrown away too, since its front is also its back.
  for (int attempt = 0; attempt < kMaxRedraws && (pattern.size() < 2 || pattern.front() == pattern.back());
       ++attempt) {
    pattern = drawOnce();
  }
  // The remainder steps to the next kind and wraps within 1..kinds: with 3 kinds a front of 2
  // gives a last kind of 3, and a front of 3 gives 1. With two kinds or more this differs from the
  // front.
  if (pattern.size() >= 2 && pattern.front() == pattern.back()) pattern.back() = pattern.front() % kinds + 1;
  return pattern;
}

// Pattern 1 2 3 over 5 cells gives 1 2 3 1 2; the row may stop in the middle of a repeat. The
// check for an empty pattern also keeps the remainder from dividing by zero.
std::vector<int> repeatPattern(const std::vector<int>& pattern, int length) {
  std::vector<int> cells;
  if (pattern.empty()) return cells;
  for (int i = 0; i < length; ++i) cells.push_back(pattern[static_cast<std::size_t>(i) % pattern.size()]);
  return cells;
}

Series::Series() { pGameModule = kGameModule; }

engine::GroupPtr Series::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                               engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  // Holds the game locked after building: onCreateObject makes no copies while this is set, and
  // nextIteration clears it.
  pGameFinished = true;
  if (!itemXML) return group;
  if (XmlNodePtr positions = itemXML->child("seriespositions")) {
    const std::vector<XmlNodePtr> list = positions->childList("position");
    // Walking backwards makes cell 1 the last element: positions A, B, C are stored as C, B, A.
    // The balloon game counts its own positions from the end to match, so the two orders must
    // change together.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      pSeriesPositions.push_back({attrNumber(**it, "x"), attrNumber(**it, "y"), attrNumber(**it, "rotation")});
    }
  }
  if (pSeriesPositions.size() < 2) engine::log::error(kTag, "the game \"" + id + "\" has fewer than two cells");
  // Above the game area and the play button's veil.
  pCharacters = buildReactingCharacters(pItemXML, pResourcePath, pDisplayGroup.get(), kTag);
  return group;
}

// Without the attribute the row uses all the cells. With 8 cells, a length of 10 becomes 8 and -1
// becomes 0, so cell(n) stays in range for n from 1 to the result.
int Series::seriesLength() const {
  const int cells = static_cast<int>(pSeriesPositions.size());
  return std::clamp(optionalWhole("serielength", cells), 0, cells);
}

int Series::optionalWhole(const std::string& name, int fallback) const {
  if (!pCurrentPuzzle || !pCurrentPuzzle->hasAttr(name)) return fallback;
  return puzzleWhole(pCurrentPuzzle, name, fallback, kTag);
}

engine::Point Series::cellPoint(int n) const { return {cell(n).x, cell(n).y}; }

void Series::clearObjects(std::vector<engine::DisplayObjectPtr>& objects) {
  for (const auto& object : objects) {
    if (object) object->removeSelf();
  }
  objects.clear();
}

// Runs before pKinds and pSolution are replaced. The loop walks pCopies while calling the
// removeCopy hook, so that hook must not erase from the list.
void Series::clearIteration() {
  clearObjects(pSeriesSquares);
  clearObjects(pSourceItems);
  clearObjects(pSolutionItems);
  for (const SeriesCopyPtr& copy : pCopies) removeCopy(copy);
  pCopies.clear();
}

// The order counts: beforeMarkers may create what the markers are put into, makePiece reads
// pSolution, and showHint needs both the sources and pIndex.
void Series::nextIteration() {
  beforeNextIteration();
  pGameFinished = false;
  clearIteration();
  pKinds.clear();
  if (pCurrentPuzzle) pKinds = pCurrentPuzzle->childList("object");
  const int length = seriesLength();
  beforeMarkers();
  if (XmlNodePtr endsquare = pCurrentPuzzle ? pCurrentPuzzle->child("endsquare") : nullptr) {
    for (int n = 1; n <= length; ++n) pSeriesSquares.push_back(makeMarker(n, endsquare));
  }
  for (int kind = 1; kind <= static_cast<int>(pKinds.size()); ++kind) pSourceItems.push_back(makeSource(kind));
  if (pKinds.size() < 2 || length < 2) {
    engine::log::error(kTag, "the game \"" + pId + "\" needs two kinds and two cells or more");
    // An empty solution with pIndex at 1 puts the next cell past the end of the row, so judgeDrop
    // sends every copy home and no cell is read.
    pSolution.clear();
    pIndex = 1;
    return;
  }
  const int min = puzzleWhole(pCurrentPuzzle, "min", 2, kTag);
  const int max = puzzleWhole(pCurrentPuzzle, "max", min, kTag);
  const std::vector<int> pattern =
      drawSeriesPattern(min, max, static_cast<int>(pKinds.size()), gameRandom(), kTag);
  pSolution = repeatPattern(pattern, length);
  // By default one whole pattern is shown: a pattern of 3 in a row of 8 fills cells 1 to 3 and
  // leaves pIndex at 4.
  int start = optionalWhole("numpiecesatstart", static_cast<int>(pattern.size()));
  if (start < 1 || start >= length) {
    // The row must show where it starts and leave a cell to fill.
    engine::log::error(kTag, "the game \"" + pId + "\" fills " + std::to_string(start) + " of " +
                                 std::to_string(length) + " cells at the start; keeping it between");
    // The length is at least 2 here, so the bounds are in order. A pattern of 5 in a row of 4
    // starts with 3 pieces, leaving cell 4 to the child.
    start = std::clamp(start, 1, length - 1);
  }
  for (int n = 1; n <= start; ++n) pSolutionItems.push_back(makePiece(n));
  pIndex = start + 1;
  if (pIteration == 1) showHint();
}

engine::DisplayObjectPtr Series::makeMarker(int n, const XmlNodePtr& endsquare) {
  auto marker = newElementImage(endsquare, pResourcePath, pBasePath, *pGameGroup, kTag);
  marker->x = cell(n).x;
  marker->y = cell(n).y;
  return marker;
}

engine::DisplayObjectPtr Series::makeSource(int kind) {
  const XmlNode& object = *kindXML(kind);
  auto source = std::make_shared<engine::Group>();
  source->name = "source_" + std::to_string(kind);
  pGameGroup->insert(source);
  if (XmlNodePtr square = pCurrentPuzzle->child("square")) newElementImage(square, pResourcePath, pBasePath, *source, kTag);
  newElementImage(kindXML(kind), pResourcePath, pBasePath, *source, kTag);
  source->x = attrNumber(object, "left");
  source->y = attrNumber(object, "top");
  // The kind is captured by value, as the loop variable that supplied it is gone by the time of a
  // touch. Passing watch() ties the listener to this game's lifetime.
  source->touch().add([this, kind](const engine::TouchEvent& e) { return onCreateObject(kind, e); }, watch());
  return source;
}

std::shared_ptr<engine::Image> Series::kindImage(int kind, engine::Group& parent, double x, double y) const {
  auto image = newElementImage(kindXML(kind), pResourcePath, pBasePath, parent, kTag);
  image->anchorY = 1;
  image->x = x;
  image->y = y;
  return image;
}

engine::DisplayObjectPtr Series::makePiece(int n) {
  const int kind = pSolution[static_cast<std::size_t>(n - 1)];
  auto piece = kindImage(kind, *pGameGroup, cell(n).x, cell(n).y);
  piece->rotation = cell(n).rotation;
  piece->name = pieceName(n, kind);
  return piece;
}

engine::Point Series::hintStart(int kind) const { return {pSourceItems[static_cast<std::size_t>(kind - 1)]->x,
                                                          pSourceItems[static_cast<std::size_t>(kind - 1)]->y}; }

// Shows the drag from the source of the kind that cell pIndex needs to a point kHintAbove over
// that cell: a cell at y 500 gives a target of 440. rightDrop takes the hint away.
void Series::showHint() {
  const int kind = pSolution[static_cast<std::size_t>(pIndex - 1)];
  instructions::DragParams params;
  const engine::Point from = hintStart(kind);
  params.from = {from.x, from.y};
  params.to = {cell(pIndex).x, cell(pIndex).y - kHintAbove};
  params.duration = kHintMs;
  params.parent = pGameGroup.get();
  pInstructions = std::make_unique<instructions::Drag>(params);
  if (pInstructions->pDisplayGroup) pInstructions->pDisplayGroup->toFront();
  pInstructions->startAnimation();
}

void Series::removeHint() {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

engine::Point Series::dropPoint(int n) const { return cellPoint(n); }

SeriesCopyPtr Series::makeCopy(int kind) {
  auto copy = std::make_shared<SeriesCopy>();
  const engine::DisplayObjectPtr& source = pSourceItems[static_cast<std::size_t>(kind - 1)];
  copy->object = kindImage(kind, *pGameGroup, source->x, source->y);
  return copy;
}

// Touches are swallowed whatever their phase, but a copy is made on Began alone. The copy gets the
// focus at the end, so one unbroken gesture starts on the source and carries on in onObjectTouch.
bool Series::onCreateObject(int kind, const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Began) return true;
  if (pGameFinished || !gEngine || kind > static_cast<int>(pKinds.size())) return true;
  SeriesCopyPtr copy = makeCopy(kind);
  if (!copy || !copy->object) return true;
  copy->pId = kind;
  copy->object->name = "copy_" + std::to_string(kind);
  // Noted before the finger can move the copy; glideHome flies back to this point.
  copy->source = {copy->object->x, copy->object->y};
  fitCopy(copy, event);
  pCopies.push_back(copy);
  // The listener belongs to the object and the copy owns the object, so a strong pointer here
  // would form a cycle and neither would be freed.
  copy->object->touch().add(
      [this, weak = std::weak_ptr<SeriesCopy>(copy)](const engine::TouchEvent& e) {
        SeriesCopyPtr touched = weak.lock();
        return touched ? onObjectTouch(touched, e) : false;
      },
      watch());
  gEngine->input().setFocus(copy->object.get(), event.id);
  return true;
}

// The copy on top, hanging from the finger, growing a little and see-through.
void Series::fitCopy(const SeriesCopyPtr& copy, const engine::TouchEvent& event) {
  // The offset keeps the copy from jumping under the finger. With the object at (300, 400) and the
  // finger at (310, 380) it is (-10, 20); a move to (350, 380) then puts the object at (340, 400).
  // The finger is first converted to the parent's coordinates, in which x and y are measured.
  engine::DisplayObject& object = *copy->object;
  object.toFront();
  const engine::Point finger = object.parent() ? object.parent()->contentToLocal({event.x, event.y})
                                                : engine::Point{event.x, event.y};
  copy->offset = {object.x - finger.x, object.y - finger.y};
  engine::TransitionParams grow;
  grow.set("xScale", kGrabScale).set("yScale", kGrabScale).set("alpha", kGrabAlpha);
  grow.time = kGrabMs;
  gEngine->transitions().to(copy->object, std::move(grow));
}

// While the game is locked the copy stops following the finger, but the end of the touch is still
// handled, so the focus is given up and the copy goes home. A cancelled touch counts as a drop.
bool Series::onObjectTouch(const SeriesCopyPtr& copy, const engine::TouchEvent& event) {
  if (copy->pPlaced || copy->released || !gEngine) return true;
  engine::DisplayObject& object = *copy->object;
  if (event.phase == engine::TouchPhase::Moved) {
    if (pGameFinished) return true;
    const engine::Point finger =
        object.parent() ? object.parent()->contentToLocal({event.x, event.y}) : engine::Point{event.x, event.y};
    object.x = finger.x + copy->offset.x;
    object.y = finger.y + copy->offset.y;
  } else if (ends(event)) {
    gEngine->input().setFocus(nullptr, event.id);
    // Set before judging, so that a copy already flying home or into its cell cannot be caught
    // again.
    copy->released = true;
    judgeDrop(copy);
  }
  return true;
}

// The distance must be below kDropDistance: a copy 40 across and 60 down from the point is about
// 72 away and is judged, while 45 and 60 make exactly 75 and send it home without a reaction. The
// bound on pIndex also guards the later read of pSolution.
void Series::judgeDrop(const SeriesCopyPtr& copy) {
  const int length = static_cast<int>(pSolution.size());
  bool atNext = false;
  if (!pGameFinished && pIndex <= length) {
    const engine::Point at = dropPoint(pIndex);
    atNext = std::hypot(copy->object->x - at.x, copy->object->y - at.y) < kDropDistance;
  }
  if (!atNext) {
    glideHome(copy);
  } else if (copy->pId == pSolution[static_cast<std::size_t>(pIndex - 1)]) {
    rightDrop(copy);
  } else {
    // The watch is taken before the reactions run, because glideHome uses this object and may be
    // called only if the game still exists after them.
    const engine::LifeWatch alive = watch();
    onWrongKind(copy);
    badAnswer([this] { pGameFinished = false; }, kWrongUnlockMs);
    if (alive.alive()) glideHome(copy);
  }
}

// Places the copy while pIndex still names its cell, then advances. In a row of 8, filling cell 8
// makes pIndex 9 and leads to onRowFull; earlier cells send "gameOK" instead.
void Series::rightDrop(const SeriesCopyPtr& copy) {
  const int n = pIndex;
  playSound("gameok");
  // The reference points at the pointer locked by the touch listener, not at the list's element,
  // so the copy outlives this erase.
  std::erase(pCopies, copy);
  pSolutionItems.push_back(copy->object);
  if (engine::EmitterPtr stars = particledesigner::newEmitter(kStarsFile)) {
    const engine::Point at = starsPoint(n);
    stars->x = at.x;
    stars->y = at.y;
    pGameGroup->insert(stars);
  }
  copy->object->toFront();
  copy->pPlaced = true;
  copy->object->name = "placed_" + std::to_string(n);
  placeCopy(copy, n);
  ++pIndex;
  removeHint();
  if (pIndex > static_cast<int>(pSolution.size())) {
    onRowFull();
  } else if (pDisplayGroup) {
    pDisplayGroup->dispatchEvent("gameOK");
  }
}

void Series::glide(const engine::DisplayObjectPtr& object, engine::Point to, double rotation, double scale, double ms,
                   std::function<void()> done) {
  // The growth begun in fitCopy may still be running; left alone, it would fight this move over
  // scale and alpha.
  gEngine->transitions().cancel(object.get());
  engine::TransitionParams move;
  move.set("x", to.x).set("y", to.y).set("rotation", rotation).set("xScale", scale).set("yScale", scale);
  move.set("alpha", 1);
  move.time = ms;
  move.easing = engine::easing::outQuad;
  if (done) {
    // The callback may use the game, so it is skipped when the game has gone before the move ends.
    move.onComplete = [done = std::move(done), alive = watch()](engine::DisplayObject&) {
      if (alive.alive()) done();
    };
  }
  gEngine->transitions().to(object, std::move(move));
}

void Series::placeCopy(const SeriesCopyPtr& copy, int n) {
  glide(copy->object, cellPoint(n), cell(n).rotation, 1, kPlaceMs);
}

// The copy stays in pCopies during the flight, so a new iteration can still clear it. The callback
// holds its own pointer, which keeps the copy valid after the erase.
void Series::glideHome(const SeriesCopyPtr& copy) {
  glide(copy->object, copy->source, copy->object->rotation, 1, kHomeMs, [this, copy] {
    std::erase(pCopies, copy);
    removeCopy(copy);
  });
}

void Series::removeCopy(const SeriesCopyPtr& copy) {
  if (copy->object) copy->object->removeSelf();
}

void Series::charactersPlay(Reaction reaction) {
  for (ReactingCharacter& character : pCharacters) react(character, reaction);
}

void Series::onRowFull() {
  charactersPlay(&ReactingCharacter::finish);
  playSound("iterationok");
  goodAnswer();
}

void Series::onWrongKind(const SeriesCopyPtr&) { charactersPlay(&ReactingCharacter::wrong); }

}  // namespace zendra::maths
