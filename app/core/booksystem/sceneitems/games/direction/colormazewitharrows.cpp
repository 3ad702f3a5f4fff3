/*
 * Draws the maze as a board of coloured tiles and judges steps by the path flag of the target
 * cell, not by walls. Path cells share one tile of a freshly shuffled list and the other cells
 * draw from the remainder, so colour alone shows the way. The character's spot starts in column 0,
 * outside the grid, and judgeStep treats that spot as a case of its own.
 */
#include "app/core/booksystem/sceneitems/games/direction/colormazewitharrows.h"

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

double ColorMazeWithArrows::pitchAcross() const {
  XmlNodePtr maze = element("maze");
  return maze ? toNumber(maze->attr("cellsize")).value_or(100) : 100;
}

void ColorMazeWithArrows::createCharacters() {
  XmlNodePtr pair = currentPair();
  pCharacterSpot = {1, 0};
  pCharacter = addImage(*pMazeDrawing, pair ? pair->child("character") : nullptr, cellCentre(pCharacterSpot));
  // The goal stands one pitch east of the exit cell but counts as that cell.
  pObjectSpot = {pExitRow, pMaze->columns()};
  pObject = addImage(*pMazeDrawing, pair ? pair->child("object") : nullptr,
                     cellCentre({pExitRow, pMaze->columns() + 1}));
}

void ColorMazeWithArrows::paintCells() {
  XmlNodePtr cells = element("cells");
  std::vector<XmlNodePtr> tiles = cells ? cells->childList("cell") : std::vector<XmlNodePtr>{};
  // One tile is logged but still painted on every cell; with none the method leaves before
  // tiles[0] is read.
  if (tiles.size() < 2) {
    engine::log::error("ARROW MAZE", "the colour maze \"" + pId + "\" needs two tiles or more; the path cannot be told apart");
  }
  if (tiles.empty()) return;
  engine::Random& random = gEngine->runtime().random();
  tiles = tablehelper::unsortTable(tiles, random);
  const auto others = static_cast<long long>(tiles.size());
  for (auto& row : pMaze->pMaze) {
    for (const MazeCell& cell : row) {
      std::size_t tile = 0;
      // Tile numbers here count from 1, so with four tiles a draw of 2 to 4 becomes index 1 to 3
      // and never the path's index 0.
      if (!cell.pIsPath && others > 1) tile = static_cast<std::size_t>(random.range(2, others) - 1);
      auto image = addImage(*pMazeDrawing, tiles[tile], cellCentre({cell.pRow, cell.pColumn}));
      image->name = cellName(cell);
    }
  }
}

StepVerdict ColorMazeWithArrows::judgeStep(const std::string& direction, MazeSpot target) {
  if (pCharacterSpot.column == 0) return direction == "east" ? StepVerdict::Legal : StepVerdict::Wrong;
  const MazeCell* cell = pMaze->cell(target.row, target.column);
  // Outside the grid cell() gives nothing, so stepping west from column 1 back to the starting
  // spot is wrong too.
  return cell && cell->pIsPath ? StepVerdict::Legal : StepVerdict::Wrong;
}

void registerColorMazeWithArrows(ItemRegistry& registry) {
  registerGameModule<ColorMazeWithArrows>(registry, ColorMazeWithArrows::kModule);
}

}  // namespace zendra
