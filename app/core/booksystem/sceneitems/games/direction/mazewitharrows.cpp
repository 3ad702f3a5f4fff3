/*
 * Draws the walls of the grid as separators between tiles and judges steps by those same wall
 * values, so what the player sees closed is what stops the character. Positions come from the
 * pitches given by the `walls` element, which place tiles, separators and figures alike. Character
 * and goal both stand on cells inside the grid.
 */
#include "app/core/booksystem/sceneitems/games/direction/mazewitharrows.h"

#include "app/core/libs/displayextensions.h"

namespace zendra {

// Falls back to 100 when the element, the attribute or a readable number is missing.
double MazeWithArrows::wallsPitch(const char* name) const {
  XmlNodePtr walls = element("walls");
  return walls ? toNumber(walls->attr(name)).value_or(100) : 100;
}

double MazeWithArrows::pitchAcross() const { return wallsPitch("width"); }
double MazeWithArrows::pitchDown() const { return wallsPitch("height"); }

void MazeWithArrows::createCharacters() {
  XmlNodePtr pair = currentPair();
  pCharacterSpot = {1, 1};
  pCharacter = addImage(*pMazeDrawing, pair ? pair->child("character") : nullptr, cellCentre(pCharacterSpot));
  pObjectSpot = {pExitRow, pMaze->columns()};
  pObject = addImage(*pMazeDrawing, pair ? pair->child("object") : nullptr, cellCentre(pObjectSpot));
}

void MazeWithArrows::paintCells() {
  XmlNodePtr tile = element("cell");
  XmlNodePtr walls = element("walls");
  auto separator = [&walls](const char* name) { return walls ? walls->child(name) : nullptr; };
  for (auto& row : pMaze->pMaze) {
    for (const MazeCell& cell : row) {
      addImage(*pMazeDrawing, tile, cellCentre({cell.pRow, cell.pColumn}))->name = cellName(cell);
    }
  }
  const double across = pitchAcross();
  const double down = pitchDown();
  // Each separator once: every cell draws its east and south sides, and the
  // cells of the first row and column also their north and west ones, so
  // the outer border that a bump is judged against shows. The exit's east
  // side is the one open gap in it.
  auto side = [&](MazeCell& cell, const char* direction, MazePoint at, bool vertical) {
    const int* wall = cell.pWalls.get(direction);
    const bool closed = !wall || *wall != 0;
    const char* name = vertical ? (closed ? "wallv" : "nowallv") : (closed ? "wallh" : "nowallh");
    auto image = addImage(*pMazeDrawing, separator(name), at);
    // Only a side with no cell beyond it gets a border name, which lets a bump against the edge be
    // told from one against an inner wall.
    if (!pMaze->neighbour(cell, direction)) image->name = std::string("border_") + direction;
  };
  // A 2 x 2 grid gets 12 separators: two for each of the four cells, plus two west and two north
  // ones along the border.
  for (auto& row : pMaze->pMaze) {
    for (MazeCell& cell : row) {
      const MazePoint centre = cellCentre({cell.pRow, cell.pColumn});
      if (cell.pColumn == 1) side(cell, "west", {centre.x - across / 2, centre.y}, true);
      if (cell.pRow == 1) side(cell, "north", {centre.x, centre.y - down / 2}, false);
      side(cell, "east", {centre.x + across / 2, centre.y}, true);
      side(cell, "south", {centre.x, centre.y + down / 2}, false);
    }
  }
}

// Reads the wall of the cell the character stands on and ignores the target. openWall clears both
// sides of an opening, so a step between two cells can also be walked back.
StepVerdict MazeWithArrows::judgeStep(const std::string& direction, MazeSpot) {
  MazeCell* cell = pMaze->cell(pCharacterSpot.row, pCharacterSpot.column);
  int* wall = cell ? cell->pWalls.get(direction) : nullptr;
  return wall && *wall == 0 ? StepVerdict::Legal : StepVerdict::Wrong;
}

void MazeWithArrows::celebrate(MazePoint before) {
  ArrowMaze::celebrate(before);
  if (pObject) pObject->isVisible = false;
}

void registerMazeWithArrows(ItemRegistry& registry) {
  registerGameModule<MazeWithArrows>(registry, MazeWithArrows::kModule);
}

}  // namespace zendra
