/*
 * Turns tilt readings into a pull on a ball inside a maze drawn afresh each round. build()
 * subscribes to the accelerometer, leaves the physics world paused and shuffles the ball and goal
 * pairs. nextIteration() then clears the old board, generates and paints a maze, adds the two
 * figures, fits the drawing into its box, makes the bodies and starts the world. The goal's
 * collision leads to onEndGame(), which pauses the world until the next round. The pieces share
 * one coordinate system, that of pMazeDrawing, and walls_ carries the wall pictures from painting
 * to body making.
 */
#include "app/core/booksystem/sceneitems/games/direction/mazewithgravity.h"

#include "app/core/booksystem/sceneitems/games/direction/directionboard.h"

#include <cmath>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/physics/physicsworld.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "TILT MAZE";
constexpr double kDefaultPitch = 100;

std::string cellTag(int row, int column) { return std::to_string(row) + "_" + std::to_string(column); }

}  // namespace

MazeWithGravity::MazeWithGravity() { pGameModule = "mazewithgravity"; }

MazeWithGravity::~MazeWithGravity() = default;

XmlNodePtr MazeWithGravity::element(const char* name) const { return pItemXML ? pItemXML->child(name) : nullptr; }

// One wall picture spans one side of a cell, so its width is also the distance between cell
// centres. A missing, unreadable, zero or negative width gives 100, which keeps the cells from
// collapsing onto one point.
double MazeWithGravity::pitch() const {
  XmlNodePtr wall = element("wall");
  const double w = wall ? toNumber(wall->attr("width")).value_or(kDefaultPitch) : kDefaultPitch;
  return w > 0 ? w : kDefaultPitch;
}

engine::GroupPtr MazeWithGravity::build(const std::string& id, const XmlNodePtr& itemXML,
                                        const std::string& resourcePath, engine::BaseFolder basePath,
                                        SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!gEngine) return group;
  for (const char* needed : {"cell", "wall", "maze"}) {
    if (!element(needed)) engine::log::error(kTag, "the game \"" + pId + "\" has no " + needed + " element");
  }
  // The id is kept so that destroy() can remove the listener by hand.
  accelerometerListener_ = gEngine->runtime().events().accelerometer.add(
      [this](const engine::AccelerometerEvent& e) {
        onAccelerometer(e);
        return false;
      },
      watch());
  // On the game area's left edge, clear of the maze.
  instructions::AccelerometerParams hint;
  hint.position = {instructions::Accelerometer::kWidth / 2, 270};
  hint.animationtype = instructions::Accelerometer::kRotation;
  hint.parent = pGameGroup.get();
  pAccelerometerInstructions = std::make_shared<instructions::Accelerometer>(hint);
  // The world runs only during a round: it is paused here, started at the end of nextIteration()
  // and paused again when the goal is touched.
  gEngine->physics().start();
  gEngine->physics().pause();
  // The pull of the device as it lies now, not the world's last gravity: a
  // level device holds the ball still until the first reading.
  applyGravity(gEngine->input().tilt().reading());
  pAccelerometerInstructions->startAnimation();
  readPairs();
  return group;
}

void MazeWithGravity::readPairs() {
  XmlNodePtr objects = element("objects");
  if (objects) pXMLObjCharacterPairs = objects->childList("pair");
  // With an empty list pPairIndex stays 0, and createCharacters() then builds both figures from a
  // null element.
  if (pXMLObjCharacterPairs.empty()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no ball and goal pair; a plain ball rolls");
    return;
  }
  // Shuffled once per build; the rounds then walk through this order, so a pair comes back only
  // after the others have been used.
  pXMLObjCharacterPairs = tablehelper::unsortTable(pXMLObjCharacterPairs, gEngine->runtime().random());
}

void MazeWithGravity::onAccelerometer(const engine::AccelerometerEvent& event) {
  // Adds the sizes of both instant values, so rocking to and fro does not cancel out. Readings of
  // 0.25 and -0.25 add 0.5: eighty of them make exactly 40, which is not yet enough, and the next
  // one hides the hint.
  if (pAccelerometerInstructions && pDelta) {
    *pDelta += std::abs(event.xInstant) + std::abs(event.yInstant);
    if (*pDelta > kHintTotal) {
      // An empty pDelta closes the branch above, so hide() is called once only.
      pDelta.reset();
      pAccelerometerInstructions->hide();
    }
  }
  applyGravity(event);
}

void MazeWithGravity::applyGravity(const engine::AccelerometerEvent& event) {
  if (!gEngine) return;
  // The sign follows the way the device is held. A yGravity of 0.5 gives a horizontal pull of 4.9
  // in "landscapeLeft" and of -4.9 in any other orientation.
  const bool landscapeLeft = gEngine->input().tilt().orientation() == "landscapeLeft";
  const double f = landscapeLeft ? kGravity : -kGravity;
  gEngine->physics().setGravity(event.yGravity * f, event.xGravity * f);
}

