/*
 * Draws several paths over one another and lets an object race along each. nextIteration()
 * generates the race; paintPath() draws one grid and records its waypoints, and createObject()
 * sets a tappable picture at its start. A tap goes to onTapObject(), which marks the guess and
 * starts every racer; moveToNextCell() then chains one transition to the next until a racer has
 * passed its last waypoint and arrive() settles the round. pAnimating shuts out a second guess,
 * while pGameFinished ends the chains of the racers still running.
 */
#include "app/core/booksystem/sceneitems/games/direction/shortestpath.h"

#include "app/core/booksystem/sceneitems/games/direction/directionboard.h"

#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SHORTEST PATH";
constexpr double kDefaultCellSize = 100;
// The race is centred on the middle of the design space.
constexpr double kDesignCentreX = 666;
constexpr double kDesignCentreY = 480;

}  // namespace

ShortestPath::ShortestPath() { pGameModule = "shortestpath"; }

ShortestPath::~ShortestPath() = default;

XmlNodePtr ShortestPath::element(const char* name) const { return pItemXML ? pItemXML->child(name) : nullptr; }

double ShortestPath::cellSize() const {
  XmlNodePtr maze = element("maze");
  const double cs = maze ? toNumber(maze->attr("cellsize")).value_or(kDefaultCellSize) : kDefaultCellSize;
  // The result is always above zero, which moveToNextCell() relies on when it divides by it.
  return cs > 0 ? cs : kDefaultCellSize;
}

int ShortestPath::numPaths() const {
  const auto n = toNumber(pCurrentPuzzle ? pCurrentPuzzle->attr("numpaths") : std::nullopt);
  // Fractions are cut off, so 3.7 gives three paths; a missing, unreadable or smaller number than
  // 1 gives one.
  return n && *n >= 1 ? static_cast<int>(*n) : 1;
}

engine::GroupPtr ShortestPath::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                     engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  XmlNodePtr maze = element("maze");
  if (!maze) engine::log::error(kTag, "the game \"" + pId + "\" has no maze element");
  // Without the attribute the list ends up without usable colours, and with an empty list
  // nextIteration() paints the paths black.
  pPathColors = tablehelper::explode(maze ? maze->attr("pathcolors", "") : std::string(), ",").value_or(
      std::vector<std::string>{});
  XmlNodePtr objects = element("objects");
  if (objects) pXMLObjects = objects->childList("object");
  if (pXMLObjects.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no racing objects");
  if (gEngine) pXMLObjects = tablehelper::unsortTable(pXMLObjects, gEngine->runtime().random());
  return group;
}

MazePoint ShortestPath::cellPoint(const MazeCell& cell, int path) const {
  const double cs = cellSize();
  // Every path is shifted right and down by 40 per path number, so that paths through the same
  // cells lie side by side. With cells of 100, column 3 and row 2 on path 2 give (2 * 100 + 80, 1
  // * 100 + 80) = (280, 180).
  return {(cell.pColumn - 1) * cs + kOffsetStep * path, (cell.pRow - 1) * cs + kOffsetStep * path};
}

void ShortestPath::nextIteration() {
  beforeNextIteration();
  if (!gEngine) return;
  // Must come before pRacers is cleared, as the racers' images are found through that list.
  cancelTransitions();
  if (pMazeRepresentation) pMazeRepresentation->removeSelf();
  pRacers.clear();
  pMazeRepresentation = engine::make<engine::Group>(pGameGroup.get());
  pMazeDrawing = engine::make<engine::Group>(pMazeRepresentation.get());
  pGameFinished = false;
  pAnimating = false;

  if (!pCurrentPuzzle) engine::log::error(kTag, "no puzzle for this level; the paths are 5 x 5");
  engine::Random& random = gEngine->runtime().random();
  const int paths = numPaths();
  // Holds the 1-based colour numbers in random order, so a path's colour tells nothing about its
  // length.
  const std::vector<int> colourOrder = tablehelper::unsortedTable(static_cast<int>(pPathColors.size()), random);
  pRace = generateRace(mazeSizeFromPuzzle(pCurrentPuzzle.get()), paths, mazeOptionsFor("shortestpath"), random);
  if (static_cast<int>(pPathColors.size()) < static_cast<int>(pRace.pMazes.size())) {
    engine::log::error(kTag, "fewer path colours than paths; the colours run round");
  }
  for (std::size_t i = 0; i < pRace.pMazes.size(); ++i) {
    engine::Color colour{0, 0, 0, 1};
    if (!colourOrder.empty()) {
      // The order is reused when it runs out: with three colours in the order 2, 3, 1, the fourth
      // path has i = 3, wraps to place 0 and takes colour 2, at index 1 of pPathColors.
      colour = hex2rgb(pPathColors[static_cast<std::size_t>(colourOrder[i % colourOrder.size()] - 1)]);
    }
    paintPath(*pRace.pMazes[i], colour, static_cast<int>(i + 1));
  }
  // Done after the last path, since lines painted later would otherwise cover the objects of
  // earlier paths.
  for (const Racer& r : pRacers) r.image->toFront();
  // Centred once, as drawn; then fitted and put in the middle of the game area.
  centreDrawing(*pMazeDrawing);
  XmlNodePtr maze = element("maze");
  auto read = [&maze](const char* name, double fallback) {
    return maze ? toNumber(maze->attr(name)).value_or(fallback) : fallback;
  };
  placeAndScaleMazeRepresentation(*pMazeRepresentation, kDesignCentreX, kDesignCentreY, read("maxwidth", pWidth),
                                  read("maxheight", pHeight));
}

