/*
 * Runs a puzzle whose pieces are dragged from waiting places into their gaps. Start positions and
 * characters are read once in build(); nextIteration() then clears the last puzzle, makes the new
 * pieces and deals them out. Each touch goes through dragPiece(), which moves the piece and
 * reports a DragStep. Without check mode a drop is judged at once by onPieceTouch(); in check mode
 * it fills the nearest free gap, and checkResult() judges the whole board. pGameFinished locks
 * dragging, and a piece's index also names its gap.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/fillthegaps.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "FILL THE GAPS";

double distance(engine::Point a, engine::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Scale and alpha belong to the move, since a released piece still has the size it was given when
// picked up.
engine::TransitionParams moveTo(engine::Point at, double scale, double ms) {
  engine::TransitionParams params;
  params.set("x", at.x).set("y", at.y).set("xScale", scale).set("yScale", scale).set("alpha", 1);
  params.time = ms;
  params.easing = engine::easing::outQuad;
  return params;
}

// A point needs both coordinates; with one missing or unreadable there is no point at all, rather
// than one with a 0 in it.
std::optional<engine::Point> pointOf(const XmlNode& node, const char* xName, const char* yName) {
  auto x = toNumber(node.attr(xName));
  auto y = toNumber(node.attr(yName));
  if (!x || !y) return std::nullopt;
  return engine::Point{*x, *y};
}

// The scale of the waiting pieces; a piece shrunk to nothing could never be
// picked up.
double startScale(const XmlNode& puzzle) {
  const double scale = toNumber(puzzle.attr("initscale")).value_or(1);
  if (scale > 0) return scale;
  engine::log::error(kTag, "@initscale of the puzzle is not above 0; using 1");
  return 1;
}

// A cancelled touch ends a drag just as a lifted finger does; otherwise the piece would keep the
// focus and stay in the air.
bool ends(const engine::TouchEvent& event) {
  return event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
}

}  // namespace

engine::GroupPtr FillTheGaps::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                    engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  readOriginalPositions();
  buildCharacters();
  return group;
}

void FillTheGaps::readOriginalPositions() {
  XmlNodePtr positions = pItemXML ? pItemXML->child("originalpositions") : nullptr;
  if (!positions) return;
  for (const XmlNodePtr& position : positions->childList("position")) {
    if (auto at = pointOf(*position, "x", "y")) {
      pPositions.push_back(*at);
    } else {
      engine::log::error(kTag, "a start position without @x and @y is left out");
    }
  }
  // Without any position every piece would start in its gap and the
  // iteration could never be finished.
  if (pPositions.empty()) engine::log::error(kTag, "originalpositions holds no position; the pieces keep their own starts");
}

void FillTheGaps::buildCharacters() {
  pCharacter = buildReactingCharacters(pItemXML, pResourcePath, pDisplayGroup.get(), kTag);
  for (ReactingCharacter& character : pCharacter) {
    // Placed from the centre of the game area, kept there inside it.
    character.built.displayGroup->x += pWidth / 2;
    character.built.displayGroup->y += pHeight / 2;
    // Here the characters share a parent with the pieces, so toFront() can lift them above the
    // pieces.
    pGameGroup->insert(character.built.displayGroup);
  }
}

// Takes away what belongs to one puzzle; the start positions and characters stay for the next.
// Used both before a new puzzle and when the game is destroyed.
void FillTheGaps::removeIteration() {
  for (auto& piece : pPuzzlePieces) {
    if (piece.object) piece.object->removeSelf();
  }
  pPuzzlePieces.clear();
  if (pPuzzleBase) pPuzzleBase->destroy();
  pPuzzleBase.reset();
  pNumPieces = 0;
}

void FillTheGaps::nextIteration() {
  beforeNextIteration();
  removeIteration();
  // Counts from 1 and goes up with each piece in place, so a puzzle of five pieces is done when it
  // reaches 6.
  pCurrentPiece = 1;
  pGameFinished = false;
  if (!pCurrentPuzzle) {
    engine::log::error(kTag, "no puzzle for level " + std::to_string(pLevel.value_or(1)) + "; nothing to play");
    return;
  }
  // The base is added before the pieces, so they lie on top of it.
  buildBase(pCurrentPuzzle->child("base"));
  XmlNodePtr pieces = pCurrentPuzzle->child("pieces");
  if (pieces) createPuzzlePieces(*pieces);
  if (pPuzzlePieces.empty()) {
    engine::log::error(kTag, "the puzzle has no pieces; nothing to play");
    return;
  }
  dealPieces(startScale(*pCurrentPuzzle));
  if (pCheckButton && pCheckButton->pDisplayGroup) pCheckButton->pDisplayGroup->toFront();
  // The hint has to wait until the pieces are dealt, because it starts from where a piece lies and
  // skips those already in place.
  if (pIteration == 1) showFirstHint();
  frontOrder();
}

void FillTheGaps::buildBase(const XmlNodePtr& base) {
  if (!base) return;
  auto image = std::make_shared<ImageItem>();
  engine::GroupPtr group = image->build("base", base, pResourcePath, pBasePath, this);
  // Without a group pPuzzleBase stays empty; otherwise it keeps the image item until
  // removeIteration() destroys it.
  if (!group) return;
  group->x = toNumber(base->attr("left")).value_or(pWidth / 2);
  group->y = toNumber(base->attr("top")).value_or(pHeight / 2);
  pGameGroup->insert(group);
  pPuzzleBase = std::move(image);
}

void FillTheGaps::createPuzzlePieces(const XmlNode& pieces) {
  for (const XmlNodePtr& item : pieces.childList("item")) {
    PuzzlePiece piece;
    auto image = newImage(nullptr, pResourcePath + item->value(), pBasePath, toNumber(item->attr("width")),
                          toNumber(item->attr("height")));
    piece.object = newMagicMoveObject({image, pGameGroup.get()});
    piece.object->rotation = toNumber(item->attr("rotation")).value_or(0);
    piece.object->name = "piece" + std::to_string(pPuzzlePieces.size() + 1);
    piece.solution = pointOf(*item, "left", "top").value_or(engine::Point{pWidth / 2, pHeight / 2});
    // The piece's own start holds only when the game lists no shared positions; dealPieces()
    // overwrites it otherwise.
    if (auto start = pointOf(*item, "originalleft", "originaltop")) {
      piece.original = *start;
    } else {
      piece.original = piece.solution;
      if (pPositions.empty()) engine::log::error(kTag, "the piece " + item->value() + " has no start; it waits on its gap");
    }
    pPuzzlePieces.push_back(std::move(piece));
  }
  pNumPieces = static_cast<int>(pPuzzlePieces.size());
}

// When there are fewer shared positions than pieces, the surplus pieces are put in their gaps from
// the start. Six pieces and four positions give placed = 2: the first two in the shuffled order
// are solved, and the other four take positions 0 to 3. Without shared positions no piece is
// placed and each waits at its own start.
void FillTheGaps::dealPieces(double initScale) {
  const int count = pNumPieces;
  const int placed = pPositions.empty() ? 0 : std::max(0, count - static_cast<int>(pPositions.size()));
  std::vector<int> order = tablehelper::unsortedTable(count, gEngine->runtime().random());
  for (int k = 0; k < count; ++k) {
    // The shuffled numbers run from 1, the vector from 0.
    const auto index = static_cast<std::size_t>(order[static_cast<std::size_t>(k)] - 1);
    PuzzlePiece& piece = pPuzzlePieces[index];
    piece.initScale = initScale;
    MagicMoveObject& object = *piece.object;
    if (k < placed) {
      piece.solved = true;
      piece.pEmpty = false;
      // checkResult() counts a piece as right only when it is recorded in its own gap, so a piece
      // placed here needs that record too.
      if (checkMode()) piece.pPlacedInto = index;
      object.x = piece.solution.x;
      object.y = piece.solution.y;
      // The piece counts as done; without this the total that ends the puzzle could not be
      // reached. It also gets no touch handler.
      ++pCurrentPiece;
      continue;
    }
    if (!pPositions.empty()) piece.original = pPositions[static_cast<std::size_t>(k - placed)];
    object.x = piece.original.x;
    object.y = piece.original.y;
    object.xScale = object.yScale = initScale;
    // The index is kept instead of a reference to the piece, and the mode is asked at each touch.
    // The watch is the piece's own, as pieces are replaced while the game lives on.
    object.touch().add(
        [this, index](const engine::TouchEvent& event) {
          return checkMode() ? onPieceTouchWithCheck(index, event) : onPieceTouch(index, event);
        },
        object.watch());
  }
}

void FillTheGaps::showFirstHint() {
  // A pre-placed piece has nowhere to go: the hint shows the first one waiting.
  auto waiting =
      std::find_if(pPuzzlePieces.begin(), pPuzzlePieces.end(), [](const PuzzlePiece& p) { return !p.solved; });
  if (waiting == pPuzzlePieces.end()) return;
  const PuzzlePiece& first = *waiting;
  instructions::DragParams params;
  params.from = {first.object->x, first.object->y};
  params.to = first.solution;
  params.duration = kHintMs;
  params.parent = pGameGroup.get();
  pInstructions = std::make_unique<instructions::Drag>(params);
  pInstructions->startAnimation();
}

// The hint is raised last and so ends up above the characters.
void FillTheGaps::frontOrder() {
  for (auto& character : pCharacter) character.built.displayGroup->toFront();
  if (pInstructions && pInstructions->pDisplayGroup) pInstructions->pDisplayGroup->toFront();
}

void FillTheGaps::removeHint() {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

engine::Point FillTheGaps::toArea(const engine::TouchEvent& event) const {
  return pGameGroup->contentToLocal({event.x, event.y});
}

void FillTheGaps::pickUp(PuzzlePiece& piece, const engine::TouchEvent& event) {
  MagicMoveObject& object = *piece.object;
  gEngine->input().setFocus(&object, event.id);
  piece.dragging = true;
  const engine::Point finger = toArea(event);
  // The offset keeps the piece from jumping to the finger. Picked up at x = 300 by a finger at
  // 320, the offset is 20, and a finger at 500 puts the piece at 480.
  piece.grab = {finger.x - object.x, finger.y - object.y};
  object.toFront();
  // A piece may be caught while still sliding home; that move would pull it away from the finger.
  gEngine->transitions().cancel(&object);
  engine::TransitionParams grow;
  grow.set("xScale", kGrabScale).set("yScale", kGrabScale);
  grow.time = kGrabMs;
  grow.easing = engine::easing::outElastic;
  gEngine->transitions().to(piece.object, std::move(grow));
  // The touched point, in the picture's own frame, becomes the anchor while the piece is held;
  // letGo() sets it back to (0, 0).
  const engine::Point pivot = object.displayObject().contentToLocal({event.x, event.y});
  object.changeAnchorPoint(pivot.x, pivot.y);
}

void FillTheGaps::follow(PuzzlePiece& piece, const engine::TouchEvent& event) {
  const engine::Point finger = toArea(event);
  piece.object->x = finger.x - piece.grab.x;
  piece.object->y = finger.y - piece.grab.y;
}

void FillTheGaps::letGo(PuzzlePiece& piece, const engine::TouchEvent& event) {
  gEngine->input().setFocus(nullptr, event.id);
  piece.dragging = false;
  // The growing must stop before slideInto() or sendHome() starts, as both would set the scale at
  // the same time.
  gEngine->transitions().cancel(piece.object.get());
  piece.object->changeAnchorPoint(0, 0);
}

void FillTheGaps::slideInto(PuzzlePiece& piece, engine::Point gap) {
  gEngine->transitions().to(piece.object, moveTo(gap, 1, kSlideMs));
}

void FillTheGaps::sendHome(PuzzlePiece& piece) {
  gEngine->transitions().to(piece.object, moveTo(piece.original, piece.initScale, kHomeMs));
}

void FillTheGaps::burstStars(engine::Point at) {
  engine::EmitterPtr stars = particledesigner::newEmitter(kStars);
  if (!stars) return;
  stars->x = at.x;
  stars->y = at.y;
  pGameGroup->insert(stars);
}

// PassOn means the piece does not want the touch, so the handlers return false and it can go on to
// whatever lies below. Taken means the touch is used up with nothing left to do. PickedUp and
// Dropped are reported once per drag, for the two handlers to act on in their own way.
FillTheGaps::DragStep FillTheGaps::dragPiece(std::size_t index, const engine::TouchEvent& event) {
  if (index >= pPuzzlePieces.size() || !gEngine) return DragStep::PassOn;
  PuzzlePiece& piece = pPuzzlePieces[index];
  if (piece.solved) return DragStep::PassOn;
  if (event.phase == engine::TouchPhase::Began) {
    // While the game is locked the touch is swallowed but no drag begins.
    if (pGameFinished) return DragStep::Taken;
    pickUp(piece, event);
    return DragStep::PickedUp;
  }
  // A move or release without a drag begun on this piece changes nothing.
  if (!piece.dragging) return DragStep::Taken;
  if (event.phase == engine::TouchPhase::Moved) {
    follow(piece, event);
    return DragStep::Taken;
  }
  if (!ends(event)) return DragStep::Taken;
  letGo(piece, event);
  // A drag that outlives the lock is not judged: the piece goes home.
  if (!pGameFinished) return DragStep::Dropped;
  sendHome(piece);
  return DragStep::Taken;
}

bool FillTheGaps::onPieceTouch(std::size_t index, const engine::TouchEvent& event) {
  const DragStep step = dragPiece(index, event);
  if (step == DragStep::Dropped) {
    PuzzlePiece& piece = pPuzzlePieces[index];
    // The piece's own position is measured, not the finger's, so it does not matter where the
    // piece was held. The finger's place is used for the stars.
    if (distance({piece.object->x, piece.object->y}, piece.solution) < kLockDistance) {
      lockPiece(piece, toArea(event));
    } else {
      wrongDrop(piece);
    }
  }
  // The touch is the topmost piece's alone.
  return step != DragStep::PassOn;
}

void FillTheGaps::lockPiece(PuzzlePiece& piece, engine::Point dropPoint) {
  slideInto(piece, piece.solution);
  piece.solved = true;
  burstStars(dropPoint);
  ++pCurrentPiece;
  // Answering or sending the event may lead to the game being destroyed, so after each of them the
  // watch is asked before a member is touched again.
  const engine::LifeWatch alive = watch();
  if (pCurrentPiece > pNumPieces) {
    playSound("completed");
    goodAnswer();
    if (!alive.alive()) return;
    charactersPlay(&ReactingCharacter::finish, false);
  } else {
    pDisplayGroup->dispatchEvent("gameOK");
    if (!alive.alive()) return;
    playSound("pieceplaced");
  }
  removeHint();
}

void FillTheGaps::wrongDrop(PuzzlePiece& piece) {
  playSound("snap");
  const engine::LifeWatch alive = watch();
  // The callback clears pGameFinished so that pieces can be dragged again. The game may be gone
  // when the call returns, and the piece with it, hence the check before sendHome().
  badAnswer([this] { pGameFinished = false; }, kWrongUnlockMs);
  if (!alive.alive()) return;
  charactersPlay(&ReactingCharacter::wrong, true);
  sendHome(piece);
}

void FillTheGaps::charactersPlay(Reaction reaction, bool thenIdle) {
  for (ReactingCharacter& character : pCharacter) {
    react(character, reaction, thenIdle);
    character.built.displayGroup->toFront();
  }
}

bool FillTheGaps::onPieceTouchWithCheck(std::size_t index, const engine::TouchEvent& event) {
  const DragStep step = dragPiece(index, event);
  if (step == DragStep::PickedUp) {
    PuzzlePiece& piece = pPuzzlePieces[index];
    if (piece.pPlacedInto) {
      // pEmpty describes the gap with that index, not the piece being held: with piece 0 in gap 2,
      // piece 0 has pPlacedInto = 2 and piece 2 has pEmpty = false. Lifting piece 0 must therefore
      // free the entry of piece 2.
      pPuzzlePieces[*piece.pPlacedInto].pEmpty = true;
      piece.pPlacedInto.reset();
    }
  } else if (step == DragStep::Dropped) {
    // The child has found out how pieces move; the first picture's hint
    // would otherwise stay for the whole game.
    removeHint();
    dropIntoNearestGap(index);
  }
  return step != DragStep::PassOn;
}

// Looks for the nearest gap first and only then asks whether it is free and close enough. If it is
// taken the piece goes home, even when another free gap is within reach. Between two equally near
// gaps the lower index wins.
void FillTheGaps::dropIntoNearestGap(std::size_t index) {
  PuzzlePiece& piece = pPuzzlePieces[index];
  const engine::Point at{piece.object->x, piece.object->y};
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < pPuzzlePieces.size(); ++i) {
    if (distance(at, pPuzzlePieces[i].solution) < distance(at, pPuzzlePieces[nearest].solution)) nearest = i;
  }
  PuzzlePiece& owner = pPuzzlePieces[nearest];
  if (distance(at, owner.solution) < kSnapDistance && owner.pEmpty) {
    slideInto(piece, owner.solution);
    playSound("snap");
    owner.pEmpty = false;
    piece.pPlacedInto = nearest;
  } else {
    sendHome(piece);
  }
}

// Pieces in their own gaps stay; the others go home and give up the gap they held. If piece 0 is
// in gap 0 and pieces 1 and 2 are swapped, 0 stays, 1 and 2 return, and gaps 1 and 2 are open
// again. As a drop is accepted only by an empty gap, freeing one does not open a gap held by a
// right piece.
void FillTheGaps::checkResult() {
  if (pGameFinished || !gEngine) return;
  // Starts as false for a board without pieces, so an empty puzzle is not taken as solved.
  bool right = !pPuzzlePieces.empty();
  for (std::size_t i = 0; i < pPuzzlePieces.size(); ++i) {
    PuzzlePiece& piece = pPuzzlePieces[i];
    // An empty pPlacedInto equals no index, so a piece still waiting also makes the answer wrong.
    if (piece.pPlacedInto == i) continue;
    right = false;
    if (piece.pPlacedInto) pPuzzlePieces[*piece.pPlacedInto].pEmpty = true;
    piece.pPlacedInto.reset();
    sendHome(piece);
  }
  if (right) {
    playSound("completed");
    const engine::LifeWatch alive = watch();
    goodAnswer();
    if (!alive.alive()) return;
    for (const auto& piece : pPuzzlePieces) burstStars({piece.object->x, piece.object->y});
  } else {
    badAnswer([this] { pGameFinished = false; }, kWrongUnlockMs);
  }
}

// The characters outlive single puzzles, so they are destroyed here and not in removeIteration();
// afterDestroy() comes last, when the game's own parts are gone.
void FillTheGaps::destroy() {
  removeIteration();
  for (auto& character : pCharacter) character.built.destroy();
  pCharacter.clear();
  afterDestroy();
}

void registerFillTheGaps(ItemRegistry& registry) { registerGameModule<FillTheGaps>(registry, FillTheGaps::kModule); }

}  // namespace zendra
