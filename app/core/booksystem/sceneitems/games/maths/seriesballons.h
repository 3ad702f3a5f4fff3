#pragma once
// "maths.seriesballons": the series game on balloons. Every iteration one
// balloon (the game's `object`, a floating item) per cell position grows
// in at its `ballonposition`; the cell markers and the pieces ride in the
// balloons' bobbing inner groups, a drop counts 120 above the cell, and a
// full row sends every balloon flying off. The first character holds the
// balloons.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/maths/series.h"

namespace zendra::maths {

class SeriesBallons : public Series {
 public:
  static constexpr double kRide = 120;  // the cell rides this far above the balloon's point
  static constexpr double kPieceScale = 1.05;
  static constexpr double kPieceRotation = -3;
  static constexpr double kPlacedY = -40;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;

  // The balloons of the iteration, one per cell position, in cell order.
  std::vector<ObjectFromXML> pTrash;
  // Where copies are dragged: above the game area, in its coordinates.
  engine::GroupPtr pDragLayer;

  // The group of a balloon that carries its marker and piece.
  engine::Group* innerGroup(int cell) const;

 protected:
  void clearIteration() override;
  void beforeMarkers() override;
  engine::DisplayObjectPtr makeMarker(int cell, const XmlNodePtr& endsquare) override;
  engine::DisplayObjectPtr makePiece(int cell) override;
  SeriesCopyPtr makeCopy(int kind) override;
  engine::Point dropPoint(int cell) const override;
  void placeCopy(const SeriesCopyPtr& copy, int cell) override;
  void onRowFull() override;
};

}  // namespace zendra::maths
