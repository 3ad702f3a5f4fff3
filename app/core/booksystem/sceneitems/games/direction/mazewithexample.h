#pragma once
// "direction.mazewithexample": the path is shown by marks on its cells,
// without walls. An animated character (an animation item with the
// sequences "right", "left" and "up") starts just outside the west edge and
// follows the marks, which vanish as it enters each cell. Only the next
// step forward is taken; any other press is refused with a short sound and
// is no wrong answer.
#include <memory>

#include "app/core/booksystem/sceneitems/animation.h"
#include "app/core/booksystem/sceneitems/games/direction/arrowmaze.h"

namespace zendra {

class MazeWithExample : public ArrowMaze {
 public:
  static inline const std::string kModule = "direction.mazewithexample";

  MazeWithExample() : ArrowMaze("mazewithexample", kModule) {}

  std::shared_ptr<AnimationItem> pCharacterAnimation;

 protected:
  double pitchAcross() const override;
  bool usesPairs() const override { return false; }
  void createCharacters() override;
  // Each cell is a small group on its centre: the tile and, on the path,
  // the mark above it.
  void paintCells() override;
  void beforeJudge(MazeSpot target, const std::string& direction) override;
  StepVerdict judgeStep(const std::string& direction, MazeSpot target) override;
  void onLegalStep(MazeSpot target) override;
  bool goalReached() const override;
  void celebrate(MazePoint before) override;
  void releaseFigures() override;
  bool pressStopsVoice() const override { return true; }
};

void registerMazeWithExample(ItemRegistry& registry);

}  // namespace zendra