void ShortestPath::paintPath(const MazeGrid& grid, const engine::Color& colour, int path) {
  const double cs = cellSize();
  const double offset = kOffsetStep * path;
  const int paths = static_cast<int>(pRace.pMazes.size());
  engine::Group* drawing = pMazeDrawing.get();
  auto line = [&](MazePoint a, MazePoint b) {
    auto l = engine::make<engine::Line>(drawing, a.x, a.y, b.x, b.y);
    l->stroke = colour;
    l->strokeWidth = kLineWidth;
  };
  auto disc = [&](MazePoint at, double radius) { engine::make<engine::Circle>(drawing, at.x, at.y, radius)->fill = colour; };

  // All start discs stand at x = 0; a short line leads from there to the path's own shifted first
  // column.
  const double y0 = (grid.pStartRow - 1) * cs + offset;
  line({0, y0}, {offset, y0});
  disc({0, y0}, kDiscRadius);
  Racer racer;
  racer.path = path;
  racer.cells = grid.pPathCellsNumber;
  racer.pPathCoordinates.push_back({0, y0});
  MazePoint finish{0, y0};
  for (std::size_t k = 0; k < grid.pPath.size(); ++k) {
    const MazeCell& cell = *grid.pPath[k];
    const MazePoint at = cellPoint(cell, path);
    if (k > 0) racer.pPathCoordinates.push_back(at);
    // An opening belongs to two cells, so only east and south ones are drawn, each by the cell to
    // its west or north.
    if (cell.pWalls.east == 0) {
      const MazePoint right{at.x + cs, at.y};
      line(at, right);
      disc(at, kDotRadius);
      disc(right, kDotRadius);
      if (k + 1 == grid.pPath.size()) {
        // Makes up for the shift of the paths so that the finish discs stand in one column. With
        // cells of 100, five columns and three paths, path 1 leaves the maze at 540 and gets 80
        // more, path 2 has 580 and gets 40, path 3 has 620 and gets none.
        finish = {right.x + (paths - path) * kOffsetStep, right.y};
        line(right, finish);
        disc(finish, kDiscRadius);
      }
    }
    if (cell.pWalls.south == 0) {
      const MazePoint down{at.x, at.y + cs};
      line(at, down);
      disc(at, kDotRadius);
      disc(down, kDotRadius);
    }
  }
  racer.pPathCoordinates.push_back(finish);
  pRacers.push_back(std::move(racer));
  // The racer is stored first, because createObject() takes its index from the size of pRacers.
  createObject(pRacers.back(), {0, y0});
}

