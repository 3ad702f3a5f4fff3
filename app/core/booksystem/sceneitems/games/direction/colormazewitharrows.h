#pragma once
// "direction.colormazewitharrows": the maze is a board of coloured tiles;
// the path is the only run of one tile. The character starts just outside
// the west edge and walks along the path, back and forth as it likes, to
// the goal beside the exit; a step off the path is a wrong answer.
#include "app/core/booksystem/sceneitems/games/direction/arrowmaze.h"

namespace zendra {

class ColorMazeWithArrows : public ArrowMaze {
 public:
  static inline const std::string kModule = "direction.colormazewitharrows";

  ColorMazeWithArrows() : ArrowMaze("colormazewitharrows", "mazewitharrows") {}

 protected:
  double pitchAcross() const override;
  void createCharacters() override;
  // Every path cell shows the first tile of a shuffled `cells` list, every
  // other cell one of the rest drawn at random.
  void paintCells() override;
  StepVerdict judgeStep(const std::string& direction, MazeSpot target) override;
};

void registerColorMazeWithArrows(ItemRegistry& registry);

}  // namespace zendra