void MazeWithGravity::removeMaze() {
  // The representation holds the drawing and through it every piece, so one removal takes the
  // whole board away; the lines below only drop the references. On the first round there is
  // nothing to remove yet.
  if (pMazeRepresentation) pMazeRepresentation->removeSelf();
  pMazeRepresentation.reset();
  pMazeDrawing.reset();
  pCharacter.reset();
  pObject.reset();
  pCharacterBody.reset();
  walls_.clear();
}

void MazeWithGravity::nextIteration() {
  beforeNextIteration();
  if (!gEngine) return;
  // Steps the 1-based index round the list: with three pairs it runs 1, 2, 3, 1. The test for an
  // empty list also prevents a division by zero.
  if (!pXMLObjCharacterPairs.empty()) pPairIndex = pPairIndex % pXMLObjCharacterPairs.size() + 1;
  removeMaze();
  pMazeRepresentation = std::make_shared<engine::Group>();
  pMazeDrawing = std::make_shared<engine::Group>();
  pMazeRepresentation->insert(pMazeDrawing);
  pGameGroup->insert(pMazeRepresentation);
  pGameFinished = false;

  if (!pCurrentPuzzle) engine::log::error(kTag, "no puzzle for this level; the maze is 5 x 5");
  pMaze = generateMaze(mazeSizeFromPuzzle(pCurrentPuzzle.get()), mazeOptionsFor("mazewithgravity"),
                       gEngine->runtime().random());
  // Set before painting, because paintMaze() places the pocket by it and createCharacters() the
  // goal.
  pExitRow = pMaze->pExitRow;
  paintMaze();
  createCharacters();
  // Needs the figures already made, since it brings both of them to the front; makeBodies() in
  // turn needs the scale and place settled here.
  fitMaze();
  makeBodies();
  gEngine->physics().start();
}

std::shared_ptr<engine::Image> MazeWithGravity::addPiece(const XmlNodePtr& piece, MazePoint at,
                                                         const std::string& name) {
  auto image = boardImage(pMazeDrawing.get(), piece, pResourcePath, pBasePath);
  image->x = at.x;
  image->y = at.y;
  image->name = name;
  return image;
}

void MazeWithGravity::addWall(MazePoint at, bool turned, const std::string& name) {
  auto wall = addPiece(element("wall"), at, name);
  // The picture lies flat, as a north or south side; a quarter turn makes it an east or west side.
  if (turned) wall->rotation = 90;
  walls_.push_back(wall);
}

void MazeWithGravity::paintMaze() {
  const double w = pitch();
  XmlNodePtr floor = element("cell");
  // A flat table, row by row, of each cell's 1-based place on the path, with 0 for a cell off it.
  // With five columns, cell (2, 3) is at index (2 - 1) * 5 + 3 - 1 = 7.
  std::vector<int> pathPlace(static_cast<std::size_t>(pMaze->rows() * pMaze->columns()), 0);
  for (std::size_t k = 0; k < pMaze->pPath.size(); ++k) {
    const MazeCell& c = *pMaze->pPath[k];
    pathPlace[static_cast<std::size_t>((c.pRow - 1) * pMaze->columns() + c.pColumn - 1)] = static_cast<int>(k + 1);
  }
  for (const auto& row : pMaze->pMaze) {
    for (const MazeCell& cell : row) {
      const int place = pathPlace[static_cast<std::size_t>((cell.pRow - 1) * pMaze->columns() + cell.pColumn - 1)];
      std::string name = "cell_" + cellTag(cell.pRow, cell.pColumn);
      if (place > 0) name += "_path" + std::to_string(place);
      auto tile = addPiece(floor, mazeCellCentre(cell.pRow, cell.pColumn, w, w), name);
      // Neighbouring tiles mirror each other, so a tile's pattern runs on.
      if (cell.pColumn % 2 == 1 && cell.pRow % 2 == 1) tile->xScale = -1;
      if (cell.pRow % 2 == 0) tile->yScale = -1;
      if (cell.pRow % 2 == 0 && cell.pColumn % 2 == 0) tile->xScale = -1;
    }
  }
  for (const auto& row : pMaze->pMaze) {
    for (const MazeCell& cell : row) {
      const MazePoint c = mazeCellCentre(cell.pRow, cell.pColumn, w, w);
      const std::string tag = "wall_" + cellTag(cell.pRow, cell.pColumn);
      // Neighbours share a wall, so each cell draws only its east and south sides, and the first
      // column and row add the outer west and north ones. Cell (2, 3) leaves its north side to (1,
      // 3) and its west side to (2, 2); drawing them again would put two bodies in one place.
      if (cell.pWalls.east) addWall({c.x + w / 2, c.y}, true, tag + "_e");
      if (cell.pWalls.south) addWall({c.x, c.y + w / 2}, false, tag + "_s");
      if (cell.pColumn == 1) addWall({c.x - w / 2, c.y}, true, tag + "_w");
      if (cell.pRow == 1) addWall({c.x, c.y - w / 2}, false, tag + "_n");
    }
  }
  // The pocket beyond the exit gap: closed to the north, south and east, so
  // the ball can only come back into the maze or touch the goal.
  const MazePoint pocket = mazeCellCentre(pExitRow, pMaze->columns() + 1, w, w);
  // The pocket counts as a cell one column past the last: with five columns and the exit in row 2,
  // its walls are named "wall_2_6_n", "wall_2_6_s" and "wall_2_6_e".
  const std::string tag = "wall_" + cellTag(pExitRow, pMaze->columns() + 1);
  addWall({pocket.x, pocket.y - w / 2}, false, tag + "_n");
  addWall({pocket.x, pocket.y + w / 2}, false, tag + "_s");
  addWall({pocket.x + w / 2, pocket.y}, true, tag + "_e");
}

