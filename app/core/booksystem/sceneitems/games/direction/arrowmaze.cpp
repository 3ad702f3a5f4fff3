/*
 * Runs the rounds of an arrow-button maze and leaves to its subclasses how cells and figures look
 * and which steps are allowed. build prepares the shuffled pairs and the four buttons once;
 * nextIteration then replaces the whole maze group for each round, in the order grid, path index,
 * figures, cells, fitting. A button's touch goes through tryToMoveCharacter to pressArrow, which
 * asks judgeStep for a verdict and starts a move or a bump. Two flags gate input: pAnimating while
 * a figure moves, pGameFinished while an answer is being handled.
 */
#include "app/core/booksystem/sceneitems/games/direction/arrowmaze.h"

#include <utility>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "ARROW MAZE";

// Ties a button's item id to the direction word that judgeStep and mazeStep receive.
struct Arrow {
  const char* item;
  const char* direction;
};
constexpr Arrow kArrows[] = {
    {"rightbutton", "east"}, {"leftbutton", "west"}, {"upbutton", "north"}, {"downbutton", "south"}};

engine::TransitionParams moveTo(MazePoint at, double ms, double delay, engine::Easing easing) {
  engine::TransitionParams params;
  params.set("x", at.x).set("y", at.y);
  params.time = ms;
  params.delay = delay;
  params.easing = easing;
  return params;
}

}  // namespace

// The result is not checked against the grid's size, so judgeStep can be handed a target outside
// the maze and has to cope with it.
MazeSpot spotToward(MazeSpot spot, const std::string& direction) {
  const auto s = mazeStep(direction);
  return s ? MazeSpot{spot.row + s->dRow, spot.column + s->dColumn} : spot;
}

ArrowMaze::ArrowMaze(std::string game, std::string module) : game_(std::move(game)) {
  pGameModule = std::move(module);
}

ArrowMaze::~ArrowMaze() = default;

XmlNodePtr ArrowMaze::element(const char* name) const { return pItemXML ? pItemXML->child(name) : nullptr; }

engine::GroupPtr ArrowMaze::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                  engine::BaseFolder basePath, SceneItem* parentItem) {
  // beforeBuild has to come first: the pairs and buttons below are read from pItemXML and put into
  // pGameGroup, which nothing in this class sets.
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (usesPairs()) readPairs();
  buildButtons();
  return group;
}

void ArrowMaze::readPairs() {
  XmlNodePtr objects = element("objects");
  if (objects) pXMLObjCharacterPairs = objects->childList("pair");
  if (pXMLObjCharacterPairs.empty()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no character and goal pair; the figures stay blank");
    return;
  }
  // Shuffled once per build, so later rounds repeat the same order when the pairs run out.
  if (gEngine) pXMLObjCharacterPairs = tablehelper::unsortTable(pXMLObjCharacterPairs, gEngine->runtime().random());
}

void ArrowMaze::buildButtons() {
  XmlNodePtr buttons = element("buttons");
  if (!buttons) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no buttons; it cannot be played");
    return;
  }
  pButtons = std::make_unique<SceneLayer>();
  engine::GroupPtr layer = pButtons->build(buttons, "buttons", nullptr, pResourcePath, pBasePath);
  if (!layer) return;
  layer->x = toNumber(buttons->attr("left")).value_or(0);
  layer->y = toNumber(buttons->attr("top")).value_or(0);
  pGameGroup->insert(layer);
  for (const Arrow& arrow : kArrows) {
    auto found = pButtons->getItemById(arrow.item);
    if (!found || !found->first->pDisplayGroup) {
      engine::log::error(kTag, std::string("the buttons have no \"") + arrow.item + "\"");
      continue;
    }
    // The listener is tied to the button group's own watch, and the direction is captured by value
    // because the loop's string is gone when a touch arrives.
    engine::Group& group = *found->first->pDisplayGroup;
    std::string direction = arrow.direction;
    group.touch().add([this, direction](const engine::TouchEvent& e) { return tryToMoveCharacter(e, direction); },
                      group.watch());
  }
}

// pPairIndex counts from 1, so pair 1 is element 0; before the first round it is 0 and there is no
// pair.
XmlNodePtr ArrowMaze::currentPair() const {
  if (pXMLObjCharacterPairs.empty() || pPairIndex == 0) return nullptr;
  return pXMLObjCharacterPairs[pPairIndex - 1];
}

std::shared_ptr<engine::Image> ArrowMaze::addImage(engine::Group& parent, const XmlNodePtr& element,
                                                   MazePoint at) const {
  std::string file = element ? element->value() : "";
  auto image = newImage(&parent, pResourcePath + file, pBasePath, element ? toNumber(element->attr("width")) : std::nullopt,
                        element ? toNumber(element->attr("height")) : std::nullopt);
  image->x = at.x;
  image->y = at.y;
  return image;
}

