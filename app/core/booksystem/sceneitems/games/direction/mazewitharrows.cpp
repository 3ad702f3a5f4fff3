#include "app/core/booksystem/sceneitems/games/direction/mazewitharrows.h"

#include "app/core/libs/displayextensions.h"

namespace zendra {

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
  for (auto& row : pMaze->pMaze) {
    for (const MazeCell& cell : row) {
      const MazePoint centre = cellCentre({cell.pRow, cell.pColumn});
      if (cell.pColumn < pMaze->columns()) {
        addImage(*pMazeDrawing, separator(cell.pWalls.east ? "wallv" : "nowallv"), {centre.x + across / 2, centre.y});
      }
      if (cell.pRow < pMaze->rows()) {
        addImage(*pMazeDrawing, separator(cell.pWalls.south ? "wallh" : "nowallh"), {centre.x, centre.y + down / 2});
      }
    }
  }
}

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