void ShortestPath::createObject(Racer& racer, MazePoint start) {
  XmlNodePtr object;
  if (!pXMLObjects.empty()) {
    // The index lives on from round to round, so a new board continues with the objects that
    // follow in the shuffled list.
    pObjectIndex = pObjectIndex % pXMLObjects.size() + 1;
    object = pXMLObjects[pObjectIndex - 1];
  }
  racer.image = boardImage(pMazeDrawing.get(), object, pResourcePath, pBasePath);
  // Waits one picture width left of the disc: a picture 80 wide stands at x = -80.
  racer.image->x = start.x - racer.image->selfBounds().width();
  racer.image->y = start.y;
  racer.image->name = "racer_" + std::to_string(racer.path) + "_cells" + std::to_string(racer.cells);
  const std::size_t index = pRacers.size() - 1;
  // The listener keeps an index and not the reference, as pRacers may move its elements when the
  // next path is added.
  racer.image->tap().add(
      [this, index](const engine::TapEvent&) {
        onTapObject(index);
        return true;
      },
      racer.image->watch());
}

bool ShortestPath::onTapObject(std::size_t index) {
  if (pAnimating || pGameFinished || index >= pRacers.size()) return false;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  pAnimating = true;
  // This marks the guess, not the shortest path; whether the guess was right shows only when
  // arrive() finds the mark on the first racer in.
  pRacers[index].pIsSolution = true;
  for (std::size_t i = 0; i < pRacers.size(); ++i) {
    if (i == index) continue;
    pRacers[i].image->alpha = kDimAlpha;
    pRacers[i].image->xScale = pRacers[i].image->yScale = kDimScale;
  }
  for (std::size_t i = 0; i < pRacers.size(); ++i) moveToNextCell(i, 1);
  return true;
}

void ShortestPath::moveToNextCell(std::size_t index, std::size_t n) {
  if (index >= pRacers.size() || !gEngine || pGameFinished) return;
  Racer& racer = pRacers[index];
  if (n > racer.pPathCoordinates.size()) {
    arrive(index);
    return;
  }
  const MazePoint to = racer.pPathCoordinates[n - 1];
  const double d = std::abs(to.x - racer.image->x) + std::abs(to.y - racer.image->y);
  // A waypoint where the racer already stands is passed at once, without a transition of no
  // length.
  if (d == 0) {
    moveToNextCell(index, n + 1);
    return;
  }
  engine::TransitionParams move;
  move.set("x", to.x).set("y", to.y);
  // After the fixed first run the time grows with the distance: with cells of 100, a step of 100
  // takes 300 ms and a last stretch of 180 takes 540 ms.
  move.time = n == 1 ? kStartRunMs : kMsPerCell * d / cellSize();
  move.easing = engine::easing::linear;
  move.onComplete = [this, alive = watch(), index, n](engine::DisplayObject&) {
    if (alive.alive()) moveToNextCell(index, n + 1);
  };
  gEngine->transitions().to(racer.image, std::move(move));
}

void ShortestPath::arrive(std::size_t index) {
  // Set before anything else, so that any further call of moveToNextCell() returns and no second
  // racer can arrive.
  pGameFinished = true;
  cancelTransitions();
  Racer& racer = pRacers[index];
  // The first to arrive may be one that was dimmed at the tap, so its alpha is restored and it
  // grows from almost nothing to full size.
  racer.image->alpha = 1;
  racer.image->xScale = racer.image->yScale = 0.0001;
  engine::TransitionParams pop;
  pop.set("xScale", 1).set("yScale", 1);
  pop.time = kPopMs;
  pop.easing = engine::easing::outElastic;
  gEngine->transitions().to(racer.image, std::move(pop));
  if (racer.pIsSolution) {
    // Copied before goodAnswer(), after which the racer is no longer read; the watch and the
    // drawing are tested before the stars go in.
    const MazePoint at{racer.image->x, racer.image->y};
    const engine::LifeWatch alive = watch();
    goodAnswer();
    if (!alive.alive() || !pMazeDrawing) return;
    if (engine::EmitterPtr stars = particledesigner::newEmitter(kStars)) {
      stars->x = at.x;
      stars->y = at.y;
      pMazeDrawing->insert(stars);
    }
  } else {
    badAnswer([this] { afterBadAnswer(); }, kAfterWrongMs);
  }
}

void ShortestPath::cancelTransitions() {
  if (!gEngine) return;
  for (const Racer& r : pRacers) {
    if (r.image) gEngine->transitions().cancel(r.image.get());
  }
}

void ShortestPath::afterBadAnswer() {
  // The lost round is played again on a new board.
  --pIteration;
  schedule(kAnswerDelayMs, [this] { nextIteration(); });
}

void registerShortestPath(ItemRegistry& registry) {
  registerGameModule<ShortestPath>(registry, ShortestPath::kModule);
}

}  // namespace zendra
