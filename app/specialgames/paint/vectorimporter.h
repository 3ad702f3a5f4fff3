#pragma once
// Vector drawings: a JSON file of outlines made of straight and cubic Bezier
// segments, each with its fill, stroke and opacity, built into a display
// group that holds one filled polygon per closed area and one polyline per
// line, in file order (a later shape lies above an earlier one).
//
// One implementation serves the paint canvas and the colouring games; the
// games ask for the shape records on the children (attachShapeData), since
// they judge an area by its `colorId` and repaint it from its record.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace zendra {

// The sentinel box the overall bounds start from; a drawing whose shapes
// were all dropped keeps it.
inline constexpr double kVectorBoundsStart = 1000000000;

// One kept shape of the file.
struct VectorShapeRecord {
  // x1, y1, x2, y2, ... after closing and centring.
  std::vector<double> points;
  // Every non-segment key of the shape; once built, a polygon's `fill` and
  // every `stroke` hold fractions 0-1.
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  bool isLine = false;
  engine::Bounds bounds;
};

struct VectorImporterOptions {
  std::optional<std::string> file = std::nullopt;  // in the resource folder
  engine::Group* parent = nullptr;  // only used to insert the new group
  double x = 0, y = 0;
  double rotation = 0;
  double scale = 1;
  std::optional<double> alpha = std::nullopt;  // opacity of shapes without `opacity`
  int bezierSubdivisions = 5;   // inner points per Bezier segment
  double strokeWidthScalar = 1;
  bool makeOpenShapesLines = false;
  bool autoCenter = false;
  // The colouring games' variant: every child carries its shape record.
  bool attachShapeData = false;
};

// What every child of a drawing carries beside its display type.
struct VectorShapeFields {
  engine::Bounds bounds;
  std::shared_ptr<VectorShapeRecord> pShapeData;  // only with attachShapeData
};

class VectorPolygon : public engine::Polygon, public VectorShapeFields {
 public:
  using engine::Polygon::Polygon;
};

class VectorLine : public engine::Line, public VectorShapeFields {
 public:
  using engine::Line::Line;
};

// The fields of a drawing's child; null for any other object.
VectorShapeFields* vectorShapeFields(engine::DisplayObject& object);

class VectorDrawing : public engine::Group {
 public:
  // The options it was made with (parent cleared: the group's parent in
  // the display tree is the live one).
  VectorImporterOptions options;
  // Over all kept shapes; only after a successful load.
  std::optional<engine::Bounds> bounds;

  // Centre and size of `bounds`; nothing on a drawing that did not load.
  std::optional<engine::Point> getCenter() const;
  std::optional<engine::Point> getSize() const;
};

namespace vectorimporter {

// Builds the drawing; always returns a group, empty when the file is
// missing or not JSON (logged).
std::shared_ptr<VectorDrawing> create(const VectorImporterOptions& options);

// Points of a cubic Bezier from p0 to p3: p0, `subdivisions` inner points
// at t = i / (subdivisions + 1), then p3.
std::vector<engine::Point> flattenBezier(engine::Point p0, engine::Point p1, engine::Point p2, engine::Point p3,
                                         int subdivisions);

// The kept shapes of a decoded file, closed and centred as the options say.
struct VectorShapes {
  std::vector<VectorShapeRecord> shapes;
  engine::Bounds bounds;
};
VectorShapes readShapes(const nlohmann::ordered_json& document, const VectorImporterOptions& options);

}  // namespace vectorimporter
}  // namespace zendra
