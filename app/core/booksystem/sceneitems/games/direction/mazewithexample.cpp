/*
 * Walks an animated character along a path whose cells carry marks, each hidden once its cell is
 * entered. A cell's pUsed flag, set in onLegalStep, makes judgeStep refuse it from then on, so the
 * walk only goes forward. Bad steps are refused here, not counted as wrong. The animation is
 * created with the character, started by beforeJudge and given up in releaseFigures.
 */
#include "app/core/booksystem/sceneitems/games/direction/mazewithexample.h"

#include <algorithm>

#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"

namespace zendra {

double MazeWithExample::pitchAcross() const {
  XmlNodePtr cell = element("cell");
  return cell ? toNumber(cell->attr("width")).value_or(100) : 100;
}

void MazeWithExample::createCharacters() {
  pCharacterSpot = {1, 0};
  XmlNodePtr characterXML = element("character");
  auto animation = std::make_shared<AnimationItem>();
  engine::GroupPtr group =
      characterXML ? animation->build("character", characterXML, pResourcePath, pBasePath, this) : nullptr;
  if (!group) {
    // An empty group stands in for a character that could not be built, so the positioning below
    // and pCharacter still have an object to work with.
    engine::log::error("ARROW MAZE", "the game \"" + pId + "\" has no character to walk the maze");
    group = std::make_shared<engine::Group>();
  }
  // These are the sequences beforeJudge starts; a missing one is reported while the board is
  // built, before any step is taken.
  for (const char* sequence : {"right", "left", "up"}) {
    const auto& names = animation->getSequencesName();
    if (characterXML && std::find(names.begin(), names.end(), sequence) == names.end()) {
      engine::log::error("ARROW MAZE", std::string("the character has no sequence \"") + sequence + "\"");
    }
  }
  const MazePoint at = cellCentre(pCharacterSpot);
  group->x = at.x;
  group->y = at.y;
  pMazeDrawing->insert(group);
  pCharacter = group;
  pCharacterAnimation = std::move(animation);
}

void MazeWithExample::paintCells() {
  XmlNodePtr tile = element("cell");
  XmlNodePtr mark = element("referenceobject");
  for (auto& row : pMaze->pMaze) {
    for (MazeCell& cell : row) {
      auto group = std::make_shared<engine::Group>();
      const MazePoint centre = cellCentre({cell.pRow, cell.pColumn});
      group->x = centre.x;
      group->y = centre.y;
      group->name = cellName(cell);
      addImage(*group, tile, {0, 0});
      if (cell.pIsPath) {
        addImage(*group, mark, {0, 0})->name = "mark";
        // Only path cells keep their group, since onLegalStep needs it again to find the mark.
        cell.pRepresentation = group;
      }
      pMazeDrawing->insert(group);
    }
  }
}

// Compares the target with the spot the character still stands on, so it has to run before that
// spot is updated. North and south share the "up" sequence.
void MazeWithExample::beforeJudge(MazeSpot target, const std::string& direction) {
  if (!pCharacterAnimation) return;
  if (target.column > pCharacterSpot.column) {
    pCharacterAnimation->startAnimation("right");
  } else if (target.column < pCharacterSpot.column) {
    pCharacterAnimation->startAnimation("left");
  } else if (direction == "north" || direction == "south") {
    pCharacterAnimation->startAnimation("up");
  }
}

StepVerdict MazeWithExample::judgeStep(const std::string& direction, MazeSpot target) {
  // From the starting spot outside the grid there is no wall to ask, so east is the one way in.
  if (pCharacterSpot.column == 0) return direction == "east" ? StepVerdict::Legal : StepVerdict::Refused;
  MazeCell* here = pMaze->cell(pCharacterSpot.row, pCharacterSpot.column);
  const MazeCell* next = pMaze->cell(target.row, target.column);
  int* wall = here ? here->pWalls.get(direction) : nullptr;
  // All three conditions matter: the wall must be open, the target must lie in the grid, which
  // rules out the gap at the exit, and the cell must not have been entered before.
  return wall && *wall == 0 && next && !next->pUsed ? StepVerdict::Legal : StepVerdict::Refused;
}

void MazeWithExample::onLegalStep(MazeSpot target) {
  MazeCell* cell = pMaze->cell(target.row, target.column);
  if (!cell) return;
  cell->pUsed = true;
  if (cell->pRepresentation) {
    if (auto mark = cell->pRepresentation->findByName("mark")) mark->isVisible = false;
  }
}

// Checking the column is enough, because the path has a single cell in the last column, the exit
// cell.
bool MazeWithExample::goalReached() const { return pCharacterSpot.column == pMaze->columns(); }

// The last column is entered by a step east, so the burst's x is one pitch beyond the position
// before that step.
void MazeWithExample::celebrate(MazePoint before) {
  // On the cell the character walks into, in the drawing's own units.
  burstStars({before.x + pitchAcross(), cellCentre(pCharacterSpot).y});
}

void MazeWithExample::releaseFigures() {
  // The animation is destroyed before the pointer is dropped. The null checks here and in
  // beforeJudge allow calls when there is none.
  if (pCharacterAnimation) pCharacterAnimation->destroy();
  pCharacterAnimation.reset();
}

void registerMazeWithExample(ItemRegistry& registry) {
  registerGameModule<MazeWithExample>(registry, MazeWithExample::kModule);
}

}  // namespace zendra
