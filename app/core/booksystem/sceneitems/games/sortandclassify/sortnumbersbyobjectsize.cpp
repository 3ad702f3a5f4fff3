/*
 * Lets the child order copies of one object by size. nextIteration clears the row, and after a
 * delay nextIteration2 builds the new one: sizes, slot positions, shuffled start and touch
 * handlers. onPieceTouch swaps the dropped piece with the one in the nearest slot, and the round
 * ends when ordered() holds. A piece belongs in the slot numbered like its pId, and no two pieces
 * share a slot. Slots are numbered from right to left: slot 1 has the largest x and the last slot
 * lies at 0.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortnumbersbyobjectsize.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SORT BY SIZE";
constexpr double kBackdropWidth = 1339;
constexpr double kRowY = 480;

// Rank m starts in slot p(n + 1 - m), after the pairing of i with n - i.
std::vector<int> dealOnce(int n, engine::Random& random) {
  std::vector<int> p = tablehelper::unsortedTable(n, random);
  // Puts the smaller of p(i) and p(n - i) first. An ordered row would need p to fall from n to 1,
  // which p(1) < p(n - 1) rules out for 3 or more pieces. With n = 4, p = 3 1 2 4 becomes 2 1 3 4,
  // so ranks 1 to 4 start in slots 4, 3, 1 and 2.
  for (int i = 1; 2 * i < n; ++i) {
    int& a = p[static_cast<std::size_t>(i - 1)];
    int& b = p[static_cast<std::size_t>(n - i - 1)];
    if (a > b) std::swap(a, b);
  }
  std::vector<int> slots(static_cast<std::size_t>(n));
  for (int m = 1; m <= n; ++m) slots[static_cast<std::size_t>(m - 1)] = p[static_cast<std::size_t>(n - m)];
  return slots;
}

bool inOrder(const std::vector<int>& slots) {
  for (std::size_t m = 0; m < slots.size(); ++m) {
    if (slots[m] != static_cast<int>(m) + 1) return false;
  }
  return true;
}

}  // namespace

engine::GroupPtr SortNumbersByObjectSize::build(const std::string& id, const XmlNodePtr& itemXML,
                                                const std::string& resourcePath, engine::BaseFolder basePath,
                                                SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!pItemXML) return group;
  auto backdrop = engine::make<engine::Rect>(nullptr, 0, 0, kBackdropWidth, pHeight);
  backdrop->x = pWidth / 2;
  backdrop->y = pHeight / 2;
  XmlNodePtr color = pItemXML->child("color");
  backdrop->fill = hex2rgb(color ? color->attr("value") : std::nullopt);
  // Index 0 puts the backdrop behind whatever the group already holds.
  pGameGroup->insert(0, backdrop);
  XmlNodePtr objects = pItemXML->child("objects");
  std::vector<XmlNodePtr> list = objects ? objects->childList("object") : std::vector<XmlNodePtr>{};
  if (list.empty()) {
    engine::log::error(kTag, "objects holds no object; the row stays empty");
  } else {
    if (list.size() > 1) engine::log::error(kTag, "objects holds several objects; the first is used");
    pObjects = list.front();
  }
  return group;
}

void SortNumbersByObjectSize::removeRow() {
  // Objects are destroyed while the groups that hold them still exist; removing the row group then
  // takes the piece groups along.
  for (SizePiece& piece : pPuzzlePieces) piece.object.destroy();
  pPuzzlePieces.clear();
  pSquares.clear();
  if (pPiecesGroup) pPiecesGroup->removeSelf();
  pPiecesGroup.reset();
}

void SortNumbersByObjectSize::nextIteration() {
  beforeNextIteration();
  removeRow();
  pGameFinished = false;
  pPiecesGroup = engine::make<engine::Group>(pGameGroup.get());
  pPiecesGroup->name = "row";
  // Until the delay has passed pPuzzlePieces is empty, so there is nothing to touch although the
  // game is already unlocked.
  schedule(kRowDelayMs, [this] { nextIteration2(); });
}

std::vector<int> SortNumbersByObjectSize::startSlots(int n, engine::Random& random) {
  std::vector<int> slots = dealOnce(n, random);
  // The first deal counts towards kMaxDeals. If even the last one is ordered, the rotation below
  // turns 1 2 into 2 1. A single piece is let through, as it has no other order.
  for (int deal = 1; deal < kMaxDeals && n >= 2 && inOrder(slots); ++deal) slots = dealOnce(n, random);
  // Two pieces always come out ordered: turning the row one place unorders any row.
  if (n >= 2 && inOrder(slots)) std::rotate(slots.begin(), slots.begin() + 1, slots.end());
  return slots;
}

void SortNumbersByObjectSize::nextIteration2() {
  if (!pObjects || !pCurrentPuzzle) {
    engine::log::error(kTag, "no object or no puzzle; nothing to order");
    return;
  }
  // The cast drops fractions, so 3.9 gives 3 pieces; a missing or unreadable number becomes 0 and
  // is refused.
  const int n = static_cast<int>(toNumber(pCurrentPuzzle->attr("numobjects")).value_or(0));
  if (n < 1) {
    engine::log::error(kTag, "the puzzle has no @numobjects above 0; nothing to order");
    return;
  }
  const double v = toNumber(pCurrentPuzzle->attr("sizevariation")).value_or(0);
  const double s0 = toNumber(pCurrentPuzzle->attr("initscale")).value_or(0.6);
  const double offset = toNumber(pCurrentPuzzle->attr("offsetgroup")).value_or(0);
  const std::vector<int> slots = startSlots(n, gEngine->runtime().random());
  pSquares.assign(static_cast<std::size_t>(n), 0);
  // Runs from the last slot down to slot 1, because each slot is placed from the one handled
  // before it. pPuzzlePieces therefore holds the highest pId first, and an index into it is not a
  // pId.
  for (int k = n; k >= 1; --k) {
    SizePiece piece;
    piece.pId = k;
    piece.group = engine::make<engine::Group>(pPiecesGroup.get());
    piece.group->name = "size_" + std::to_string(k);
    piece.object = newObjectFromXML(pObjects, pResourcePath, piece.group.get());
    // Equals s0 - v * (n - k + 1). With s0 0.6, v 0.1 and 3 pieces, pId 1, 2 and 3 get 0.3, 0.4
    // and 0.5, so s0 itself is not reached.
    double scale = s0 - v * n + v * (k - 1);
    if (scale < kMinScale) {
      engine::log::error(kTag, "size " + std::to_string(k) + " comes out at scale " + std::to_string(scale) +
                                   "; it is shown at " + std::to_string(kMinScale));
      scale = kMinScale;
    }
    double height = 0;
    if (piece.object) {
      if (auto* target = dynamic_cast<ActionTarget*>(piece.object.item.get())) {
        target->setAnimation(pObjects->attr("idle", "idle"), true);
      }
      // Read before the scale is applied, since the slot distance below multiplies by it. For a
      // height of 300 and scales 0.5 and 0.4 for pieces 3 and 2, slots 3, 2 and 1 lie at 0, 100
      // and 180.
      height = piece.object.displayGroup->height();
      piece.object.displayGroup->xScale *= scale;
      piece.object.displayGroup->yScale *= scale;
    }
    // Slot k - 1 lies right of slot k by the height of piece k.
    if (k > 1) pSquares[static_cast<std::size_t>(k - 2)] = pSquares[static_cast<std::size_t>(k - 1)] + height * scale / 1.5;
    piece.pCurrentSquare = slots[static_cast<std::size_t>(k - 1)];
    pPuzzlePieces.push_back(std::move(piece));
  }
  // A second pass is needed because a piece may start in a slot whose x is known only when the
  // first loop has ended.
  for (std::size_t index = 0; index < pPuzzlePieces.size(); ++index) {
    SizePiece& piece = pPuzzlePieces[index];
    piece.group->x = pSquares[static_cast<std::size_t>(piece.pCurrentSquare - 1)];
    piece.group->touch().add([this, index](const engine::TouchEvent& event) { return onPieceTouch(index, event); },
                             piece.group->watch());
  }
  // Comes after the pieces are placed, as the content box depends on them. Half of slot 1's x is
  // the middle of the slots, 90 for a row from 0 to 180; a positive @offsetgroup moves the row
  // left of it.
  sorting::placeByContent(*pPiecesGroup, {pSquares.front() / 2 - offset, kRowY});
  if (pIteration == 1) {
    instructions::DragParams params;
    params.from = instructions::HintPoint{466, kRowY};
    params.to = {766, kRowY};
    params.duration = 500;
    params.parent = pGameGroup.get();
    pInstructions = std::make_unique<instructions::Drag>(params);
    pInstructions->startAnimation();
  }
}

int SortNumbersByObjectSize::nearestSquare(double x) const { return sorting::nearestSlot(pSquares, x); }

bool SortNumbersByObjectSize::ordered() const {
  return std::all_of(pPuzzlePieces.begin(), pPuzzlePieces.end(),
                     [](const SizePiece& p) { return p.pCurrentSquare == p.pId; });
}

void SortNumbersByObjectSize::slideTo(SizePiece& piece, int square, double ms) {
  // Set before the slide ends, so ordered can be asked straight after a drop. The transition also
  // brings scale and alpha back to 1, which undoes the lift.
  piece.pCurrentSquare = square;
  engine::TransitionParams slide = sorting::scaleTo(1, ms, engine::easing::outQuad);
  slide.set("x", pSquares[static_cast<std::size_t>(square - 1)]).set("alpha", 1);
  gEngine->transitions().to(piece.group, std::move(slide));
  piece.group->toFront();
}

bool SortNumbersByObjectSize::onPieceTouch(std::size_t index, const engine::TouchEvent& event) {
  if (index >= pPuzzlePieces.size()) return false;
  if (pGameFinished) return true;
  SizePiece& piece = pPuzzlePieces[index];
  engine::Group& group = *piece.group;
  if (event.phase == engine::TouchPhase::Began) {
    piece.drag.begin(group, event);
    engine::TransitionParams lift = sorting::scaleTo(1.1, kGrabMs, engine::easing::outQuad);
    lift.set("alpha", 0.6);
    gEngine->transitions().to(piece.group, std::move(lift));
    group.toFront();
    return true;
  }
  if (!piece.drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    group.x = piece.drag.follow(group, event).x;
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  piece.drag.end(event);
  const int from = piece.pCurrentSquare;
  const int to = nearestSquare(group.x);
  // The piece in the target slot takes the vacated one and the rest stay: dropping from slot 3 on
  // slot 1 sends the piece in 1 to 3 and leaves 2 alone. When to equals from, no other piece
  // matches and the dropped one just slides back.
  for (SizePiece& other : pPuzzlePieces) {
    if (&other != &piece && other.pCurrentSquare == to) slideTo(other, from, kMakeRoomMs);
  }
  // Called after the swap so that the dropped piece is brought to the front last and lies on top.
  slideTo(piece, to, kSlideMs);
  playSound("snap");
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
  if (ordered()) {
    pGameFinished = true;
    endIterationAnimation();
    // The watch is taken before goodAnswer because that call may end this game's life; pObjects
    // and the pieces are read only if it is still alive.
    const engine::LifeWatch alive = watch();
    goodAnswer();
    if (!alive.alive()) return true;
    const std::string finish = pObjects->attr("finish", "");
    for (SizePiece& p : pPuzzlePieces) {
      if (auto* target = dynamic_cast<ActionTarget*>(p.object.item.get())) target->setAnimation(finish, false);
    }
  }
  return true;
}

void SortNumbersByObjectSize::endIterationAnimation() { playSound("completed"); }

void SortNumbersByObjectSize::destroy() {
  removeRow();
  afterDestroy();
}

void registerSortNumbersByObjectSize(ItemRegistry& registry) {
  registerGameModule<SortNumbersByObjectSize>(registry, SortNumbersByObjectSize::kModule);
}

}  // namespace zendra
