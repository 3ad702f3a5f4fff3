#pragma once
// What the three arrow mazes share: the child steps a character through a
// new random maze every round with four arrow buttons (the items
// "rightbutton", "leftbutton", "upbutton" and "downbutton" of the game's
// `buttons` layer). The round's maze group stands at the `maze` element's
// (`@x`, `@y`), fitted into `@maxwidth` x `@maxheight`; inside it the
// drawing has the centre of cell (1, 1) at its origin, one pitch per cell.
//
// A press is taken on release: a legal step moves the character one cell
// in 300 ms and is judged at once (the goal ends the round, any other step
// says "gameOK"); a wrong step is a wrong answer that locks the arrows for
// 500 ms; a refused step only bumps. Each game says which steps are which.
//
// For scripted runs every cell's drawing is named "cell_<row>_<column>",
// with "_path<k>" added on the k-th cell of the path (the start is 1).
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/direction/mazegrid.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/scenelayer.h"
#include "engine/anim/transitions.h"

namespace zendra {

// A figure's place on the grid; column 0 is just outside the west edge.
struct MazeSpot {
  int row = 1;
  int column = 0;
  bool operator==(const MazeSpot&) const = default;
};

enum class StepVerdict {
  Legal,    // the character moves
  Wrong,    // a wrong answer, with a bump a third of the way
  Refused,  // a short sound and a bump half-way; no answer
};

class ArrowMaze : public GameAbstract {
 public:
  static constexpr double kMoveMs = 300;
  static constexpr double kBumpMs = 100;
  static constexpr double kWrongLockMs = 500;
  static constexpr double kPressedScale = 0.6;
  static inline const std::string kStars = "resource/particles/stars.json";

  // game: the maze options' name ("mazewitharrows", ...); module: the id
  // reported in "startgame".
  ArrowMaze(std::string game, std::string module);
  ~ArrowMaze() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  // Judges the character's place after a legal step.
  void checkResult() override;
  void destroy() override;
  // One touch event of an arrow; direction is "east", "west", "north" or
  // "south". Always handled.
  bool tryToMoveCharacter(const engine::TouchEvent& event, const std::string& direction);

  // The centre of a cell in the drawing's coordinates.
  MazePoint cellCentre(MazeSpot spot) const;

  std::unique_ptr<MazeGrid> pMaze;
  int pExitRow = 0;
  engine::GroupPtr pMazeRepresentation;  // the round's group, fitted into the box
  engine::GroupPtr pMazeDrawing;         // inside it: cells, figures and bursts
  engine::DisplayObjectPtr pCharacter;
  engine::DisplayObjectPtr pObject;
  MazeSpot pCharacterSpot;
  MazeSpot pObjectSpot;
  std::unique_ptr<SceneLayer> pButtons;
  std::vector<XmlNodePtr> pXMLObjCharacterPairs;
  std::size_t pPairIndex = 0;  // 1-based; 0 before the first round
  bool pAnimating = false;

 protected:
  virtual double pitchAcross() const = 0;
  virtual double pitchDown() const { return pitchAcross(); }
  // Whether the game plays character and goal pairs from `objects`.
  virtual bool usesPairs() const { return true; }
  // The figures of the round, added to pMazeDrawing.
  virtual void createCharacters() = 0;
  // The cells, added to pMazeDrawing before the fitting.
  virtual void paintCells() = 0;
  virtual StepVerdict judgeStep(const std::string& direction, MazeSpot target) = 0;
  // Before the step is judged.
  virtual void beforeJudge(MazeSpot target, const std::string& direction) {}
  // After the character has taken its new cell.
  virtual void onLegalStep(MazeSpot target) {}
  virtual bool goalReached() const { return pCharacterSpot == pObjectSpot; }
  // The star burst of the goal; before is the centre the last step left.
  virtual void celebrate(MazePoint before);
  // Before the round's maze group goes.
  virtual void releaseFigures() {}
  // Whether every press stops the voice-over.
  virtual bool pressStopsVoice() const { return false; }

  // The pair of the current round (nothing without pairs).
  XmlNodePtr currentPair() const;
  // An image of the resource path from an element naming the file in its
  // text, at `@width` x `@height`, centred on a point of the drawing.
  std::shared_ptr<engine::Image> addImage(engine::Group& parent, const XmlNodePtr& element, MazePoint at) const;
  // The name scripts read a cell by.
  std::string cellName(const MazeCell& cell) const;
  void burstStars(MazePoint at);
  XmlNodePtr element(const char* name) const;

 private:
  void readPairs();
  void buildButtons();
  void removeMaze();
  void fitMaze();
  void moveCharacter(MazeSpot target);
  void bump(MazeSpot target, double fraction);
  // The character's last transition of a press ends the press, completed or cancelled.
  void freeArrowsAtEnd(engine::TransitionParams& params);
  void pressArrow(const std::string& direction);

  std::string game_;
  std::vector<int> pathIndex_;  // per cell, row by row: its place on the path, 0 off it
};

// The cell of a spot moved one step; the spot itself for an unknown direction.
MazeSpot spotToward(MazeSpot spot, const std::string& direction);

}  // namespace zendra
