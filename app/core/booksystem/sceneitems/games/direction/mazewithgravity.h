#pragma once
// "direction.mazewithgravity": a walled maze through which the child rolls
// a ball by tilting the device. The walls are static bodies, the ball a
// dynamic one, and every tilt reading becomes the physics world's gravity.
// The ball starts in cell (1, 1) and leaves through the one gap in the east
// border into the pocket where the goal stands; touching the goal wins the
// round. A new maze (free rule with extra openings) is drawn every round.
//
// The pocket beyond the exit gap is walled on its three outer sides, so a
// ball that misses the goal stays on the board and can still reach it.
// Bodies are made once the maze has been fitted into its box, from the
// very pieces drawn, so the ball meets the walls where the child sees them.
//
// Until the first reading the world pulls as the device lies (level: not
// at all), never with the gravity another game left behind.
//
// A rocking tilt hint stays until the tilt readings have changed by more
// than 40 g in all; it then fades and never comes back.
//
// For scripted runs the floor tiles are named "cell_<row>_<column>" (with
// "_path<k>" on the k-th path cell), the wall pieces
// "wall_<row>_<column>_<side>" (side n, s, e or w of that cell), the ball
// "ball" and the goal "goal".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/direction/mazegrid.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/libs/instructions/accelerometer.h"
#include "engine/core/events.h"
#include "engine/physics/body.h"

namespace zendra {

class MazeWithGravity : public GameAbstract {
 public:
  static inline const std::string kModule = "direction.mazewithgravity";
  static constexpr double kGravity = 9.8;
  static constexpr double kHintTotal = 40;
  static constexpr double kHintFadeMs = 500;
  static constexpr double kBallDensity = 10;
  static constexpr double kBallFriction = 0.3;
  static constexpr double kBallBounce = 0.1;
  static inline const std::string kStars = "resource/particles/stars.json";

  MazeWithGravity();
  ~MazeWithGravity() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void destroy() override;

  // Tilt: counts toward hiding the hint and sets the world's gravity from
  // the device's y axis (horizontal pull) and x axis (vertical pull).
  void onAccelerometer(const engine::AccelerometerEvent& event);
  // The goal's collision: the round is won once.
  void onEndGame(const engine::CollisionEvent& event);

  std::unique_ptr<MazeGrid> pMaze;
  int pExitRow = 0;
  engine::GroupPtr pMazeRepresentation;  // fitted into the box
  engine::GroupPtr pMazeDrawing;         // inside it: floor, walls, figures, centred once
  std::shared_ptr<engine::Image> pCharacter;
  std::shared_ptr<engine::Image> pObject;
  engine::BodyPtr pCharacterBody;
  std::vector<XmlNodePtr> pXMLObjCharacterPairs;
  std::size_t pPairIndex = 0;  // 1-based; 0 before the first round
  std::shared_ptr<instructions::Accelerometer> pAccelerometerInstructions;
  // The running total of tilt changes; nothing once the hint has been hidden.
  std::optional<double> pDelta = 0.0;

 private:
  XmlNodePtr element(const char* name) const;
  double pitch() const;
  void applyGravity(const engine::AccelerometerEvent& event);
  std::shared_ptr<engine::Image> addPiece(const XmlNodePtr& element, MazePoint at, const std::string& name);
  void addWall(MazePoint at, bool turned, const std::string& name);
  void readPairs();
  void removeMaze();
  void createCharacters();
  void paintMaze();
  void fitMaze();
  void makeBodies();

  std::vector<std::shared_ptr<engine::Image>> walls_;
  std::optional<engine::ListenerId> accelerometerListener_;
};

void registerMazeWithGravity(ItemRegistry& registry);

}  // namespace zendra
