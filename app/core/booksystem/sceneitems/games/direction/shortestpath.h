#pragma once
// "direction.shortestpath": several coloured paths run from the left edge
// to a common finish line, each with an object waiting at its start. The
// child taps the object whose path is the shortest; then every object races
// along its own path at one speed, 300 ms per cell size, and the first to
// arrive decides the round: the tapped one wins it, any other loses it and a
// new board for the same round follows 3000 ms after the arrival.
//
// The run from an object's waiting place to its start disc takes the same
// time for every object whatever its width, so the object on the shortest
// path (two or more cells shorter than any other) always arrives first, at
// least 600 ms ahead.
//
// For scripted runs each object is named "racer_<path>_cells<n>", n being
// the number of cells of its path.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/direction/mazegrid.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "engine/anim/transitions.h"

namespace zendra {

class ShortestPath : public GameAbstract {
 public:
  static inline const std::string kModule = "direction.shortestpath";
  static constexpr double kOffsetStep = 40;
  static constexpr double kMsPerCell = 300;
  // The run to the start disc, the same for every object.
  static constexpr double kStartRunMs = kMsPerCell;
  static constexpr double kLineWidth = 12;
  static constexpr double kDiscRadius = 24;
  static constexpr double kDotRadius = 6;
  static constexpr double kDimAlpha = 0.7;
  static constexpr double kDimScale = 0.9;
  static constexpr double kPopMs = 2000;
  static constexpr double kAfterWrongMs = 500;
  static inline const std::string kStars = "resource/particles/stars.json";

  // A racing object and the route of its path.
  struct Racer {
    std::shared_ptr<engine::Image> image;
    std::vector<MazePoint> pPathCoordinates;  // waypoints: start disc, cells 2..n, end disc
    int path = 0;                             // 1-based
    int cells = 0;
    bool pIsSolution = false;
  };

  ShortestPath();
  ~ShortestPath() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  // The child's guess.
  bool onTapObject(std::size_t racer);
  // Moves one racer to waypoint n (1-based) and on; past the last it has arrived.
  void moveToNextCell(std::size_t racer, std::size_t n = 1);
  void cancelTransitions();
  void afterBadAnswer();

  MazeRace pRace;
  std::vector<Racer> pRacers;
  engine::GroupPtr pMazeRepresentation;
  engine::GroupPtr pMazeDrawing;
  std::vector<std::string> pPathColors;
  std::vector<XmlNodePtr> pXMLObjects;
  std::size_t pObjectIndex = 0;  // 1-based; 0 before the first object
  bool pAnimating = false;

 private:
  XmlNodePtr element(const char* name) const;
  double cellSize() const;
  int numPaths() const;
  void paintPath(const MazeGrid& grid, const engine::Color& colour, int path);
  void createObject(Racer& racer, MazePoint at);
  void arrive(std::size_t racer);
  MazePoint cellPoint(const MazeCell& cell, int path) const;
};

void registerShortestPath(ItemRegistry& registry);

}  // namespace zendra
