#pragma once
// "direction.mazewitharrows": a walled maze with dead ends and side
// branches. The character starts in the first cell and walks through open
// walls to the goal in the exit cell; a step into a wall is a wrong answer.
#include "app/core/booksystem/sceneitems/games/direction/arrowmaze.h"

namespace zendra {

class MazeWithArrows : public ArrowMaze {
 public:
  static inline const std::string kModule = "direction.mazewitharrows";

  MazeWithArrows() : ArrowMaze("mazewitharrows", "mazewitharrows") {}

 protected:
  double pitchAcross() const override;
  double pitchDown() const override;
  void createCharacters() override;
  // The tile on every cell, then every separator, closed or open, the
  // outer border included (named "border_<side>"; open only at the exit).
  void paintCells() override;
  StepVerdict judgeStep(const std::string& direction, MazeSpot target) override;
  // The goal gives way to the burst.
  void celebrate(MazePoint before) override;

 private:
  double wallsPitch(const char* name) const;
};

void registerMazeWithArrows(ItemRegistry& registry);

}  // namespace zendra