MazePoint ArrowMaze::cellCentre(MazeSpot spot) const {
  return mazeCellCentre(spot.row, spot.column, pitchAcross(), pitchDown());
}

std::string ArrowMaze::cellName(const MazeCell& cell) const {
  std::string name = "cell_" + std::to_string(cell.pRow) + "_" + std::to_string(cell.pColumn);
  // Cells are numbered row by row from 0: with 5 columns, cell (2, 3) is (2 - 1) * 5 + 3 - 1 = 7.
  // An entry of 0 means off the path and adds no suffix.
  const auto at = static_cast<std::size_t>((cell.pRow - 1) * pMaze->columns() + cell.pColumn - 1);
  if (at < pathIndex_.size() && pathIndex_[at] > 0) name += "_path" + std::to_string(pathIndex_[at]);
  return name;
}

// releaseFigures runs while the group and figures still exist, so a subclass can let go of its own
// references. Before the first round there is no group, and the resets do nothing.
void ArrowMaze::removeMaze() {
  releaseFigures();
  if (pMazeRepresentation) pMazeRepresentation->removeSelf();
  pMazeRepresentation.reset();
  pMazeDrawing.reset();
  pCharacter.reset();
  pObject.reset();
}

void ArrowMaze::nextIteration() {
  beforeNextIteration();
  // Steps through the pairs in a circle: with three pairs the index goes 0, 1, 2, 3 and then 3 % 3
  // + 1 = 1 again.
  if (!pXMLObjCharacterPairs.empty()) pPairIndex = pPairIndex % pXMLObjCharacterPairs.size() + 1;
  removeMaze();
  pMazeRepresentation = std::make_shared<engine::Group>();
  pMazeDrawing = std::make_shared<engine::Group>();
  pMazeRepresentation->insert(pMazeDrawing);
  pGameGroup->insert(pMazeRepresentation);
  pGameFinished = false;
  pAnimating = false;

  if (!pCurrentPuzzle) engine::log::error(kTag, "no puzzle for this level; the maze is 5 x 5");
  // The grid, exit row and path index must be ready before createCharacters and paintCells, whose
  // overrides may read them.
  pMaze = generateMaze(mazeSizeFromPuzzle(pCurrentPuzzle.get()), mazeOptionsFor(game_), gEngine->runtime().random());
  pExitRow = pMaze->pExitRow;
  pathIndex_.assign(static_cast<std::size_t>(pMaze->rows() * pMaze->columns()), 0);
  // Stores k + 1 rather than k, so the start reads 1 and 0 stays free for cells off the path.
  for (std::size_t k = 0; k < pMaze->pPath.size(); ++k) {
    const MazeCell& c = *pMaze->pPath[k];
    pathIndex_[static_cast<std::size_t>((c.pRow - 1) * pMaze->columns() + c.pColumn - 1)] = static_cast<int>(k + 1);
  }
  // Figures come before the cells and would lie beneath them; fitMaze brings them to the front. It
  // must run last, since it measures what both calls have drawn.
  createCharacters();
  paintCells();
  fitMaze();
}

void ArrowMaze::fitMaze() {
  // The drawing is centred once, as painted: a character walking to the
  // edge must not shift the maze under it.
  engine::Bounds drawn = pMazeDrawing->selfBounds();
  if (!drawn.empty()) {
    // Moves the middle of the drawing to the group's origin: bounds from -50 to 450 have their
    // middle at 200, so x becomes -200.
    pMazeDrawing->x = -(drawn.xMin + drawn.width() / 2);
    pMazeDrawing->y = -(drawn.yMin + drawn.height() / 2);
  }
  XmlNodePtr box = element("maze");
  if (!box) engine::log::error(kTag, "the game \"" + pId + "\" has no maze box; the maze fills the game area");
  // Each attribute falls back on its own, so a box without a place is centred in the game area and
  // one without limits may fill it.
  auto read = [&box](const char* name, double fallback) {
    return box ? toNumber(box->attr(name)).value_or(fallback) : fallback;
  };
  placeAndScaleMazeRepresentation(*pMazeRepresentation, read("x", pWidth / 2), read("y", pHeight / 2),
                                  read("maxwidth", pWidth), read("maxheight", pHeight));
  // The goal is raised first and the character second, which leaves the character on top when both
  // share a cell.
  if (pObject) pObject->toFront();
  if (pCharacter) pCharacter->toFront();
}

bool ArrowMaze::tryToMoveCharacter(const engine::TouchEvent& event, const std::string& direction) {
  const bool release = event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
  auto* arrow = event.target;
  // An arrow pressed before a lock began must not stay shrunk.
  if (release && arrow && gEngine) {
    gEngine->input().setFocus(nullptr, event.id);
    arrow->xScale = arrow->yScale = 1;
  }
  // A locked arrow still reports the touch as handled, but starts no step.
  if (pAnimating || pGameFinished || !gEngine || !pCharacter) return true;
  if (pressStopsVoice() && gSoundManager) gSoundManager->stopVoiceOff();
  if (event.phase == engine::TouchPhase::Began && arrow) {
    gEngine->input().setFocus(arrow, event.id);
    arrow->xScale = arrow->yScale = kPressedScale;
  } else if (release) {
    pressArrow(direction);
  }
  return true;
}