void MazeWithGravity::createCharacters() {
  XmlNodePtr pair =
      pPairIndex > 0 && !pXMLObjCharacterPairs.empty() ? pXMLObjCharacterPairs[pPairIndex - 1] : nullptr;
  const double w = pitch();
  pCharacter = addPiece(pair ? pair->child("character") : nullptr, {0, 0}, "ball");
  pObject = addPiece(pair ? pair->child("object") : nullptr, mazeCellCentre(pExitRow, pMaze->columns() + 1, w, w),
                     "goal");
}

void MazeWithGravity::fitMaze() {
  centreDrawing(*pMazeDrawing);
  XmlNodePtr box = element("maze");
  // Each attribute falls back by itself, so without a maze element the board is centred in the
  // game area and may fill all of it.
  auto read = [&box](const char* name, double fallback) {
    return box ? toNumber(box->attr(name)).value_or(fallback) : fallback;
  };
  placeAndScaleMazeRepresentation(*pMazeRepresentation, read("x", pWidth / 2), read("y", pHeight / 2),
                                  read("maxwidth", pWidth), read("maxheight", pHeight));
  // The order matters: the ball is raised last and so passes in front of the goal.
  pObject->toFront();
  pCharacter->toFront();
}

void MazeWithGravity::makeBodies() {
  engine::PhysicsWorld& world = gEngine->physics();
  for (const auto& wall : walls_) world.addBody(wall, engine::BodyType::Static);
  engine::BodyPtr goal = world.addBody(pObject, engine::BodyType::Static);
  if (goal) {
    goal->collision().add(
        [this](const engine::CollisionEvent& e) {
          onEndGame(e);
          return false;
        },
        watch());
  }
  // Half the picture's width alone sets the circle: a picture 60 wide gives a radius of 30,
  // whatever its height.
  const double radius = pCharacter->selfBounds().width() / 2;
  pCharacterBody = world.addBody(
      pCharacter, engine::BodyType::Dynamic,
      {engine::BodyShape::circle(radius).material(kBallDensity, kBallFriction, kBallBounce)});
  // A resting body that falls asleep is no longer simulated, and a change of gravity need not wake
  // it; the ball must answer every tilt.
  if (pCharacterBody) pCharacterBody->setSleepingAllowed(false);
}

void MazeWithGravity::onEndGame(const engine::CollisionEvent& event) {
  if (event.phase != "began" || pGameFinished || !gEngine) return;
  // Taken before goodAnswer(), since what that sets off may destroy the game; no member is touched
  // afterwards unless the watch still holds.
  const engine::LifeWatch alive = watch();
  goodAnswer();
  if (!alive.alive()) return;
  if (pCharacter && pMazeDrawing) {
    if (engine::EmitterPtr stars = particledesigner::newEmitter(kStars)) {
      stars->x = pCharacter->x;
      stars->y = pCharacter->y;
      // The stars go into the drawing because the ball's x and y are valid in its coordinates;
      // they are scaled along with the maze.
      pMazeDrawing->insert(stars);
    }
  }
  gEngine->physics().pause();
}

void MazeWithGravity::destroy() {
  if (pAccelerometerInstructions) pAccelerometerInstructions->destroy();
  pAccelerometerInstructions.reset();
  if (gEngine) {
    // The listener goes and the world stops before the pieces are removed, so neither a reading
    // nor a simulation step works on a board half taken down.
    if (accelerometerListener_) gEngine->runtime().events().accelerometer.remove(*accelerometerListener_);
    gEngine->physics().stop();
    if (pCharacter) gEngine->transitions().cancel(pCharacter.get());
  }
  accelerometerListener_.reset();
  removeMaze();
  afterDestroy();
}

void registerMazeWithGravity(ItemRegistry& registry) {
  registerGameModule<MazeWithGravity>(registry, MazeWithGravity::kModule);
}

}  // namespace zendra