// Takes the lock before anything is judged. The last transition of the move or bump releases it,
// so a new verdict must also end in a transition passed through freeArrowsAtEnd.
void ArrowMaze::pressArrow(const std::string& direction) {
  pAnimating = true;
  const MazeSpot target = spotToward(pCharacterSpot, direction);
  beforeJudge(target, direction);
  switch (judgeStep(direction, target)) {
    case StepVerdict::Legal: {
      // The centre being left must be read before pCharacterSpot changes; celebrate gets it
      // afterwards.
      const MazePoint before = cellCentre(pCharacterSpot);
      pCharacterSpot = target;
      onLegalStep(target);
      moveCharacter(target);
      // The goal is noted before checkResult, which may change the round's state. The watch then
      // tells whether the game survived that call before its members are used again.
      const bool goal = goalReached() && !pGameFinished;
      const engine::LifeWatch alive = watch();
      checkResult();
      if (goal && alive.alive()) celebrate(before);
      break;
    }
    case StepVerdict::Wrong: {
      const engine::LifeWatch alive = watch();
      // The bump frees pAnimating after 200 ms, so the rest of the 500 ms lock rests on
      // pGameFinished, which this callback clears.
      badAnswer([this] { pGameFinished = false; }, kWrongLockMs);
      if (alive.alive()) bump(target, 1.0 / 3);
      break;
    }
    // No answer is reported here, so the arrows are locked just for the 200 ms of the bump.
    case StepVerdict::Refused:
      if (gSoundManager) gSoundManager->stopVoiceOff();
      playSound("snap");
      bump(target, 0.5);
      break;
  }
}

// pCharacterSpot already holds the target when this runs; the picture catches up over 300 ms.
void ArrowMaze::moveCharacter(MazeSpot target) {
  engine::TransitionParams move = moveTo(cellCentre(target), kMoveMs, 0, engine::easing::outQuad);
  freeArrowsAtEnd(move);
  gEngine->transitions().to(pCharacter, std::move(move));
}

void ArrowMaze::freeArrowsAtEnd(engine::TransitionParams& params) {
  // A transition may end after the game has gone, so the watch is checked before pAnimating is
  // written.
  auto done = [alive = watch(), this](engine::DisplayObject&) {
    if (alive.alive()) pAnimating = false;
  };
  params.onComplete = done;
  // Whoever cancels the move must not leave the arrows dead.
  params.onCancel = done;
}

// Plays two 100 ms legs, out and back. With cells 90 apart, a fraction of 1/3 moves the figure 30
// towards the target and then returns it. pCharacterSpot is left alone, so the next press starts
// from the same cell.
void ArrowMaze::bump(MazeSpot target, double fraction) {
  const MazePoint from{pCharacter->x, pCharacter->y};
  const MazePoint towards = cellCentre(target);
  const MazePoint part{from.x + (towards.x - from.x) * fraction, from.y + (towards.y - from.y) * fraction};
  gEngine->transitions().to(pCharacter, moveTo(part, kBumpMs, 0, engine::easing::linear));
  // The delay equals the first leg's length, so the return starts as the outward leg ends. The
  // lock is tied to this leg alone; on the first it would open the arrows half-way.
  engine::TransitionParams back = moveTo(from, kBumpMs, kBumpMs, engine::easing::linear);
  freeArrowsAtEnd(back);
  gEngine->transitions().to(pCharacter, std::move(back));
}

void ArrowMaze::checkResult() {
  if (pGameFinished || !pDisplayGroup) return;
  if (goalReached()) {
    // Returning here keeps the goal step from also sending "gameOK".
    goodAnswer();
    return;
  }
  playSound("gameok");
  pDisplayGroup->dispatchEvent("gameOK");
}

void ArrowMaze::celebrate(MazePoint) {
  if (pObject) burstStars({pObject->x, pObject->y});
}

// The point is in the drawing's coordinates, as the emitter is inserted there, and the burst
// leaves with the drawing when the round is replaced. Without an emitter the round goes on with no
// stars.
void ArrowMaze::burstStars(MazePoint at) {
  if (!pMazeDrawing) return;
  engine::EmitterPtr stars = particledesigner::newEmitter(kStars);
  if (!stars) return;
  stars->x = at.x;
  stars->y = at.y;
  pMazeDrawing->insert(stars);
}

// The maze goes first, so releaseFigures runs before the buttons and the base class are torn down.
void ArrowMaze::destroy() {
  removeMaze();
  if (pButtons) pButtons->destroy();
  pButtons.reset();
  afterDestroy();
}

}  // namespace zendra
